/*
 * Drives QtDrillTimer through intervals, starts and stops, reading its ticking state and counting
 * its tick signal on real time.
 */
#include "ui/drill_timer.h"

#include <QSignalSpy>
#include <QTest>

using namespace tamireso;

class TestDrillTimer : public QObject {
    Q_OBJECT

private slots:
    // An interval of 0 keeps the timer from ticking even after start.
    void zeroIntervalGivesNoTick()
    {
        QtDrillTimer timer;
        timer.setInterval(0);
        timer.start();
        QVERIFY(!timer.isTicking());
    }

    void intervalSetWhileStoppedAppliesAtTheNextStart()
    {
        QtDrillTimer timer;
        timer.setInterval(3000);
        QVERIFY(!timer.isTicking());
        timer.start();
        QVERIFY(timer.isTicking());
        QCOMPARE(timer.interval(), 3000u);
        timer.stop();
        QVERIFY(!timer.isTicking());
    }

    void startedTimerTicks()
    {
        QtDrillTimer timer;
        QSignalSpy ticks(&timer, &QtDrillTimer::tick);
        timer.setInterval(10);
        timer.start();
        QVERIFY(ticks.wait(1000));
        timer.stop();
        // Counted after the stop; the 50 ms that follow are five intervals, so a timer still
        // running would add to it.
        const qsizetype seen = ticks.size();
        QTest::qWait(50);
        QCOMPARE(ticks.size(), seen); // none while stopped
    }
};

QTEST_GUILESS_MAIN(TestDrillTimer)
#include "tst_drill_timer.moc"
