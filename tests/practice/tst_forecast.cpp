// What the state foretells (a week away, the timed check), the session before a
// holiday, and the calibration of the foretelling against a history whose outcome is
// known. The chances are worked out by hand from the forecast's default curve
// (fast_calibration.h: σ(1.31 − 0.57·ln(g/S)), 0.23 for a fact never fast), on histories
// that give it no evidence (each fact answered on one day only before the forecast); the
// session before a holiday ranks by the plan's span model at its default pace of
// fading, 2.8 (fast_memory.h).

#include "practice/forecast.h"
#include "practice_fixtures.h"

#include <QTest>

#include <cmath>

using namespace tamireso;

namespace {

// Each fact of `facts` ("2x1 2x2 …") answered right in `ms` at each of `days`.
QString answered(const QString& facts, std::initializer_list<double> days, int ms = 1500)
{
    QStringList answers;
    for (double day : days)
        for (const QString& fact : facts.split(' '))
            answers.append(QStringLiteral("%1 +%2 @%3").arg(fact).arg(ms).arg(day));
    return answers.join(QStringLiteral(", "));
}

// Three facts kept: fast on six days a week apart (span 36), fifteen first answers after
// a gap, too few to fit a pace: the default holds.
const QString kKept = "5x1 5x2 5x3";

QString planText(const SessionPlan& plan)
{
    QStringList facts;
    for (const Fact& fact : questionsOf(plan.items))
        facts.append(factText(fact));
    return facts.join(QStringLiteral(", "));
}

} // namespace

class TestForecast : public QObject {
    Q_OBJECT

private slots:
    // How many of the 81 come at once after a week: the chances added up, not a count of
    // those over 0.9. Answered once each on day 35: fast (span 1) σ(1.31 − 0.57·ln 7) =
    // 0.550, slow (never fast) 0.23, not met 0.
    void aWeekAway_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<double>("automatic");
        QTest::addColumn<int>("evidence");

