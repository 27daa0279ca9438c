#pragma once

// What every start of a window shares, the program's and the tests': a font that
// writes Japanese, the icon, and the first show with its error report.

#include <QIcon>
#include <QWidget>

#include <functional>

namespace tamireso {

// Picks a font that writes Japanese when the desktop's message font does not, so
// that no caption shows as boxes or in Chinese glyph shapes.
void preferJapaneseFont();

// The program's icon: the desktop theme's where it has one, else the one built in.
QIcon applicationIcon();

// Runs `start`, which makes what the program shows and returns its main window (owned
// by the caller), shows the window and runs the event loop until it closes: 0. An
// exception escaping `start` is reported and the result is 1.
int showAndRun(const std::function<QWidget&()>& start);

} // namespace tamireso
