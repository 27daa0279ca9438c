#include "ui/window_shortcuts.h"

#include <QWidget>

namespace tamireso {

namespace {

QAction* addAction(QWidget* window, const QList<QKeySequence>& keys, bool enabled = true)
{
    auto* action = new QAction(window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(enabled);
    window->addAction(action);
    return action;
}

} // namespace

WindowShortcuts addWindowShortcuts(QWidget* window)
{
    using Key = QKeySequence;
    WindowShortcuts shortcuts;
    // Enter steps the drill even on a focused button: one key, one meaning. Space
    // stays the focused control's own key.
    shortcuts.step = addAction(window, {Key(Qt::Key_Enter), Key(Qt::Key_Return)});
    // F5 starts a presentation in the common slide programs, and a presentation
    // clicker's start button sends it; no control of the window uses it.
    shortcuts.timedDrill = addAction(window, {Key(Qt::Key_F5)});
    // Qt's Quit sequence is empty on some platforms; Ctrl+Q is the same everywhere.
    shortcuts.quit = addAction(window, {Key(Qt::CTRL | Qt::Key_Q)});

    // Ctrl+= is Ctrl+Plus without Shift on the keyboards that put + over =.
    QList<QKeySequence> zoomInKeys = Key::keyBindings(Key::ZoomIn);
    zoomInKeys.append(Key(Qt::CTRL | Qt::Key_Equal));
    shortcuts.zoomIn = addAction(window, zoomInKeys);
    shortcuts.zoomOut = addAction(window, Key::keyBindings(Key::ZoomOut));
    shortcuts.zoomReset = addAction(window, {Key(Qt::CTRL | Qt::Key_0)});
    QList<QKeySequence> fullScreenKeys = Key::keyBindings(Key::FullScreen);
    if (!fullScreenKeys.contains(Key(Qt::Key_F11)))
        fullScreenKeys.prepend(Key(Qt::Key_F11));
    shortcuts.fullScreen = addAction(window, fullScreenKeys);

    shortcuts.leaveFullScreen = addAction(window, {Key(Qt::Key_Escape)}, false);
    shortcuts.fullScreenStep =
        addAction(window, {Key(Qt::Key_Space), Key(Qt::Key_PageDown), Key(Qt::Key_Right)}, false);
    return shortcuts;
}

QString shortcutHint(const QAction* action)
{
    return action->shortcut().toString(QKeySequence::NativeText);
}

} // namespace tamireso
