// Sessions planned from a learner's state, and worked through answer by answer. A plan
// reads "show 5x4, 5x1, …": a fact shown with its answer, then the questions.

#include "practice/session_plan.h"
#include "practice/teaching_order.h"
#include "practice_fixtures.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <vector>

using namespace tamireso;

namespace {

// Checks which facts a session asks and in what order, by comparing plain text. The rows write a
// learner's record as text, learnerFrom turns it into a state, planSession or weakestFacts picks
// from that state for a day given through atDay, and planText or factText turns the picks back
// into text. The later tests answer a PracticeSession question by question, some on plans built by
// hand, and look at how a miss rearranges what is left. The tests share no state, so each can run
// alone.
QString planText(const std::vector<SessionItem>& items)
{
    QStringList texts;
    for (const SessionItem& item : items)
        texts.append((item.kind == SessionItem::Kind::Show ? QStringLiteral("show ") : QString()) +
                     factText(item.fact));
    return texts.join(QStringLiteral(", "));
}

// Every fact of the given tables ×1 to ×9, answered right in `ms` at `day`.
QString tablesAnswered(std::initializer_list<int> tables, int ms, double day)
{
    // The order is table by table, then by multiplier. Rows where all answers are equally old and
    // fast rely on it to read like the expected plan.
    QStringList answers;
    for (int table : tables)
        for (int multiplier = 1; multiplier <= 9; ++multiplier)
            answers.append(QStringLiteral("%1x%2 +%3 @%4").arg(table).arg(multiplier).arg(ms).arg(day));
    return answers.join(QStringLiteral(", "));
}

// The nineteen ×0 facts, answered right in `ms` at `day`.
QString timesZeroAnswered(int ms, double day)
{
    QStringList answers;
    for (int a = 0; a <= 9; ++a)
        for (int b = 0; b <= 9; ++b)
            if (a == 0 || b == 0)
                answers.append(QStringLiteral("%1x%2 +%3 @%4").arg(a).arg(b).arg(ms).arg(day));
    return answers.join(QStringLiteral(", "));
}

int factIndexOf(const Fact& fact)
{
    return fact.multiplicand * 10 + fact.multiplier;
}

QString repeated(const QString& answer, int times)
{
    return QStringList(static_cast<qsizetype>(times), answer).join(QStringLiteral(", "));
}

} // namespace

class TestSessionPlan : public QObject {
    Q_OBJECT

private slots:
    void plan_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<double>("plannedAt");
        QTest::addColumn<QString>("plan");

