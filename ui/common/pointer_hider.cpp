#include "ui/common/pointer_hider.h"

#include <QEvent>
#include <QWidget>

namespace tamireso {

PointerHider::PointerHider(QWidget& window) : QObject(&window), m_window(window)
{
    m_hide.setSingleShot(true);
    m_hide.setInterval(kDelay);
    connect(&m_hide, &QTimer::timeout, this, &PointerHider::hidePointer);
}

void PointerHider::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        // The drill's labels let the mouse through, so every move over the display
        // reaches the window itself; without a button held, only with tracking on.
        m_window.setMouseTracking(true);
        m_window.installEventFilter(this);
        m_hide.start();
    } else {
        m_window.removeEventFilter(this);
        m_window.setMouseTracking(false);
        m_hide.stop();
        showPointer();
    }
}

bool PointerHider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
        showPointer();
        m_hide.start();
    }
    return QObject::eventFilter(watched, event);
}

void PointerHider::showPointer()
{
    if (!m_hidden)
        return;
    m_hidden = false;
    m_window.unsetCursor();
}

void PointerHider::hidePointer()
{
    m_hidden = true;
    m_window.setCursor(Qt::BlankCursor);
}

} // namespace tamireso
