/*
 * Drives the timed check, the hundred grid and the quiz from start to finish and compares what
 * they signal and record with what was put in. Each test hands its activity a fake clock and an
 * answer log, and the grid and quiz a scripted random source too, before starting it. Time passes
 * only when a test moves the clock, so durations can be compared exactly. Signals land in local
 * counters and lists through lambdas that run at once on the same thread, so no event loop is
 * needed between a call and its check.
 */
#include "session/hundred_grid_activity.h"
#include "session/test_activity.h"
#include "session/timed_check_activity.h"
#include "support/drill_fakes.h"
#include "support/filled_table.h"
#include "support/quiz_fakes.h"

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using namespace tamireso;
using namespace tamireso::testing;

// The activities step their cores with no window: what a page would show comes as
// signals, the child's keys are calls, and the record hears each answer as it ends.
class TestActivities : public QObject {
    Q_OBJECT

private slots:
    // A question goes to the record when it ends, by Enter or by its time; Esc ends the
    // check where it stands and records nothing more.
    void checkRecordsEachQuestionAsItEnds()
    {
        // Clock and log are declared before the activity, so they are destroyed after it; the
        // activity keeps using both once they are set.
        FakeClock clock;
        AnswerLog log;
        TimedCheckActivity check(filledRecitationTable());
        check.setClock(clock);
        check.setAnswerRecorder(&log);
        std::vector<std::u16string> questions;
        int rests = 0;
        int finished = 0;
        connect(&check, &TimedCheckActivity::questionReady, this,
                [&questions](const std::u16string&, const std::u16string& question) { questions.push_back(question); });
        connect(&check, &TimedCheckActivity::restReady, this, [&rests] { ++rests; });
        connect(&check, &TimedCheckActivity::finished, this, [&finished] { ++finished; });

        check.start(tables({3}));
        QCOMPARE(questions.size(), 1u);
        QVERIFY(check.running());
        QVERIFY(check.frameTimer().isActive());
        check.questionDrawn();
        // Copied before submit, because the check moves on from this question once it is answered.
        const Fact first = check.check()->fact();
        clock.now += 1200;
        check.setEntry(first.product());
        check.submit();
        QCOMPARE(log.answers.size(), 1u);
        QCOMPARE(log.answers[0].fact, first);
        QCOMPARE(log.answers[0].given, std::optional<int>(first.product()));
        QVERIFY(log.answers[0].correct);
        QCOMPARE(log.answers[0].milliseconds, 1200);
        QCOMPARE(rests, 1);

        // The frame timer has no event loop to fire it here, so advance is called by hand. The
        // clock lands exactly on the rest length, and that must already be enough to bring the
        // next question.
        clock.now += static_cast<double>(kCheckRestMs);
        check.advance();
        QCOMPARE(questions.size(), 2u);
        check.questionDrawn();
        const Fact second = check.check()->fact();
        // Nothing is entered this time. When the show time runs out, the answer is logged with no
        // given value and counted as wrong.
        clock.now += static_cast<double>(kCheckShowMs);
        check.advance();
        QCOMPARE(log.answers.size(), 2u);
        QCOMPARE(log.answers[1].fact, second);
        QVERIFY(!log.answers[1].given);
        QVERIFY(!log.answers[1].correct);

        // Stopping falls in the rest after the second answer, so neither a third question nor a
        // third record may appear.
        check.stop();
        QVERIFY(!check.running());
        QVERIFY(!check.frameTimer().isActive());
        QCOMPARE(finished, 1);
        QCOMPARE(log.answers.size(), 2u);
        QCOMPARE(questions.size(), 2u);
    }