        QTest::newRow("a new learner meets the ５ table, then the ２ table begins, each fact asked after it was shown")
            << "" << 0.4
            << "show 5x1, show 5x2, show 5x3, 5x1, show 5x4, 5x2, show 5x5, 5x3, show 5x6, 5x4, show 5x7, 5x5, show "
               "5x8, 5x6, show 5x9, 5x7, show 2x1, 5x8, 5x9, 2x1";
        QTest::newRow("due facts come first, new ones shown between them and asked three questions later")
            << "5x1 +4000 @0, 5x2 +4000, 5x3 +4000" << 3.4
            << "show 5x4, 5x1, 5x2, show 5x5, 5x3, 5x4, show 5x6, show 5x7, 5x5, show 5x8, 5x6, show 5x9, 5x7, show "
               "2x1, 5x8, show 2x2, 5x9, show 2x3, 2x1, show 2x4, 2x2, 2x3, 2x4";
        QTest::newRow("new facts however many came earlier in the day, three shown at a time at most")
            << "5x1 +2000 @0.3, 5x2 +2000, 5x3 +2000, 5x4 +2000, 5x5 +2000, 5x6 -2000" << 0.5
            << "show 5x7, 5x6, 5x1, show 5x8, 5x2, 5x7, show 5x9, 5x3, 5x8, show 2x1, 5x4, 5x9, show 2x2, 5x5, "
               "2x1, show 2x3, show 2x4, 2x2, show 2x5, 2x3, show 2x6, 2x4, show 2x7, 2x5, 2x6, 2x7";
        QTest::newRow("the ２ table follows the ５ table met yesterday, not yet automatic and so due")
            << tablesAnswered({5}, 2000, 0) << 1.4
            << "show 2x1, 5x1, 5x2, show 2x2, 5x3, 2x1, show 2x3, 5x4, 2x2, show 2x4, 5x5, 2x3, show 2x5, 5x6, 2x4, "
               "show 2x6, 5x7, 2x5, show 2x7, 5x8, 2x6, show 2x8, 5x9, 2x7, show 2x9, show 3x1, 2x8, 2x9, 3x1";
        QTest::newRow("the ２ table does not wait for five slow ５ facts: they come first, the ２ table between")
            << tablesAnswered({5}, 2000, 0) + ", 5x5 +7000 @0.1, 5x6 +7000, 5x7 +7000, 5x8 +7000, 5x9 +7000" << 1.4
            << "show 2x1, 5x1, 5x2, show 2x2, 5x3, 2x1, show 2x3, 5x4, 2x2, show 2x4, 5x5, 2x3, show 2x5, 5x6, 2x4, "
               "show 2x6, 5x7, 2x5, show 2x7, 5x8, 2x6, show 2x8, 5x9, 2x7, show 2x9, show 3x1, 2x8, 2x9, 3x1";
        // The ５ table automatic on days 0, 3 and 6 (span 7: 2.5 days at the default pace),
        // ５×k in 1000 + 200·k ms; ５×８ and ５×９ asked again today.
        QStringList automaticFives;
        for (int day = 0; day < 9; day += 3)
            for (int k = 1; k <= 9; ++k)
                automaticFives.append(QStringLiteral("5x%1 +%2 @%3").arg(k).arg(1000 + 200 * k).arg(day));
        QTest::newRow("nothing due: those not asked today first, then the slowest of equal chance")
            << automaticFives.join(", ") + ", 5x9 +1000 @7.2, 5x8 +1000" << 7.5
            << "show 2x1, 5x7, 5x6, show 2x2, 5x5, 2x1, show 2x3, 5x4, 2x2, show 2x4, 5x3, 2x3, show 2x5, 5x2, 2x4, "
               "show 2x6, 5x1, 2x5, show 2x7, 5x9, 2x6, show 2x8, 5x8, 2x7, show 2x9, show 3x1, 2x8, 2x9, 3x1";
        QTest::newRow("missed facts first, the one missed last after; then the least likely recalled")
            << tablesAnswered({5}, 2000, 0) + ", 5x4 -2000 @5, 5x2 -2000 @5.05, 5x2 +1500 @5.1" << 9.0
            << "show 2x1, 5x4, 5x2, show 2x2, 5x1, 2x1, show 2x3, 5x3, 2x2, show 2x4, 5x5, 2x3, show 2x5, 5x6, 2x4, "
               "show 2x6, 5x7, 2x5, show 2x7, 5x8, 2x6, show 2x8, 5x9, 2x7, show 2x9, show 3x1, 2x8, 2x9, 3x1";
        QTest::newRow("a fact missed yesterday before one long overdue, though more likely recalled")
            << "5x1 +7000 @0, 7x8 +2000 @0, 7x8 -2000 @29, 7x8 +1500 @29.1" << 30.4
            << "show 5x2, 7x8, 5x1, show 5x3, show 5x4, 5x2, show 5x5, 5x3, show 5x6, 5x4, show 5x7, 5x5, show 5x8, "
               "5x6, show 5x9, 5x7, show 2x1, 5x8, show 2x2, 5x9, 2x1, 2x2";
        QTest::newRow("a confusion asked side by side with the fact it was mistaken for")
            << "6x8 +2000 @0, 7x8 +2000 @0, 7x8 -2000=48 @1, 7x8 -2000=48 @1.2" << 5.0
            << "show 5x1, 7x8, 6x8, show 5x2, show 5x3, 5x1, show 5x4, 5x2, show 5x5, 5x3, show 5x6, 5x4, show 5x7, "
               "5x5, show 5x8, 5x6, show 5x9, 5x7, show 2x1, 5x8, 5x9, 2x1";
        QTest::newRow("a confused pair both due: side by side once, the least likely recalled first")
            << "6x8 -2000=56 @1, 7x8 -2000=48 @1, 7x8 -2000=48 @1.1, 4x4 -2000 @1.1" << 5.0
            << "show 5x1, 7x8, 6x8, show 5x2, 4x4, 5x1, show 5x3, show 5x4, 5x2, show 5x5, 5x3, show 5x6, 5x4, show "
               "5x7, 5x5, show 5x8, 5x6, show 5x9, 5x7, show 2x1, 5x8, 5x9, 2x1";

