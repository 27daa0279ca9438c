// じかんチェック without a window: what a check deals, and its 6 s and 3 s on a fake
// clock, question by question.

#include "drill/checked.h"
#include "support/drill_fakes.h"
#include "support/quiz_fakes.h"
#include "quiz/timed_check.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <set>

using namespace tamireso;
using namespace tamireso::testing;

// Deals question lists from table choices and checks the rules each list keeps, then drives a
// TimedCheck through its phases by moving a fake clock by hand. No real time passes: a test sets
// clock.now, calls questionShown, submit, update or stop, and reads back phase, remaining time and
// items. A question goes from Showing to Resting to the next Showing, and from the last one
// straight to Finished. The two enums and choices are declared as metatypes because the data
// tables carry them as columns, which QFETCH and QTEST read back by type.
Q_DECLARE_METATYPE(tamireso::TableChoices)
Q_DECLARE_METATYPE(tamireso::CheckOutcome)

namespace {

// 25 questions of 2 × 1 … 2 × 9 and on: a fixed set for the clock's tests.
std::vector<Fact> twentyFiveFacts()
{
    std::vector<Fact> facts;
    facts.reserve(kCheckQuestionCount);
    // The two remainders run at different lengths, 8 and 9, so no fact repeats within 25. i = 0
    // gives 2 × 1, i = 1 gives 3 × 2, i = 8 gives 2 × 9 and i = 9 gives 3 × 1. Tests below rely on
    // the first being 2 × 1.
    for (int i = 0; i < kCheckQuestionCount; ++i)
        facts.push_back({2 + i % 8, 1 + i % 9});
    return facts;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table whose rows
// the slot of the same name is run with. A failed check returns from its slot at once, so later
// steps may count on earlier ones having held.
class TestTimedCheck : public QObject {
    Q_OBJECT

private slots:
    void deal_data()
    {
        QTest::addColumn<TableChoices>("choices");
        QTest::addColumn<QList<int>>("tables");
        // 1, or 0 where ×0 is among the questions. The test also works out from it how many
        // multipliers a table has: 9 or 10.
        QTest::addColumn<int>("lowestMultiplier");

        QTest::newRow("one table: its facts again and again") << tables({7}) << QList<int>{7} << 1;
        QTest::newRow("one table with ×0") << tables({3}, OrderButton::Ascending, true) << QList<int>{3} << 0;
        QTest::newRow("two tables") << tables({6, 8}) << QList<int>{6, 8} << 1;
        // A table of 1 is dealt here, though choosing all tables leaves it out in the rows below.
        QTest::newRow("the 1 table is asked when chosen") << tables({1, 9}) << QList<int>{1, 9} << 1;
        QTest::newRow("all tables: 2 to 9") << allTables(false, false) << QList<int>{2, 3, 4, 5, 6, 7, 8, 9} << 1;
        QTest::newRow("all tables with the 0 table: still 2 to 9")
            << allTables(true, false) << QList<int>{2, 3, 4, 5, 6, 7, 8, 9} << 1;
        QTest::newRow("all tables, ×0 too") << allTables(false, true) << QList<int>{2, 3, 4, 5, 6, 7, 8, 9} << 0;
        QTest::newRow("single boxes left ticked under all tables are not looked at") << [] {
            // The lambda is called on the spot to give a changed copy of the choices. Box 1 is the
            // telling one to tick: were it read, table 1 would turn up and fail the test, while a
            // box from 2 to 9 would change nothing visible.
            TableChoices choices = allTables(false, false);
            choices.singleTable[1] = true;
            return choices;
        }() << QList<int>{2, 3, 4, 5, 6, 7, 8, 9} << 1;
    }
    void deal()
    {
        QFETCH(TableChoices, choices);
        QFETCH(QList<int>, tables);
        QFETCH(int, lowestMultiplier);
        const int tableCount = static_cast<int>(tables.size());
        const int multiplierCount = 10 - lowestMultiplier;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            const QByteArray where = "seed " + QByteArray::number(seed);
            // Built anew for each seed, so that the count of reseeds covers one deal only.
            ScriptedRandom random;
            random.engine.seed(seed);
            const std::vector<Fact> facts = dealCheck(choices, random);
            QVERIFY2(random.reseeds == 1, where); // a fresh deal each time in the program
            QVERIFY2(facts.size() == kCheckQuestionCount, where);

            std::map<int, int> perTable;
            std::map<std::pair<int, int>, int> perFact;
            for (std::size_t i = 0; i < facts.size(); ++i) {
                const Fact& fact = facts[i];
                QVERIFY2(tables.contains(fact.multiplicand),
                         where + " asks table " + QByteArray::number(fact.multiplicand));
                QVERIFY2(fact.multiplier >= lowestMultiplier && fact.multiplier <= 9, where);
                // Most at risk with a single table: its 9 multipliers run out after the ninth
                // question, and the next round could open with the fact that closed the last. The
                // test for i == 0 comes first because there is no question before it.
                QVERIFY2(i == 0 || !(facts[i - 1] == fact),
                         where + ": the same fact twice in a row at " + QByteArray::number(i));
                ++perTable[fact.multiplicand];
                ++perFact[{fact.multiplicand, fact.multiplier}];
            }
            // As evenly as 25 allows: no table more than once above another.
            for (int table : tables) {
                // Rounded down here and up in the next check: 8 tables get 3 or 4 questions each,
                // 2 tables 12 or 13, one table exactly 25. A table that was never asked reads as 0
                // from the map and fails here.
                QVERIFY2(perTable[table] >= kCheckQuestionCount / tableCount, where);
                QVERIFY2(perTable[table] <= (kCheckQuestionCount + tableCount - 1) / tableCount, where);
            }
            // A table's multipliers come round again only once all were asked.
            const int mostOfAFact = (kCheckQuestionCount / tableCount + multiplierCount) / multiplierCount;
            // The limit is the table's share plus one, divided by its multipliers and rounded up.
            // One table: (25 + 9) / 9 = 3 times. Two tables: (12 + 9) / 9 = 2. Eight tables: (3 +
            // 9) / 9 = 1, so no fact comes twice.
            for (const auto& [fact, count] : perFact)
                QVERIFY2(count <= mostOfAFact, where + " asks a fact " + QByteArray::number(count) + " times");
        }
    }

    void dealWithoutTables()
    {
        ScriptedRandom random;
        // No table chosen gives an empty list rather than an error, and a check built on an empty
        // list is finished from the start, with no question to show.
        QVERIFY(dealCheck(TableChoices{}, random).empty());
        FakeClock clock;
        QCOMPARE(TimedCheck({}, clock).phase(), CheckPhase::Finished);
    }

    void dealsDiffer()
    {
        ScriptedRandom random;
        // Both deals draw from the same random object; a second one, built alike, could start from
        // the same state and prove nothing.
        const std::vector<Fact> first = dealCheck(allTables(false, false), random);
        QVERIFY(first != dealCheck(allTables(false, false), random));
    }

    // One question, from its first paint: what ends it, what it counts as, how long it
    // took, and when the next question comes.
    void oneQuestion_data()
    {
        QTest::addColumn<int>("paintAfterMs");  // after the question came
        QTest::addColumn<int>("entry");         // typed, -1 for nothing
        QTest::addColumn<int>("submitAfterMs"); // after the paint, -1 for no Enter
        QTest::addColumn<int>("updateAfterMs"); // after the paint: when the window's timer came
        QTest::addColumn<CheckOutcome>("outcome");
        QTest::addColumn<int>("given"); // -1 for none
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<int>("nextComesAfterMs"); // after the paint

        // The fact asked is 2 × 1 = 2.
        QTest::newRow("right, with Enter at 2.5 s: the rest starts then")
            << 0 << 2 << 2500 << 2500 << CheckOutcome::Right << 2 << 2500 << 5500;
        // The time taken is counted to Enter, and the 3 s of rest follow from there: 4000 + 3000 =
        // 7000.
        QTest::newRow("wrong, with Enter") << 0 << 3 << 4000 << 4000 << CheckOutcome::Wrong << 3 << 4000 << 7000;
        QTest::newRow("typed but no Enter: taken when the 6 s are up")
            << 0 << 2 << -1 << 6000 << CheckOutcome::Right << 2 << 6000 << 9000;
        QTest::newRow("nothing typed: unanswered, told apart from wrong")
            << 0 << -1 << -1 << 6000 << CheckOutcome::Unanswered << -1 << 6000 << 9000;
        // The question goes on after this Enter at 1 s and ends at 6 s like one nobody touched.
        QTest::newRow("Enter on an empty field does nothing")
            << 0 << -1 << 1000 << 6000 << CheckOutcome::Unanswered << -1 << 6000 << 9000;
        QTest::newRow("a late first paint: the 6 s run from it")
            << 400 << -1 << -1 << 6000 << CheckOutcome::Unanswered << -1 << 6000 << 9000;
        // The update comes at 6700, but the question is booked as ended at 6000, so only 2300 ms
        // of rest are left by then.
        QTest::newRow("a late timer: the rest still ends 3 s after the 6 s")
            << 0 << -1 << -1 << 6700 << CheckOutcome::Unanswered << -1 << 6000 << 9000;
        // submit is the first call after the time ran out, with no update before it. What was
        // typed still counts, here 5 against 2, but the time is held at 6000 and the rest is not
        // moved to 6200.
        QTest::newRow("Enter handled after the time was up: the time ended it")
            << 0 << 5 << 6200 << 6200 << CheckOutcome::Wrong << 5 << 6000 << 9000;
    }
    void oneQuestion()
    {
        QFETCH(int, paintAfterMs);
        QFETCH(int, entry);
        QFETCH(int, submitAfterMs);
        QFETCH(int, updateAfterMs);
        FakeClock clock;
        TimedCheck check(twentyFiveFacts(), clock);
        // The extra parentheses keep the macro from splitting the braces at their comma.
        QCOMPARE(check.fact(), (Fact{2, 1}));
        clock.now += paintAfterMs;
        check.questionShown();
        const double paintedAt = clock.now;
        // Still the full 6 s in the row painted 400 ms late, as the wait before the paint is not
        // counted.
        QCOMPARE(check.remainingMs(), kCheckShowMs);

        // -1 only marks an untouched field in the table and must not reach setEntry, which throws
        // on a negative number.
        if (entry >= 0)
            check.setEntry(entry);
        if (submitAfterMs >= 0) {
            clock.now = paintedAt + submitAfterMs;
            check.submit();
        }
        clock.now = paintedAt + updateAfterMs;
        // In rows where Enter has already ended the question, this update comes at the same moment
        // and must change nothing.
        check.update();
        QCOMPARE(check.phase(), CheckPhase::Resting);
        QCOMPARE(check.remainingMs(), 0);
        const CheckItem& item = check.items().front();
        QTEST(item.outcome, "outcome");
        QFETCH(int, given);
        QCOMPARE(item.given, given < 0 ? std::nullopt : std::optional<int>(given));
        // Cast because QTEST compares with the column's own type, which is int.
        QTEST(static_cast<int>(item.milliseconds), "milliseconds");

        QFETCH(int, nextComesAfterMs);
        QCOMPARE(check.msUntilChange(),
                 std::optional<std::int64_t>(static_cast<std::int64_t>(paintedAt + nextComesAfterMs - clock.now)));
        // One millisecond short of the end the rest still holds; at the exact millisecond the next
        // question comes.
        clock.now = paintedAt + nextComesAfterMs - 1;
        check.update();
        QCOMPARE(check.phase(), CheckPhase::Resting);
        clock.now += 1;
        check.update();
        QCOMPARE(check.phase(), CheckPhase::Showing);
        QCOMPARE(check.questionNumber(), 2);
        // The new question's entry starts empty: the first one's 2 is not carried over.
        clock.now += kCheckShowMs;
        // questionShown is not called for this second question, so its 6 s are expected to run
        // from when it came.
        check.update();
        QCOMPARE(check.items()[1].outcome, CheckOutcome::Unanswered);
    }

    void theBarShrinks()
    {
        FakeClock clock;
        TimedCheck check(twentyFiveFacts(), clock);
        check.questionShown();
        clock.now += 1500;
        QCOMPARE(check.remainingMs(), 4500);
        QCOMPARE(check.msUntilChange(), std::optional<std::int64_t>(4500));
        // Only the first call for a question starts its time. If each paint started it again, a
        // window that keeps repainting would never let the 6 s run out.
        check.questionShown(); // a repaint
        QCOMPARE(check.remainingMs(), 4500);
    }

    // A whole check: right, wrong and unanswered in turn, each question painted 20 ms
    // after it came.
    void wholeCheck()
    {
        FakeClock clock;
        const std::vector<Fact> facts = twentyFiveFacts();
        TimedCheck check(facts, clock);
        const double start = clock.now;
        std::vector<CheckItem> wrong;
        std::vector<CheckItem> unanswered;
        std::vector<Fact> passed;
        for (int i = 0; i < kCheckQuestionCount; ++i) {
            QCOMPARE(check.phase(), CheckPhase::Showing);
            QCOMPARE(check.questionNumber(), i + 1);
            const Fact fact = check.fact();
            QCOMPARE(fact, facts[static_cast<std::size_t>(i)]);
            clock.now += 20;
            check.questionShown();
            clock.now += 1000;
            // Over i = 0 to 24 this gives 9 right, 8 wrong and 8 unanswered, the numbers behind
            // the sums after the loop.
            switch (i % 3) {
            case 0:
                check.setEntry(fact.product());
                check.submit();
                passed.push_back(fact);
                break;
            case 1:
                check.setEntry(fact.product() + 1);
                check.submit();
                // 1000 and not 1020: the 20 ms before the paint are left out of the time taken.
                wrong.push_back({fact, CheckOutcome::Wrong, fact.product() + 1, 1000});
                break;
            default:
                // The clock already stands 1000 ms after the paint, so this brings it to exactly 6
                // s.
                clock.now += kCheckShowMs - 1000;
                check.update();
                unanswered.push_back({fact, CheckOutcome::Unanswered, std::nullopt, kCheckShowMs});
                break;
            }
            // The last question, i = 24, is answered with Enter, so submit alone has to finish the
            // check, with no update after it.
            if (i + 1 < kCheckQuestionCount) {
                QCOMPARE(check.phase(), CheckPhase::Resting);
                clock.now += kCheckRestMs;
                check.update();
            }
        }
        QCOMPARE(check.phase(), CheckPhase::Finished);
        QCOMPARE(check.msUntilChange(), std::nullopt);
        // No rest after the last question.
        QCOMPARE(clock.now - start, 25 * 20 + 17 * 1000 + 8 * kCheckShowMs + 24 * kCheckRestMs);

        const CheckResults results = check.results();
        QCOMPARE(results.questionCount, 25);
        QCOMPARE(results.right, 9);
        QVERIFY(!results.stopped);
        // The lists are compared whole, so the order of asking, the entry given and the time taken
        // must match too.
        QCOMPARE(results.wrong, wrong);
        QCOMPARE(results.unanswered, unanswered);
        QCOMPARE(results.passed, passed);
    }

    void stopped_data()
    {
        QTest::addColumn<int>("answeredRight"); // before Esc
        QTest::addColumn<bool>("whileResting");
        // The question on show when Esc comes is counted here as well: 25 - 3 = 22.
        QTest::addColumn<int>("notAsked");

        QTest::newRow("Esc at the first question") << 0 << false << 25;
        QTest::newRow("Esc during a question: it is not asked") << 3 << false << 22;
        QTest::newRow("Esc during the rest") << 3 << true << 22;
        QTest::newRow("Esc at the last question") << 24 << false << 1;
    }
    void stopped()
    {
        QFETCH(int, answeredRight);
        QFETCH(bool, whileResting);
        FakeClock clock;
        TimedCheck check(twentyFiveFacts(), clock);
        for (int i = 0; i < answeredRight; ++i) {
            check.setEntry(check.fact().product());
            check.submit();
            // Sits out the rest after each answer, except after the last one when the row wants
            // Esc to fall within that rest.
            if (i + 1 < answeredRight || !whileResting) {
                clock.now += kCheckRestMs;
                check.update();
            }
        }
        QCOMPARE(check.phase(), whileResting ? CheckPhase::Resting : CheckPhase::Showing);
        // Typed without Enter, so that stop has an entry it could wrongly take as an answer; the
        // question must end as not asked.
        check.setEntry(7);
        check.stop();
        QCOMPARE(check.phase(), CheckPhase::Finished);
        QCOMPARE(check.msUntilChange(), std::nullopt);
        // Nothing moves on after Esc, and no key counts.
        clock.now += 60'000;
        // A minute is far more than one question and its rest need, so a check still running would
        // have moved on.
        check.update();
        check.submit();
        QCOMPARE(check.phase(), CheckPhase::Finished);

        const CheckResults results = check.results();
        QVERIFY(results.stopped);
        QCOMPARE(results.right, answeredRight);
        // A stopped check reports how many were right but leaves all three lists empty, even after
        // 24 right answers.
        QVERIFY(results.passed.empty());
        QVERIFY(results.wrong.empty());
        QVERIFY(results.unanswered.empty());
        QTEST(static_cast<int>(std::ranges::count(check.items(), CheckOutcome::NotAsked, &CheckItem::outcome)),
              "notAsked");
    }

    void rejectsWhatCannotBe_data()
    {
        QTest::addColumn<int>("multiplicand");
        QTest::addColumn<int>("multiplier");
        QTest::addColumn<int>("entry");
        QTest::newRow("a fact beyond 9") << 10 << 3 << 5;
        QTest::newRow("a negative fact") << 2 << -1 << 5;
        QTest::newRow("an entry of three digits") << 2 << 3 << 100;
        QTest::newRow("a negative entry") << 2 << 3 << -1;
    }
    void rejectsWhatCannotBe()
    {
        QFETCH(int, multiplicand);
        QFETCH(int, multiplier);
        QFETCH(int, entry);
        FakeClock clock;
        const bool factInTable = multiplicand >= 0 && multiplicand <= 9 && multiplier >= 0 && multiplier <= 9;
        if (!factInTable) {
            // The constructor itself refuses the fact, so there is no check to type into and the
            // row's entry goes unused.
            QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, TimedCheck({{multiplicand, multiplier}}, clock));
            return;
        }
        TimedCheck check({{multiplicand, multiplier}}, clock);
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, check.setEntry(entry));
    }
};

// Runs without a GUI application, as nothing here needs a window. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTimedCheck)
#include "tst_timed_check.moc"
