#pragma once

#include <QAction>
#include <QString>

class QWidget;

namespace tamireso {

// The window's keyboard commands. Each is a window-wide shortcut, so it works
// wherever the focus is; a focused control does not see these keys.
struct WindowShortcuts {
    QAction* step = nullptr;       // Enter: as "ひとつずつ"
    QAction* timedDrill = nullptr; // F5: as "タイマーで"
    QAction* quit = nullptr;       // Ctrl+Q: as "おわる"
    QAction* zoomIn = nullptr;
    QAction* zoomOut = nullptr;
    QAction* zoomReset = nullptr;
    QAction* fullScreen = nullptr;
    // Only in full screen, where no control takes the keys: Esc, and a clicker's keys
    // for the next step.
    QAction* leaveFullScreen = nullptr;
    QAction* fullScreenStep = nullptr;
};

WindowShortcuts addWindowShortcuts(QWidget* window);

// The keys of a command as a control's tooltip shows them.
QString shortcutHint(const QAction* action);

} // namespace tamireso