        // Fast on days 0 and 7 (span 8): on day 11 each would fade (0.9^(4·2.8/8) < 0.9);
        // ３×１, fast on day 7 only (span 1), fades first.
        QTest::newRow("what would fade comes first; new facts still take half the session")
            << tablesAnswered({5, 2}, 1500, 0) + ", " + tablesAnswered({5, 2}, 1500, 7) + ", 3x1 +1500 @7" << 11.4
            << "show 3x2, 3x1, 5x1, show 3x3, 5x2, 3x2, show 3x4, 5x3, 3x3, show 3x5, 5x4, 3x4, show 3x6, 5x5, 3x5, "
               "show 3x7, 5x6, 3x6, show 3x8, 5x7, 3x7, show 3x9, 5x8, 3x8, show 4x1, 5x9, 3x9, show 4x2, 4x1, 4x2";
        // The ５ table kept (fast on days 0, 7, 14 and 21: span 22); ５×４ and ５×９ the
        // slowest, but fast again on day 22 (span 23), fade last.
        QTest::newRow("a quiet day reviews what fades first, not the slowest")
            << tablesAnswered({5}, 1500, 0) + ", " + tablesAnswered({5}, 1500, 7) + ", " +
                   tablesAnswered({5}, 1500, 14) + ", " + tablesAnswered({5}, 1500, 21) +
                   ", 5x4 +2800 @22, 5x9 +2800, 5x4 +2800 @22.1, 5x9 +2800, 5x4 +2800 @22.2, 5x9 +2800"
            << 24.5
            << "show 2x1, 5x1, 5x2, show 2x2, 5x3, 2x1, show 2x3, 5x5, 2x2, show 2x4, 5x6, 2x3, show 2x5, 5x7, 2x4, "
               "show 2x6, 5x8, 2x5, show 2x7, 5x4, 2x6, show 2x8, 5x9, 2x7, show 2x9, show 3x1, 2x8, 2x9, 3x1";

        // The ５ table kept as above; ５×３ missed on day 22; ５×７ and ５×８ fast again on
        // day 23, so fading last.
        QTest::newRow("a day with little due: the due first, then the room to the facts nearest to fading")
            << tablesAnswered({5}, 1500, 0) + ", " + tablesAnswered({5}, 1500, 7) + ", " +
                   tablesAnswered({5}, 1500, 14) + ", " + tablesAnswered({5}, 1500, 21) +
                   ", 5x3 -2000 @22, 5x7 +1500 @23, 5x8 +1500"
            << 24.5
            << "show 2x1, 5x3, 5x1, show 2x2, 5x2, 2x1, show 2x3, 5x4, 2x2, show 2x4, 5x5, 2x3, show 2x5, 5x6, 2x4, "
               "show 2x6, 5x9, 2x5, show 2x7, 5x7, 2x6, show 2x8, 5x8, 2x7, show 2x9, show 3x1, 2x8, 2x9, 3x1";
        // ５×１ fast on days 0, 3 and 6 (span 7), ５×２ on days 5, 6 and 7 (span 3): ５×２
        // would fade sooner, but ５×１ was left out yesterday.
        QTest::newRow("a fact left out of yesterday's round comes before one asked yesterday")
            << "5x1 +1500 @0, 5x1 +1500 @3, 5x1 +1500 @6, 5x2 +1500 @5, 5x2 +1500 @6, 5x2 +1500 @7" << 8.5
            << "show 5x3, 5x1, 5x2, show 5x4, show 5x5, 5x3, show 5x6, 5x4, show 5x7, 5x5, show 5x8, 5x6, show 5x9, "
               "5x7, show 2x1, 5x8, show 2x2, 5x9, show 2x3, 2x1, 2x2, 2x3";
        // The ５ table met today, ５×１ to ５×４ asked a second time since.
        QTest::newRow("everything asked today: round again, those asked the fewest times first")
            << tablesAnswered({5}, 1500, 5.2) + ", 5x1 +1500 @5.3, 5x2 +1500, 5x3 +1500, 5x4 +1500" << 5.5
            << "show 2x1, 5x5, 5x6, show 2x2, 5x7, 2x1, show 2x3, 5x8, 2x2, show 2x4, 5x9, 2x3, show 2x5, 5x1, 2x4, "
               "show 2x6, 5x2, 2x5, show 2x7, 5x3, 2x6, show 2x8, 5x4, 2x7, show 2x9, show 3x1, 2x8, 2x9, 3x1";