        const double fastOnce = 1 / (1 + std::exp(-(1.31 - 0.57 * std::log(7.0))));
        QTest::newRow("nothing answered") << "" << 0.0 << 0;
        QTest::newRow("three fast, two slow")
            << "5x1 +1500 @35, 5x2 +1500, 5x3 +1500, 7x8 +4000, 7x9 -1500" << 3 * fastOnce + 2 * 0.23 << 0;
        // ９×０ is not among the 81.
        QTest::newRow("one fast, and a ×0 fact") << "5x1 +1500 @35, 9x0 +1500" << fastOnce << 0;
        QTest::newRow("slow on day 34, fast on day 35: one first answer after a gap")
            << "7x8 +4000 @34, 7x8 +1500 @35" << -1.0 << 1;
    }
    void aWeekAway()
    {
        QFETCH(QString, record);
        QFETCH(double, automatic);
        QFETCH(int, evidence);
        const LearnerState state = learnerFrom(record);
        const Forecast week = forecast(state, atDay(35.5));
        if (automatic >= 0)
            QVERIFY2(std::abs(week.automatic - automatic) < 1e-9, qPrintable(QString::number(week.automatic)));
        QCOMPARE(week.evidence, evidence);
    }

    // The timed check: FSRS's recall of the check's 64 facts (２ to ９), a fact never met 0.
    void timedCheckScore()
    {
        const LearnerState state = learnerFrom(answered(kKept, {0, 7, 14, 21, 28, 35}) + ", 2x1 +1500 @35");
        const Forecast week = forecast(state, atDay(35.5));
        // Four of the check's 64 facts known, the rest never met.
        QVERIFY(week.timedCheckScore > 25.0 * 3 * 0.8 / 64 && week.timedCheckScore < 25.0 * 4 / 64);
        QCOMPARE(forecast(LearnerState{}, atDay(0)).timedCheckScore, 0.0);
    }

    // What the きろく view shows, and from how many answers.
    void text_data()
    {
        QTest::addColumn<int>("evidence");
        QTest::addColumn<QString>("text");

        QTest::newRow("fitted from 340 answers") << 340
                                                 << "１しゅうかん　やすんだら　よそう：すらすら　２６／８１こ、じかんチ"
                                                    "ェック　１８／２５てん（こたえ　３４０かいから）";
        QTest::newRow("no answers yet: the defaults")
            << 0
            << "１しゅうかん　やすんだら　よそう：すらすら　２６／８１こ、じかんチェック　１８／２５てん（めやす）";
    }
    void text()
    {
        QFETCH(int, evidence);
        QFETCH(QString, text);
        Forecast week;
        week.automatic = 25.6;
        week.timedCheckScore = 17.5;
        week.evidence = evidence;
        QCOMPARE(QString::fromStdU16String(forecastText(week)), text);
    }

    // The facts that would fade while away, the furthest first; the kept facts only
    // before a holiday long enough to fade it (0.9^(30·2.8/36) = 0.78).
    void beforeAHoliday_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("later");
        QTest::addColumn<QString>("plan");

        QTest::newRow("a week") << 7 << ""
                                << "2x1, 2x2, 2x3";
        QTest::newRow("a month") << 30 << ""
                                 << "2x1, 2x2, 2x3, 5x1, 5x2, 5x3";
        // Asked again today, a fact is only reminded: the others at risk come before it.
        QTest::newRow("a week, ２×１ asked again today") << 7 << ", 2x1 +1500 @35.2"
                                                         << "2x2, 2x3, 2x1";
        QTest::newRow("a month, ２×２ and ５×１ asked again today") << 30 << ", 2x2 +1500 @35.2, 5x1 +1500"
                                                                    << "2x1, 2x3, 5x2, 5x3, 2x2, 5x1";
    }
    void beforeAHoliday()
    {
        QFETCH(int, days);
        QFETCH(QString, later);
        QFETCH(QString, plan);
        // ２×３ fast on days 28 and 35 (span 8): 0.9^(7·2.8/8) = 0.77 after a week.
        const LearnerState state = learnerFrom(answered(kKept, {0, 7, 14, 21, 28, 35}) + ", 2x3 +1500 @28, " +
                                               answered("2x1 2x2 2x3", {35}) + ", 3x3 +1500 @35 T" + later);
        QCOMPARE(planText(planBeforeHoliday(state, atDay(35.5), days)), plan);
    }

    // A recorded history with a known outcome. Cut at day 19.5: ten facts fast on day 14
    // (span 1), foretold σ(1.31 − 0.57·ln 6) = 0.572 for day 20, and six of them fast
    // then; ten slow on day 14 (never fast), foretold 0.23, and two fast. A second answer
    // of a fact after the cut, and a fact met only in a timed check, foretell nothing.
    void calibration()
    {
        const QString fast = "2x1 2x2 2x3 2x4 2x5 2x6 2x7 2x8 2x9 3x1";
        const QString slow = "4x1 4x2 4x3 4x4 4x5 4x6 4x7 4x8 4x9 3x2";
        const QString history = answered(fast, {14}) + ", " + answered(slow, {14}, 4000) + ", 6x6 +1500 @15 T, " +
                                answered("2x1 2x2 2x3 2x4 2x5 2x6", {20}) + ", 2x7 +4000 @20, 2x8 -1500, 2x9 +3500, " +
                                "3x1 +4000, " + answered("4x1 4x2", {20}) + ", " +
                                answered("4x3 4x4 4x5 4x6 4x7 4x8 4x9 3x2", {20}, 4000) +
                                ", 6x6 +1500 @20, 2x7 +1500 @20.1";
        const Calibration calibration = calibrate(practiceAnswers(history), atDay(19.5));
        const double high = 1 / (1 + std::exp(-(1.31 - 0.57 * std::log(6.0))));
        const double low = 0.23;
        QCOMPARE(calibration.answers, 20);
        QCOMPARE(calibration.bands[5].answers, 10);
        QVERIFY(std::abs(calibration.bands[5].foretold - high) < 1e-9);
        QCOMPARE(calibration.bands[5].fast, 6);
        QCOMPARE(calibration.bands[2].answers, 10);
        QVERIFY(std::abs(calibration.bands[2].foretold - low) < 1e-9);
        QCOMPARE(calibration.bands[2].fast, 2);
        QCOMPARE(calibration.fast, 8);
        QVERIFY(std::abs(calibration.foretoldFast - (10 * high + 10 * low)) < 1e-9);
        const double brier =
            (6 * (1 - high) * (1 - high) + 4 * high * high + 2 * (1 - low) * (1 - low) + 8 * low * low) / 20;
        QVERIFY2(std::abs(calibration.brier - brier) < 1e-9, qPrintable(QString::number(calibration.brier)));

        QCOMPARE(calibrate({}, atDay(19.5)).brier, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestForecast)
#include "tst_forecast.moc"
