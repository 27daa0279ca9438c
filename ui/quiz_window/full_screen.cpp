#include "ui/quiz_window/full_screen.h"

#include "ui/common/blank_display.h"
#include "ui/common/pointer_hider.h"

#include <QAction>
#include <QScreen>
#include <QWidget>

namespace tamireso {

namespace {

QList<QKeySequence> switchKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::FullScreen);
    if (!keys.contains(QKeySequence(Qt::Key_F11)))
        keys.prepend(QKeySequence(Qt::Key_F11));
    return keys;
}

QAction* addProjectorKey(QWidget& window, const QList<QKeySequence>& keys)
{
    QAction* action = addKey(window, keys);
    action->setEnabled(false);
    return action;
}

} // namespace

QAction* addKey(QWidget& window, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(&window);
    action->setShortcuts(keys);
    window.addAction(action);
    return action;
}

FullScreen::FullScreen(QWidget& window, const QList<QWidget*>& covered)
    : QObject(&window), m_window(window), m_blank(new BlankDisplay(covered, &window)),
      m_pointerHider(new PointerHider(window)), m_switchKey(addKey(window, switchKeys())),
      m_nextKey(addProjectorKey(window, {QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Right)})),
      m_blankKey(addProjectorKey(window, {QKeySequence(Qt::Key_B), QKeySequence(Qt::Key_Period)}))
{}

void FullScreen::setKeysOn(bool on)
{
    m_on = on;
    m_nextKey->setEnabled(on);
    m_blankKey->setEnabled(on);
    m_pointerHider->setActive(on);
}

bool FullScreen::isBlank() const
{
    return m_blank->isBlank();
}

void FullScreen::setBlank(bool on)
{
    cover();
    m_blank->setBlank(on);
}

void FullScreen::cover()
{
    m_blank->cover(true);
}

void FullScreen::take(bool on)
{
    if (on) {
        m_geometryBefore = m_window.geometry();
        // Without a window manager nobody else gives the window the screen.
        if (const QScreen* where = m_window.screen())
            m_window.setGeometry(where->geometry());
        m_window.setWindowState(m_window.windowState() | Qt::WindowFullScreen);
    } else {
        m_window.setWindowState(m_window.windowState() & ~Qt::WindowFullScreen);
        m_window.setGeometry(m_geometryBefore);
    }
}

} // namespace tamireso