        // Asked, never taught: facts met only in a timed check or a grid are new here.
        QStringList grid;
        for (int a = 0; a <= 9; ++a)
            for (int b = 0; b <= 9; ++b)
                grid.append(QStringLiteral("%1x%2 +2500 @0.2 G").arg(a).arg(b));
        QTest::newRow("after a ひゃくます grid, the first facts are still shown before they are asked")
            << grid.join(", ") << 1.4
            << "show 5x1, show 5x2, show 5x3, 5x1, show 5x4, 5x2, show 5x5, 5x3, show 5x6, 5x4, show 5x7, 5x5, show "
               "5x8, 5x6, show 5x9, 5x7, show 2x1, 5x8, 5x9, 2x1";
        QTest::newRow("a fact missed in a timed check waits to be taught; the taught come first")
            << "5x1 +2000 @0, 7x8 -2000 @0.1 T, 5x2 -2000 T" << 1.4
            << "show 5x2, 5x1, show 5x3, show 5x4, 5x2, show 5x5, 5x3, show 5x6, 5x4, show 5x7, 5x5, show 5x8, 5x6, "
               "show 5x9, 5x7, show 2x1, 5x8, show 2x2, 5x9, 2x1, 2x2";
        // ５×５ answered 20 = ４×５, twice: ４×５ was never taught.
        QTest::newRow("a confusion is not set beside a fact never taught")
            << "5x1 +2000 @0, 5x5 -2000=20 @0.1, 5x5 -2000=20 @0.2" << 1.4
            << "show 5x2, 5x5, 5x1, show 5x3, show 5x4, 5x2, show 5x6, 5x3, show 5x7, 5x4, show 5x8, 5x6, show 5x9, "
               "5x7, show 2x1, 5x8, show 2x2, 5x9, show 2x3, 2x1, 2x2, 2x3";

        // Anything times 0 is 0: one rule, kept by recall, not by speed.
        QTest::newRow("a ×0 fact answered right stays out of the round; one missed comes back")
            << "5x1 +2000 @0, 5x0 +2000, 0x5 -2000" << 1.4
            << "show 5x2, 0x5, 5x1, show 5x3, show 5x4, 5x2, show 5x5, 5x3, show 5x6, 5x4, show 5x7, 5x5, show 5x8, "
               "5x6, show 5x9, 5x7, show 2x1, 5x8, show 2x2, 5x9, 2x1, 2x2";
        QTest::newRow("a ×0 fact answered right comes back once its recall would fade")
            << "5x1 +2000 @0, 5x0 +2000" << 200.0
            << "show 5x2, 5x1, 5x0, show 5x3, show 5x4, 5x2, show 5x5, 5x3, show 5x6, 5x4, show 5x7, 5x5, show 5x8, "
               "5x6, show 5x9, 5x7, show 2x1, 5x8, show 2x2, 5x9, 2x1, 2x2";

