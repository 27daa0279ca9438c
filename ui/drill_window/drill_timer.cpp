#include "ui/drill_window/drill_timer.h"

#include <chrono>

namespace tamireso {

QtDrillTimer::QtDrillTimer(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &QtDrillTimer::tick);
}

void QtDrillTimer::setInterval(std::uint32_t milliseconds)
{
    m_interval = milliseconds;
}

void QtDrillTimer::start()
{
    if (m_interval == 0) {
        m_timer.stop();
        return;
    }
    m_timer.start(std::chrono::milliseconds(m_interval));
}

void QtDrillTimer::stop()
{
    m_timer.stop();
}

} // namespace tamireso
