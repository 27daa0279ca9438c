#pragma once

#include <QAction>
#include <QString>

class QWidget;

namespace tamireso {

// The window's keyboard commands. Each is a window-wide shortcut, so it works
// wherever the focus is; a focused control does not see these keys.
struct WindowShortcuts {
    QAction* step = nullptr;       // Enter: as "ひとつずつ"
    QAction* timedDrill = nullptr; // F5 and Shift+F5: as "タイマーで"
    QAction* quit = nullptr;       // Ctrl+Q: as "おわる"
    QAction* zoomIn = nullptr;
    QAction* zoomOut = nullptr;
    QAction* zoomReset = nullptr;
    QAction* fullScreen = nullptr;
    QAction* blank = nullptr; // B and ".": the display black, and back
    // Only in full screen, where no control takes the keys: Esc, a clicker's keys for
    // the next step and the one before, and the voice's Ctrl+R and the test's Ctrl+T,
    // which in the window are the keys of their own buttons.
    QAction* leaveFullScreen = nullptr;
    QAction* fullScreenStep = nullptr;
    QAction* fullScreenStepBack = nullptr;
    QAction* fullScreenVoice = nullptr;
    QAction* fullScreenQuiz = nullptr;
};

WindowShortcuts addWindowShortcuts(QWidget* window);

// The keys of a command as a control's tooltip shows them.
QString shortcutHint(const QAction* action);

} // namespace tamireso