        // What a clock set wrong, a long break or a stuck key leave in a record.
        QTest::newRow("two years away: the least likely recalled, beside the ×0 facts never taught")
            << tablesAnswered({5, 2, 3, 4, 6, 7, 8, 9, 1}, 2000, 0) << 730.0
            << "show 1x0, 5x1, 5x2, show 2x0, 5x3, 1x0, show 3x0, 5x4, 2x0, show 4x0, 5x5, 3x0, show 5x0, 5x6, 4x0, "
               "show 6x0, 5x7, 5x0, show 7x0, 5x8, 6x0, show 8x0, 5x9, 7x0, show 9x0, 2x1, 8x0, show 0x0, 9x0, 0x0";
        QTest::newRow("answers from the future are not due yet")
            << tablesAnswered({5}, 2000, 400) << 0.5
            << "show 2x1, 5x1, 5x2, show 2x2, 5x3, 2x1, show 2x3, 5x4, 2x2, show 2x4, 5x5, 2x3, show 2x5, 5x6, 2x4, "
               "show 2x6, 5x7, 2x5, show 2x7, 5x8, 2x6, show 2x8, 5x9, 2x7, show 2x9, show 3x1, 2x8, 2x9, 3x1";
        QTest::newRow("a thousand answers in one second")
            << repeated("7x8 +1 @0.2", 999) + ", 7x8 -1 @0.2" << 0.5
            << "show 5x1, 7x8, show 5x2, show 5x3, 5x1, show 5x4, 5x2, show 5x5, 5x3, show 5x6, 5x4, show 5x7, 5x5, "
               "show 5x8, 5x6, show 5x9, 5x7, show 2x1, 5x8, 5x9, 2x1";
    }
    void plan()
    {
        QFETCH(QString, record);
        QFETCH(double, plannedAt);
        QFETCH(QString, plan);
        const SessionPlan planned = planSession(learnerFrom(record), atDay(plannedAt));
        QCOMPARE(planText(planned.items), plan);
        QVERIFY(static_cast<int>(questionsOf(planned.items).size()) <= kMaxSessionQuestions);
    }

    // にがてな　もんだい: the grid's weak facts, and practice's misses not yet right on
    // another day.
    void weakest_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("withDays"); // false: the grid alone, as for the class
        QTest::addColumn<QString>("weakest");

        // What a parent saw: an 81-question test with misses, the misses at once again,
        // all right; the misses must still lead, and a 56 s walk-away is slow.
        QStringList test;
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b)
                test.append(QStringLiteral("%1x%2 %3 @0.6")
                                .arg(a)
                                .arg(b)
                                .arg((a == 7 && b == 8) || (a == 6 && b == 7) ? "-4000"
                                     : a == 3 && b == 4                       ? "+56000"
                                                                              : "+2000"));
        const QString parentsTest = test.join(", ") + ", 6x7 +2500 @0.61, 7x8 +2500";
        QTest::newRow("misses put right at once still lead; right once within 6 s is not weak")
            << parentsTest << true << "6x7, 7x8, 3x4";
        QTest::newRow("the grid alone: misses put right are できる, not weak") << parentsTest << false << "3x4";
        QTest::newRow("slow ones, slowest first; できる and すらすら are not weak")
            << "4x4 +1000 @0, 4x4 +1000, 4x4 +1000, 5x5 +7000 @0, 2x2 +1000 @1, 3x3 +5000, 6x6 +6500 @1" << true
            << "5x5, 6x6";
        QTest::newRow("a miss right on another day is no longer weak") << "8x8 -1000 @0, 8x8 +1000 @1" << true << "";
        QTest::newRow("the latest miss first")
            << "2x2 -1000 @0, 3x3 -1000 @1, 4x4 -1000 @0.5" << true << "3x3, 4x4, 2x2";
        QTest::newRow("at most three") << "2x2 -1000 @0, 3x3 -1000 @1, 4x4 -1000 @0.5, 5x5 +9000" << true
                                       << "3x3, 4x4, 2x2";
        QTest::newRow("never asked: none") << "" << true << "";
    }
    void weakest()
    {
        QFETCH(QString, record);
        QFETCH(bool, withDays);
        QFETCH(QString, weakest);
        ProgressTally grid;
        for (const PracticeAnswer& answer : practiceAnswers(record))
            grid.add({answer.fact, answer.correct, answer.milliseconds, -1});
        const LearnerState state = learnerFrom(record);
        QStringList facts;
        for (const Fact& fact : weakestFacts(grid.progress(), withDays ? &state : nullptr, 3))
            facts.append(factText(fact));
        QCOMPARE(facts.join(QStringLiteral(", ")), weakest);
    }

    // A wrong answer comes back at the end of the session, until right; a second miss
    // shows the fact instead, and its questions planned later go.
    void missComesBackUntilRight_data()
    {
        QTest::addColumn<QString>("plan");    // of a new learner with the 7 table due
        QTest::addColumn<QString>("answers"); // "+" right, "-" wrong, in the order asked
        QTest::addColumn<QString>("asked");

        QTest::newRow("missed once: asked again at the end, after the rest") << "7x1, 7x2, 7x3, 7x4, 7x5, 7x6"
                                                                             << "+-+++++"
                                                                             << "7x1, 7x2, 7x3, 7x4, 7x5, 7x6, 7x2";
        QTest::newRow("missed twice: shown again, and not asked again in this session")
            << "7x1, 7x2, 7x3"
            << "+-+-"
            << "7x1, 7x2, 7x3, 7x2, show 7x2";
        QTest::newRow("missed twice before the end: shown at once, the questions after it still asked")
            << "7x1, 7x2, 7x3, 7x2, 7x4"
            << "+-+-+"
            << "7x1, 7x2, 7x3, 7x2, show 7x2, 7x4";
        QTest::newRow("missed last: asked once more at the end") << "7x1, 7x2"
                                                                 << "+-+"
                                                                 << "7x1, 7x2, 7x2";
    }
    void missComesBackUntilRight()
    {
        QFETCH(QString, plan);
        QFETCH(QString, answers);
        QFETCH(QString, asked);
        SessionPlan planned;
        for (const QString& fact : plan.split(QStringLiteral(", ")))
            planned.items.push_back(
                {{fact.at(0).digitValue(), fact.at(2).digitValue()}, SessionItem::Kind::Ask, SessionItem::Reason::Due});
        PracticeSession session(planned);
        QStringList given;
        for (QChar answer : answers) {
            QVERIFY(!session.finished());
            given.append(factText(session.current().fact));
            session.answered(answer == '+');
            while (!session.finished() && session.current().kind == SessionItem::Kind::Show) {
                given.append("show " + factText(session.current().fact));
                session.shown();
            }
        }
        QVERIFY(session.finished());
        QCOMPARE(given.join(QStringLiteral(", ")), asked);
    }

    // Twenty questions planned: a miss takes the place of the last planned review, and
    // a child who keeps missing cannot make the session run on for ever.
    void fullSessionStaysShort()
    {
        // Every fact met, so that nothing is new: twenty due questions and nothing else.
        const LearnerState state =
            learnerFrom(tablesAnswered({5, 2, 3, 4, 6, 7, 8, 9, 1}, 2000, 0) + ", " + timesZeroAnswered(2000, 0));
        const SessionPlan planned = planSession(state, atDay(60));
        QCOMPARE(static_cast<int>(planned.items.size()), kMaxSessionQuestions);
        const Fact last = planned.items.back().fact;

        PracticeSession session(planned);
        session.answered(false);
        QCOMPARE(session.questionCount(), kMaxSessionQuestions);
        QCOMPARE(session.items().back().fact, planned.items[0].fact);
        QCOMPARE(session.items().back().reason, SessionItem::Reason::Again);
        QVERIFY(std::none_of(session.items().begin(), session.items().end(),
                             [&](const SessionItem& item) { return item.fact == last; }));

        // Each fact missed twice is shown and goes: the session ends after every planned
        // fact's two misses at most, and never runs past its extra questions.
        int asked = 1;
        std::map<int, int> asks{{factIndexOf(planned.items[0].fact), 1}};
        while (!session.finished()) {
            if (session.current().kind == SessionItem::Kind::Show) {
                session.shown();
                continue;
            }
            const int count = ++asks[factIndexOf(session.current().fact)];
            QVERIFY2(count <= 2, qPrintable(factText(session.current().fact)));
            session.answered(false);
            ++asked;
        }
        QVERIFY2(asked <= kMaxSessionQuestions + kMaxExtraQuestions, qPrintable(QString::number(asked)));
    }

    // After the pair was asked side by side, a miss of one never comes back next to the other.
    // A child who practises so many questions a day for five weeks, one session after
    // another, and answers everything right in 2 s: a day's questions go round every
    // fact known at its start before any comes a second time, and round again before any
    // comes a third (never less spread than a test of the whole table in the same
    // minutes, the facts nearest to fading first),
    // and nothing known goes unasked for longer than its gap: from a week after every
    // fact was met, a fact due at the start of a day is asked that day, or the next when
    // the day was too short (before, half of each session goes to new facts, and on a
    // short day what is due may wait longer). The ×0 facts, one rule, leave the round
    // once known and are due by their recall alone.
    void minutesGoRoundTheKnownFacts_data()
    {
        QTest::addColumn<int>("questionsADay");
        QTest::newRow("a short day, fewer questions than facts known") << 20;
        QTest::newRow("five minutes") << 60;
        QTest::newRow("ten minutes, more questions than facts") << 150;
    }
    void minutesGoRoundTheKnownFacts()
    {
        QFETCH(int, questionsADay);
        LearnerState state;
        std::vector<Fact> known;
        std::vector<int> dueYesterday; // due at its start and not asked that day
        int allMetDay = -1;
        for (int day = 0; day < 35; ++day) {
            std::int64_t now = atDay(day + 0.7);
            std::vector<int> knownAtStart;
            std::vector<int> dueAtStart;
            if (known.size() == teachingOrder().size() && allMetDay < 0)
                allMetDay = day;
            const bool settled = allMetDay >= 0 && day >= allMetDay + 7;
            for (const Fact& fact : known) {
                if (fact.multiplicand == 0 || fact.multiplier == 0)
                    continue;
                knownAtStart.push_back(factIndexOf(fact));
                if (settled && state.at(fact).due(now, state.fadePace())) {
                    QVERIFY2(
                        std::find(dueYesterday.begin(), dueYesterday.end(), factIndexOf(fact)) == dueYesterday.end(),
                        qPrintable(QStringLiteral("day %1: %2 due since the day before").arg(day).arg(factText(fact))));
                    dueAtStart.push_back(factIndexOf(fact));
                }
            }
            std::vector<int> askedToday;
            int asked = 0;
            while (asked < questionsADay) {
                PracticeSession session(planSession(state, now));
                QVERIFY(!session.finished());
                while (!session.finished() && asked < questionsADay) {
                    const SessionItem item = session.current();
                    if (item.kind == SessionItem::Kind::Show) {
                        session.shown();
                        continue;
                    }
                    const int index = factIndexOf(item.fact);
                    const auto times = std::count(askedToday.begin(), askedToday.end(), index);
                    for (int other : knownAtStart)
                        QVERIFY2(std::count(askedToday.begin(), askedToday.end(), other) >= times,
                                 qPrintable(QStringLiteral("day %1: fact %2 asked %3 times before %4 as often")
                                                .arg(day)
                                                .arg(index)
                                                .arg(times + 1)
                                                .arg(other)));
                    askedToday.push_back(index);
                    if (std::find(known.begin(), known.end(), item.fact) == known.end())
                        known.push_back(item.fact);
                    state.add({item.fact, item.fact.multiplicand * item.fact.multiplier, true, 2000, now,
                               AnswerOrder::Practice});
                    session.answered(true);
                    now += 5000;
                    ++asked;
                }
            }
            dueYesterday.clear();
            for (int index : dueAtStart)
                if (std::find(askedToday.begin(), askedToday.end(), index) == askedToday.end())
                    dueYesterday.push_back(index);
        }
        QVERIFY(allMetDay >= 0 && allMetDay + 7 < 35);
    }

    void missKeptApartFromItsConfusion()
    {
        SessionPlan planned;
        for (const Fact& fact : {Fact{7, 8}, Fact{6, 8}, Fact{5, 1}, Fact{5, 2}, Fact{5, 3}, Fact{6, 8}})
            planned.items.push_back({fact, SessionItem::Kind::Ask, SessionItem::Reason::Due});
        planned.contrasted = std::pair{Fact{7, 8}, Fact{6, 8}};
        PracticeSession session(planned);
        session.answered(false); // 7×8 would come back at the end, after the second 6×8
        QCOMPARE(planText(session.items()), u"7x8, 6x8, 5x1, 5x2, 7x8, 5x3, 6x8"_qs);
    }
};

// The guiless main starts no GUI, so the test runs without a display. The .moc include must follow
// the class, since its Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(TestSessionPlan)
#include "tst_session_plan.moc"
