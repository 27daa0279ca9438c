#pragma once

#include <QIcon>
#include <QLocale>
#include <QWidget>

#include <functional>
#include <memory>

class QTranslator;

namespace tamireso {

// Picks a font that writes Japanese when the desktop's message font does not, so
// that no caption shows as boxes or in Chinese glyph shapes.
void preferJapaneseFont();

// Qt's own texts (the save dialog, its buttons) in `locale`'s language, from the
// translations Qt installs; the translator belongs to `owner`. nullptr: Qt has none
// for that language, and its texts stay English.
QTranslator* installQtTranslations(const QLocale& locale, QObject* owner);

// The program's icon: the desktop theme's where it has one, else the one built in.
QIcon applicationIcon();

// Creates the main window and runs the event loop until it closes: 0. An exception
// escaping the window's creation is reported and the result is 1.
int showAndRun(const std::function<std::unique_ptr<QWidget>()>& createWindow);

// The whole program: the application object, the window, the event loop.
int runTamireso(int& argc, char** argv);

} // namespace tamireso
