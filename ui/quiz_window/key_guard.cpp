#include "ui/quiz_window/key_guard.h"

#include <QEvent>
#include <QWidget>

namespace tamireso {

KeyGuard::KeyGuard(QObject* parent) : QObject(parent)
{}

void KeyGuard::guard(QWidget& control)
{
    control.installEventFilter(this);
}

void KeyGuard::raise()
{
    m_upUntilMs = m_clock->nowMs() + kGuardMs;
}

bool KeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && m_clock->nowMs() < m_upUntilMs)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace tamireso
