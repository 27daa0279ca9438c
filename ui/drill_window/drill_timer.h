#pragma once

#include "drill/sequencer.h"

#include <QObject>
#include <QTimer>

namespace tamireso {

// Timer1: a QTimer that keeps the properties the drill relies on. A precise timer
// schedules each tick from the previous one, not from when it was handled, so a
// drill of 162 ticks does not drift; a coarse one may be 5 % off per tick. Qt fires
// a 0 ms timer continuously; the drill expects no tick at all.
class QtDrillTimer : public QObject, public DrillTimer {
    Q_OBJECT

public:
    explicit QtDrillTimer(QObject* parent = nullptr);

    void setInterval(std::uint32_t milliseconds) override;
    void start() override;
    void stop() override;

    bool isTicking() const { return m_timer.isActive(); }
    std::uint32_t interval() const { return m_interval; }

signals:
    void tick();

private:
    QTimer m_timer;
    std::uint32_t m_interval = 0; // applies from the next start
};

} // namespace tamireso
