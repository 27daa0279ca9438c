// The real timer against the contract the drill relies on and the fake timer keeps.
// Real time is the only way to show it, so the intervals are short and the bounds
// one-sided: a loaded machine delivers ticks late, never early.

#include "ui/drill_window/drill_timer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace tamireso;

namespace {

constexpr std::uint32_t kInterval = 40;
// Qt may round a timer's due time to the millisecond.
constexpr qint64 kRounding = 2;

} // namespace

class TestDrillTimer : public QObject {
    Q_OBJECT

private slots:
    // Setting the interval starts nothing; the next start counts it from the start.
    void intervalSetWhileStoppedAppliesAtTheNextStart()
    {
        QtDrillTimer timer;
        QSignalSpy ticks(&timer, &QtDrillTimer::tick);
        timer.setInterval(kInterval);
        QTest::qWait(static_cast<int>(2 * kInterval));
        QVERIFY(!timer.isTicking());
        QCOMPARE(ticks.size(), 0);

        QElapsedTimer sinceStart;
        sinceStart.start();
        timer.start();
        QVERIFY(ticks.wait(10'000));
        QVERIFY2(sinceStart.elapsed() >= kInterval - kRounding,
                 qPrintable(QStringLiteral("first tick %1 ms after the start").arg(sinceStart.elapsed())));
    }

    // The first tick one full interval after the start, the following ones an
    // interval apart, counted from the start rather than from the last tick's handling.
    void ticksComeAFullIntervalApartFromTheStart()
    {
        QtDrillTimer timer;
        QElapsedTimer clock;
        QList<qint64> ticks;
        connect(&timer, &QtDrillTimer::tick, this, [&] { ticks.append(clock.elapsed()); });
        timer.setInterval(kInterval);
        clock.start();
        timer.start();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 3, 10'000);
        timer.stop();
        for (qsizetype k = 0; k < ticks.size(); ++k) {
            const qint64 due = (k + 1) * static_cast<qint64>(kInterval);
            QVERIFY2(ticks[k] >= due - kRounding,
                     qPrintable(QStringLiteral("tick %1 at %2 ms").arg(k + 1).arg(ticks[k])));
        }
    }

    // Starting a running timer again discards its count: the next tick is a full
    // interval after the restart, not what was left of the old count.
    void restartBeginsAFreshCount()
    {
        QtDrillTimer timer;
        QSignalSpy ticks(&timer, &QtDrillTimer::tick);
        timer.setInterval(kInterval);
        timer.start();
        QTest::qWait(static_cast<int>(kInterval / 2));

        ticks.clear();
        QElapsedTimer sinceRestart;
        sinceRestart.start();
        timer.start();
        QVERIFY(ticks.wait(10'000));
        QVERIFY2(sinceRestart.elapsed() >= kInterval - kRounding,
                 qPrintable(QStringLiteral("first tick %1 ms after the restart").arg(sinceRestart.elapsed())));
    }

    void noTickAfterStop()
    {
        QtDrillTimer timer;
        QSignalSpy ticks(&timer, &QtDrillTimer::tick);
        timer.setInterval(kInterval / 2);
        timer.start();
        QVERIFY(ticks.wait(10'000));
        timer.stop();
        const qsizetype seen = ticks.size();
        QTest::qWait(static_cast<int>(2 * kInterval));
        QCOMPARE(ticks.size(), seen);
    }

    void zeroIntervalGivesNoTick_data()
    {
        QTest::addColumn<bool>("wasTicking");
        QTest::newRow("started from stopped") << false;
        QTest::newRow("started again while ticking") << true;
    }

    // Qt fires a 0 ms timer at every turn of the event loop; the drill expects none.
    void zeroIntervalGivesNoTick()
    {
        QFETCH(bool, wasTicking);
        QtDrillTimer timer;
        QSignalSpy ticks(&timer, &QtDrillTimer::tick);
        if (wasTicking) {
            timer.setInterval(kInterval);
            timer.start();
        }
        timer.setInterval(0);
        timer.start();
        QVERIFY(!timer.isTicking());
        QTest::qWait(static_cast<int>(2 * kInterval));
        QCOMPARE(ticks.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDrillTimer)
#include "tst_drill_timer.moc"
