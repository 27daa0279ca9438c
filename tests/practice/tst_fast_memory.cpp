// The fast memory: the chance a fact comes at once after a day, a week and a month,
// worked out by hand from its rules (fast_memory.h) at a pace of fading of 1; the
// criterion of a fact kept; the pace fitted from a learner's own answers.

#include "practice/fast_memory.h"
#include "practice/learner_state.h"
#include "practice_fixtures.h"

#include <QTest>

#include <cmath>

using namespace tamireso;

namespace {

const Fact k7x8{7, 8};

} // namespace

class TestFastMemory : public QObject {
    Q_OBJECT

private slots:
    // Each history ends on its last day; the chances are of the first answer 1, 7 and 30
    // days after it.
    void chanceAfterGaps_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<double>("lastDay");
        QTest::addColumn<double>("afterDay");
        QTest::addColumn<double>("afterWeek");
        QTest::addColumn<double>("afterMonth");

        // Span 1, then 1 + 7 = 8, then 8 + 7 = 15: 0.9^(g/15).
        QTest::newRow("fast on three days a week apart")
            << "7x8 +1500 @0, 7x8 +1500 @7, 7x8 +1500 @14" << 14.0 << std::pow(0.9, 1 / 15.0) << std::pow(0.9, 7 / 15.0)
            << std::pow(0.9, 30 / 15.0);
        // Span 1: 0.9^g.
        QTest::newRow("answered fast once") << "7x8 +1500 @0" << 0.0 << 0.9 << std::pow(0.9, 7) << std::pow(0.9, 30);
        QTest::newRow("answered once, right but slowly: never fast") << "7x8 +4000 @0" << 0.0 << 0.0 << 0.0 << 0.0;
        // Span 1, then 1 + 30 = 31: 0.9^(g/31).
        QTest::newRow("fast today after a month away")
            << "7x8 +1500 @0, 7x8 +1500 @30" << 30.0 << std::pow(0.9, 1 / 31.0) << std::pow(0.9, 7 / 31.0)
            << std::pow(0.9, 30 / 31.0);
        // Span 8, quartered by the slow first answer of day 14: 2.
        QTest::newRow("fast twice a week apart, then slow")
            << "7x8 +1500 @0, 7x8 +1500 @7, 7x8 +4000 @14" << 14.0 << std::pow(0.9, 1 / 2.0) << std::pow(0.9, 7 / 2.0)
            << std::pow(0.9, 30 / 2.0);
        // Only the first answer of a day tests: the fast ones after a slow start that day
        // follow a reminder.
        QTest::newRow("slow first, then fast the same day")
            << "7x8 +4000 @0, 7x8 +1500 @0.1, 7x8 +1500 @0.2" << 0.0 << 0.0 << 0.0 << 0.0;
        // A walk-away counts for nothing, not even as the day's first answer.
        QTest::newRow("walked away first, then fast the same day")
            << "7x8 +40000 @0, 7x8 +1500 @0.1" << 0.0 << 0.9 << std::pow(0.9, 7) << std::pow(0.9, 30);
    }
    void chanceAfterGaps()
    {
        QFETCH(QString, record);
        QFETCH(double, lastDay);
        QFETCH(double, afterDay);
        QFETCH(double, afterWeek);
        QFETCH(double, afterMonth);
        const LearnerState state = learnerFrom(record);
        const FactState& fact = state.at(k7x8);
        const auto chanceAfter = [&](double days) { return fact.fastChance(atDay(lastDay + days + 0.5), 1.0); };
        QVERIFY2(std::abs(chanceAfter(1) - afterDay) < 1e-9, qPrintable(QString::number(chanceAfter(1))));
        QVERIFY2(std::abs(chanceAfter(7) - afterWeek) < 1e-9, qPrintable(QString::number(chanceAfter(7))));
        QVERIFY2(std::abs(chanceAfter(30) - afterMonth) < 1e-9, qPrintable(QString::number(chanceAfter(30))));
    }

    // Kept: fast first answers on four separate days since the last slow one, spanning
    // three weeks.
    void kept_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("kept");

        QTest::newRow("four days a week apart") << "7x8 +1500 @0, 7x8 +1500 @7, 7x8 +1500 @14, 7x8 +1500 @21" << true;
        QTest::newRow("four days in a row: not spread over weeks")
            << "7x8 +1500 @0, 7x8 +1500 @1, 7x8 +1500 @2, 7x8 +1500 @3" << false;
        QTest::newRow("three days a week apart: one relearning short")
            << "7x8 +1500 @0, 7x8 +1500 @7, 7x8 +1500 @21" << false;
        QTest::newRow("many answers on one day") << "7x8 +1500 @0, 7x8 +1500, 7x8 +1500, 7x8 +1500, 7x8 +1500" << false;
        QTest::newRow("a slow day between: counted again from it")
            << "7x8 +1500 @0, 7x8 +1500 @7, 7x8 -1500 @14, 7x8 +1500 @21, 7x8 +1500 @28" << false;
    }
    void kept()
    {
        QFETCH(QString, record);
        QFETCH(bool, kept);
        QCOMPARE(learnerFrom(record).at(k7x8).kept(), kept);
    }

    // The pace is the learner's own once there are enough first answers after a gap:
    // answers that faded as a pace of 2 would have them choose 2; fewer than kFitAfter
    // leave the default.
    void paceFitted()
    {
        FadePaceFit fit;
        const auto addMany = [&fit](double span, double gap, int fast, int slow) {
            for (int i = 0; i < fast; ++i)
                fit.add({span, gap, true});
            for (int i = 0; i < slow; ++i)
                fit.add({span, gap, false});
        };
        addMany(10, 5, 18, 2); // 0.9 at pace 2
        QCOMPARE(fit.pace(), kDefaultFadePace);
        addMany(10, 20, 13, 7); // 0.656 at pace 2
        addMany(4, 10, 12, 8);  // 0.590 at pace 2
        QCOMPARE(fit.observations(), 60);
        QCOMPARE(fit.pace(), 2.0);
    }

    // A learner's state fits the pace from the first answers of a day after a gap only.
    void stateFitsFromFirstAnswersOfADay()
    {
        QString record;
        for (int fact = 1; fact <= 9; ++fact)
            for (int day = 0; day < 6; ++day)
                record += QStringLiteral("%1x2 +1500 @%2, %1x2 +1500 @%3, ").arg(fact).arg(day * 2).arg(day * 2 + 0.1);
        // ７×８ never fast on four days: evidence for the forecast's curve, none of a pace.
        for (int day = 0; day < 4; ++day)
            record += QStringLiteral("7x8 +4000 @%1, ").arg(day);
        const LearnerState state = learnerFrom(record);
        // 9 facts × 5 days after their first: the second answer of each day is no evidence.
        QCOMPARE(state.fit().observations(), 45);
        QCOMPARE(state.calibration().observations(), 45 + 3);
        // Every one fast: the slowest fading of the grid.
        QCOMPARE(state.fadePace(), kFadePaces.front());
    }
};

QTEST_GUILESS_MAIN(TestFastMemory)
#include "tst_fast_memory.moc"