    // A grid left before its end is not recorded; one filled to its end is, cell by cell.
    void gridIsRecordedOnlyWhenFilledToItsEnd()
    {
        FakeClock clock;
        AnswerLog log;
        ScriptedRandom random;
        HundredGridActivity grid;
        grid.setClock(clock);
        grid.setRandomSource(random);
        grid.setAnswerRecorder(&log);
        std::vector<const GridRun*> shown;
        int finished = 0;
        connect(&grid, &HundredGridActivity::runChanged, this, [&shown](const GridRun* run) { shown.push_back(run); });
        connect(&grid, &HundredGridActivity::finished, this, [&finished] { ++finished; });
        // Types the current cell's product digit by digit, then moves on: 42 gives 4 and 2, while
        // 6 gives just 6, with no leading zero.
        const auto fillCell = [&grid, &clock] {
            const GridCell cell = grid.run()->current();
            const int product = grid.run()->grid().product(cell.row, cell.column);
            clock.now += 700;
            if (product >= 10)
                grid.key([product](GridRun& run) { run.typeDigit(product / 10); });
            grid.key([product](GridRun& run) { run.typeDigit(product % 10); });
            grid.key([](GridRun& run) { run.next(); });
        };

        grid.start();
        for (int cell = 0; cell < 5; ++cell)
            fillCell();
        grid.abandon();
        // One change comes from start with a run, the other from abandon with null. The first
        // pointer is only compared, not followed, since its run has ended.
        QCOMPARE(shown.size(), 2u);
        QVERIFY(shown[0] != nullptr);
        QCOMPARE(shown[1], nullptr);
        QVERIFY(!grid.running());
        QVERIFY(log.answers.empty());

        constexpr std::size_t kCells = std::size_t{kGridSide} * kGridSide;
        grid.start();
        for (std::size_t cell = 0; cell < kCells; ++cell)
            fillCell();
        // The count covers both runs, so it also shows that abandon did not signal a finish.
        QCOMPARE(finished, 1);
        QVERIFY(!grid.running());
        QCOMPARE(log.answers.size(), kCells);
        QVERIFY(std::all_of(log.answers.begin(), log.answers.end(), [](const GivenAnswer& a) { return a.correct; }));
        // A key after the end changes nothing and records nothing again.
        grid.key([](GridRun& run) { run.typeDigit(1); });
        QCOMPARE(log.answers.size(), kCells);
    }

    // "はじめる" asks the very deal the start page counted, once; the misses again are
    // the misses, in the order they came, kept as a list.
    void testAsksTheDealCountedThenItsMisses()
    {
        FakeClock clock;
        AnswerLog log;
        ScriptedRandom random;
        const QuizSet set = QuizSet::fromChoices(tables({4}, OrderButton::Random));
        TestActivity test(set, filledRecitationTable());
        test.setClock(clock);
        test.setRandomSource(random);
        test.setAnswerRecorder(&log);
        int finished = 0;
        connect(&test, &TestActivity::finished, this, [&finished] { ++finished; });

        // A second, fresh source repeats the same script, so the expected deal is worked out
        // without using up numbers from the activity's own source.
        ScriptedRandom same;
        const std::vector<Fact> counted = set.deal(filledRecitationTable(), same);
        QCOMPARE(test.dealForStart(), static_cast<int>(counted.size()));
        test.begin(test.set());
        QCOMPARE(test.quiz()->facts(), counted);
        QCOMPARE(test.order(), AnswerOrder::Random);

        std::vector<Fact> missed;
        for (std::size_t i = 0; i < counted.size(); ++i) {
            test.questionDrawn();
            const Fact fact = test.quiz()->fact();
            // Misses fall on indexes 0, 3, 6 and so on; one more than the product is sure to be
            // wrong.
            const bool miss = i % 3 == 0;
            test.answer(miss ? fact.product() + 1 : fact.product());
            if (miss)
                missed.push_back(fact);
            // The last question is exempt, as its answer may already end the quiz.
            QVERIFY(i + 1 == counted.size() || test.underWay());
            test.next();
        }
        QCOMPARE(finished, 1);
        QCOMPARE(log.answers.size(), counted.size());

        test.beginMisses();
        QCOMPARE(test.quiz()->facts(), missed);
        QCOMPARE(test.order(), AnswerOrder::FixedList);
        // A new round is not under way until something in it has been answered.
        QVERIFY(!test.underWay());
    }
};

QTEST_GUILESS_MAIN(TestActivities)
#include "tst_activities.moc"
