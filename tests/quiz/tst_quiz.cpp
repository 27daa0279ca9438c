/*
 * Takes the quiz from the chosen tables to the texts of its results, with a scripted random source
 * and a fake clock. Choices become a QuizSet, deal() turns the set into facts, and a Quiz asks
 * them: questionShown() starts the time, answer() closes the question and tells the recorder,
 * next() moves on until the phase is Finished, and results() sums up. A Quiz can follow a
 * QuizCourse instead, which settles step by step what is shown or asked. Time passes only where a
 * test adds to m_clock.now, so every expected time can be added up by hand.
 */
#include "drill/checked.h"
#include "support/drill_fakes.h"
#include "ui/common/qt_text.h"
#include "support/quiz_fakes.h"
#include "quiz/quiz.h"

#include <QTest>

#include <algorithm>
#include <stdexcept>
#include <utility>

using namespace tamireso;
using namespace tamireso::testing;

// Lets the choices travel as a QTest column, which stores its values by meta-type.
Q_DECLARE_METATYPE(tamireso::TableChoices)

namespace {

using tamireso::testing::asked;

// The using-declaration above brings the overload for a single fact into this namespace; without
// it this function would hide that one and the call in the loop would not compile.
QStringList asked(const std::vector<Fact>& facts)
{
    QStringList list;
    for (const Fact& fact : facts)
        list.append(asked(fact));
    return list;
}

// The data rows write facts as points, x the multiplicand and y the multiplier; the order matters,
// since 7×8 and 8×7 are asked and missed separately.
std::vector<Fact> factsOf(const QList<QPoint>& pairs)
{
    std::vector<Fact> facts;
    for (const QPoint& pair : pairs)
        facts.push_back({pair.x(), pair.y()});
    return facts;
}

// Gives one answer to each question in turn, without a paint and without looking at what answer()
// returns. The quiz must stand at an open question: on a fact being shown, the answer would be
// refused and next() would step past it, so one number would be lost.
void answerInTurn(Quiz& quiz, std::initializer_list<int> given)
{
    for (int answer : given) {
        quiz.answer(answer);
        quiz.next();
    }
}

// A course as a script: its steps in order ("s" shows, "a" asks), a miss asked again
// at the end, and what the quiz told it.
class ScriptedCourse final : public QuizCourse {
public:
    // Keeps a reference to the caller's list, so the list must outlive the quiz that owns the
    // course; the tests declare it before the quiz.
    explicit ScriptedCourse(std::vector<Step> steps, QStringList& told) : m_steps(std::move(steps)), m_told(told) {}
    std::optional<Step> step() const override
    {
        // Looking at the step does not move on; only shown() and answered() do. An empty result
        // past the last step is how the quiz learns that the course is over.
        return m_next < m_steps.size() ? std::optional<Step>(m_steps[m_next]) : std::nullopt;
    }
    void shown() override
    {
        m_told.append("shown");
        ++m_next;
    }
    void answered(bool correct) override
    {
        m_told.append(correct ? "right" : "wrong");
        // The repeat is built from the step still at m_next, so m_next may only move on
        // afterwards. With 2×3 and 7×8 in the list and 7×8 missed, the list grows to three and
        // m_next goes from 1 to 2, the repeat. A repeat that is missed is put back once more.
        if (!correct)
            m_steps.push_back({m_steps[m_next].fact, false, true});
        ++m_next;
    }
    int questionCount() const override
    {
        // Counts over the list as it stands now, so the number grows with each miss put back.
        return static_cast<int>(std::ranges::count_if(m_steps, [](const Step& step) { return !step.show; }));
    }
    int firstAskCount() const override
    {
        // Repeats are left out, so this number stays put during the course: with one fact shown,
        // two asked and one of them missed, questionCount() gives 3 and this gives 2.
        return static_cast<int>(
            std::ranges::count_if(m_steps, [](const Step& step) { return !step.show && !step.again; }));
    }

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QStringList& m_told;
};

} // namespace

class TestQuiz : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each slot and each data row, so the count of reseeds starts anew and
    // no time is left over from an earlier row. The clock's starting value is never compared; the
    // tests only add to it.
    void init()
    {
        fillRecitationTable(m_table);
        m_random = ScriptedRandom();
        m_clock = FakeClock(1'000'000);
    }

    // The quiz asks what the step drill would ask with the same choices, in the same
    // order, with the same texts.
    void dealsTheStepDrillsQuestions_data()
    {
        QTest::addColumn<TableChoices>("choices");
        QTest::addColumn<QStringList>("firstAndLast");
        QTest::addColumn<int>("count");

        QTest::newRow("defaults: tables 1 to 9, ascending")
            << allTables(false, false) << QStringList{"１×１", "９×９"} << 81;
        QTest::newRow("table 2, ascending") << tables({2}) << QStringList{"２×１", "２×９"} << 9;
        // ×0 adds a tenth question, and in descending order it comes last.
        QTest::newRow("table 2 with ×0, descending")
            << tables({2}, OrderButton::Descending, true) << QStringList{"２×９", "２×０"} << 10;
        // The tables are given as 7 and 3 but dealt from the smaller up; descending turns round
        // the multipliers within a table, not the tables.
        QTest::newRow("tables 3 and 7, descending")
            << tables({7, 3}, OrderButton::Descending) << QStringList{"３×９", "７×１"} << 18;
        // Ten tables of ten questions each, from 0×0 to 9×9.
        QTest::newRow("tables 0 to 9 with ×0, ascending")
            << allTables(true, true) << QStringList{"０×０", "９×９"} << 100;
        QTest::newRow("no table chosen") << tables({}) << QStringList{} << 0;
        QTest::newRow("no table chosen, random order") << tables({}, OrderButton::Random) << QStringList{} << 0;
    }

    void dealsTheStepDrillsQuestions()
    {
        QFETCH(TableChoices, choices);
        QFETCH(QStringList, firstAndLast);
        QFETCH(int, count);

        const std::vector<Fact> facts = QuizSet::fromChoices(choices).deal(m_table, m_random);
        QCOMPARE(int(facts.size()), count);
        // An empty deal has no front() or back() to read, so the rows without a table skip this
        // check.
        if (count > 0)
            QCOMPARE((QStringList{asked(facts.front()), asked(facts.back())}), firstAndLast);

        // The drill's builder draws on the same random source after the quiz's deal. That does no
        // harm to the comparison, because the only row in random order has no questions.
        QuestionListBuilder drillBuilder(m_table, m_random);
        QCOMPARE(drillBuilder.build(choices), count);
        for (int i = 0; i < count; ++i) {
            const Fact& fact = facts[static_cast<std::size_t>(i)];
            // The work list counts its rows from 1, the dealt facts from 0. Comparing whole
            // entries of the table checks the texts along with the order.
            QCOMPARE(m_table[fact.multiplicand][fact.multiplier], drillBuilder.workList().row(i + 1));
        }
    }

    // バラ九九 shuffles anew at every deal; a list of facts keeps its order.
    void randomOrderDealsAFreshShuffle()
    {
        const QuizSet set = QuizSet::fromChoices(tables({6}, OrderButton::Random, true));
        const QStringList first = asked(set.deal(m_table, m_random));
        const QStringList second = asked(set.deal(m_table, m_random));
        QStringList everyFact =
            asked(QuizSet::fromChoices(tables({6}, OrderButton::Ascending, true)).deal(m_table, m_random));
        // Three deals so far and three reseeds, so the deal in ascending order counts as well.
        QCOMPARE(m_random.reseeds, 3);
        QVERIFY(first != second);
        // The lists are taken by value, so sorting leaves first and second alone. Once sorted,
        // they must equal the ordered deal: a shuffle may neither lose a fact nor ask one twice.
        for (QStringList deal : {first, second}) {
            deal.sort();
            everyFact.sort();
            QCOMPARE(deal, everyFact);
        }

        // 7×8 stands in the list twice on purpose: a fixed list keeps its repeats as well as its
        // order.
        const std::vector<Fact> list{{7, 8}, {0, 3}, {7, 8}};
        const QuizSet fixed = QuizSet::ofFacts(list, u"にがてなもんだい");
        QCOMPARE(fixed.deal(m_table, m_random), list);
        QCOMPARE(fixed.deal(m_table, m_random), list);
        QCOMPARE(fixed.order(), QuestionOrder::FixedList);
    }

    // The name on the start page, and the order the record keeps with each answer.
    void namesTheSet_data()
    {
        QTest::addColumn<TableChoices>("choices");
        QTest::addColumn<QString>("startLine"); // empty: no table, nothing to start
        QTest::addColumn<QuestionOrder>("order");

        using enum QuestionOrder;
        QTest::newRow("table 2, ascending") << tables({2}) << "２のだん・のぼり九九　９もん" << Ascending;
        // The name lists the tables from the smaller up, however they were checked; two tables of
        // nine make 18 questions.
        QTest::newRow("tables 2 and 5 checked as 5 then 2, descending")
            << tables({5, 2}, OrderButton::Descending) << "２、５のだん・くだり九九　１８もん" << Descending;
        QTest::newRow("table 9 with ×0, random")
            << tables({9}, OrderButton::Random, true) << "９のだん・×０もあり・バラ九九　１０もん" << Random;
        QTest::newRow("tables 1 to 9") << allTables(false, false) << "ぜんぶのだん・のぼり九九　８１もん" << Ascending;
        // With table 0 and ×0 both in, the name mentions each of them, and the count is 10 × 10.
        QTest::newRow("tables 0 to 9 with ×0")
            << allTables(true, true) << "ぜんぶのだんで０×あり・×０もあり・のぼり九九　１００もん" << Ascending;
        // Without a table the name is empty, but the set still has an order.
        QTest::newRow("no table chosen") << tables({}) << "" << Ascending;
    }

    void namesTheSet()
    {
        QFETCH(TableChoices, choices);
        QFETCH(QString, startLine);
        QFETCH(QuestionOrder, order);
        QCOMPARE(QuizSet::fromChoices(choices).order(), order);

        const QuizSet set = QuizSet::fromChoices(choices);
        const auto count = static_cast<int>(set.deal(m_table, m_random).size());
        // An empty name means nothing to start, so startText() is not asked for a line with 0
        // questions.
        const QString line = set.name().empty() ? QString() : toQString(startText(set.name(), count));
        QCOMPARE(line, startLine);
    }

    // Each row: the facts asked, the answers given, each answer's time from the
    // question's paint; what the results say.
    void scores_data()
    {
        QTest::addColumn<QList<QPoint>>("facts");
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("totalMs");
        QTest::addColumn<int>("medianMs");
        QTest::addColumn<QList<int>>("missed"); // positions in the quiz, from 0

        // Sorted 1000, 2000, 3000: the middle is 2000, not the time of the middle question, which
        // was 1000.
        QTest::newRow("all right, odd count: the middle time")
            << QList<QPoint>{{2, 3}, {2, 4}, {2, 5}} << QList{6, 8, 10} << QList{3000, 1000, 2000} << 3 << 6000 << 2000
            << QList<int>{};
        // Sorted 1000, 2000, 2501, 4000: the middle two give 2250.5, which is rounded up to 2251.
        // 6×7 is 42, so 43 at position 1 is the miss.
        QTest::newRow("one wrong, even count: the mean of the middle two")
            << QList<QPoint>{{7, 8}, {6, 7}, {8, 9}, {9, 9}} << QList{56, 43, 72, 81} << QList{1000, 4000, 2000, 2501}
            << 3 << 9501 << 2251 << QList{1};
        // 0×7 and 3×0 are answered with their other factor and are wrong; the middle times 700 and
        // 800 give 750.
        QTest::newRow("×0 facts: 0 is right, the multiplicand is not")
            << QList<QPoint>{{0, 0}, {5, 0}, {0, 7}, {3, 0}} << QList{0, 0, 7, 3} << QList{900, 800, 700, 600} << 2
            << 3000 << 750 << QList{2, 3};
        // Wrong answers are timed like right ones: 5000 + 100 + 100 makes the total, and the
        // middle of the three is 100.
        QTest::newRow("all wrong, the misses in the order they came")
            << QList<QPoint>{{9, 8}, {1, 1}, {4, 6}} << QList{98, 2, 42} << QList{5000, 100, 100} << 0 << 5200 << 100
            << QList{0, 1, 2};
        // An answer in the same millisecond as the paint is valid and counts as 0 ms.
        QTest::newRow("one question, answered after 0 ms")
            << QList<QPoint>{{1, 2}} << QList{2} << QList{0} << 1 << 0 << 0 << QList<int>{};
    }

    void scores()
    {
        QFETCH(QList<QPoint>, facts);
        QFETCH(QList<int>, given);
        QFETCH(QList<int>, times);
        QFETCH(int, right);
        QFETCH(int, totalMs);
        QFETCH(int, medianMs);
        QFETCH(QList<int>, missed);

        AnswerLog log;
        Quiz quiz(factsOf(facts), m_table, m_clock, &log);
        for (qsizetype i = 0; i < facts.size(); ++i) {
            QCOMPARE(quiz.phase(), QuizPhase::Asking);
            QCOMPARE(quiz.questionNumber(), i + 1);
            // The question has been open since it came, but the paint starts its time afresh, so
            // these 250 ms must not show up in the answer.
            m_clock.now += 250; // from the question's coming to its paint: not counted
            quiz.questionShown();
            m_clock.now += times[i];
            const std::optional<GivenAnswer> answer = quiz.answer(given[i]);
            QVERIFY(answer);
            // Worked out from the factors and not from the row's columns, so each answer is
            // checked on its own before the totals are.
            QCOMPARE(answer->correct, given[i] == facts[i].x() * facts[i].y());
            QCOMPARE(answer->milliseconds, times[i]);
            // The record hears of it at the press, before anything else happens.
            QCOMPARE(log.answers.size(), std::size_t(i + 1));
            QCOMPARE(log.answers.back().given, given[i]);
            QCOMPARE(log.answers.back().correct, answer->correct);
            QCOMPARE(log.answers.back().milliseconds, times[i]);
            QCOMPARE((QPoint{log.answers.back().fact.multiplicand, log.answers.back().fact.multiplier}), facts[i]);
            m_clock.now += 7000; // the feedback, however long it stays: not counted
            quiz.next();
        }
        // The phase turns to Finished with the last next(), not with the last answer, whose
        // feedback still has to be seen.
        QCOMPARE(quiz.phase(), QuizPhase::Finished);

        const QuizResults results = quiz.results();
        QCOMPARE(results.asked, facts.size());
        QCOMPARE(results.right, right);
        QCOMPARE(results.totalMs, totalMs);
        QCOMPARE(results.medianMs, medianMs);
        // The row gives positions only; each is turned into its fact and the answer given there.
        // Position 1 of the second row becomes 6×7 with 43.
        std::vector<QuizMiss> expectedMisses;
        for (int i : missed)
            expectedMisses.push_back({{facts[i].x(), facts[i].y()}, given[i]});
        QCOMPARE(results.misses, expectedMisses);
    }

    // The time runs from the first paint of each question; without a paint (no window
    // on screen) from the moment the question came.
    void timesFromTheFirstPaint()
    {
        Quiz quiz({{3, 4}, {4, 3}}, m_table, m_clock);
        m_clock.now += 300;
        quiz.questionShown();
        m_clock.now += 200;
        quiz.questionShown(); // a repaint
        m_clock.now += 1000;
        // 200 + 1000 = 1200: the 300 ms before the first paint are dropped, and the repaint does
        // not start the time again, which would leave 1000.
        QCOMPARE(quiz.answer(12)->milliseconds, 1200);
        m_clock.now += 400;
        quiz.questionShown(); // a repaint of the feedback: no question is open
        quiz.next();
        m_clock.now += 900;
        // No paint came after next(), so the time runs from there; the 400 ms of feedback before
        // it belong to no question.
        QCOMPARE(quiz.answer(12)->milliseconds, 900);
    }

    // While the quiz is paused (a question asked over it), the open question's time
    // stands still, before its first paint as after it.
    void pausedTimeIsNotTheChilds_data()
    {
        QTest::addColumn<bool>("painted");
        QTest::newRow("paused after the first paint") << true;
        QTest::newRow("paused before any paint") << false;
    }

    void pausedTimeIsNotTheChilds()
    {
        QFETCH(bool, painted);
        Quiz quiz({{4, 5}, {5, 4}}, m_table, m_clock);
        if (painted)
            quiz.questionShown();
        m_clock.now += 2000;
        quiz.pause();
        m_clock.now += 9000;
        // If this second pause() started the pause afresh, only the last 1000 ms would be taken
        // out and the answer would take 11700 ms.
        quiz.pause(); // a second question over the first changes nothing
        m_clock.now += 1000;
        quiz.resume();
        quiz.resume();
        m_clock.now += 700;
        // 2000 before the pause and 700 after it; the 10000 between them are left out. Unpainted,
        // the question counts from its coming, which here is the same moment.
        QCOMPARE(quiz.answer(20)->milliseconds, 2700);
        quiz.next();
        quiz.questionShown();
        m_clock.now += 800;
        // The pause belonged to the question before, so nothing of it is taken from this one.
        QCOMPARE(quiz.answer(20)->milliseconds, 800);
    }

    // Once the last question is answered none is left, unless a course asks a miss
    // again.
    void questionsLeft()
    {
        Quiz quiz({{2, 2}, {2, 3}}, m_table, m_clock);
        QVERIFY(quiz.questionsLeft());
        quiz.answer(4);
        // The first answer is in but the second question is still to come, so the quiz must not
        // look finished during the feedback.
        QVERIFY(quiz.questionsLeft());
        quiz.next();
        quiz.answer(5);
        QVERIFY(!quiz.questionsLeft());
        quiz.next();
        QVERIFY(!quiz.questionsLeft());

        QStringList told;
        Quiz course(m_table, std::make_unique<ScriptedCourse>(std::vector<QuizCourse::Step>{{{7, 8}, false}}, told),
                    m_clock);
        // 7×8 is 56, so 54 is a miss. The course puts it back during answer() itself, and a
        // question is left again even before next().
        course.answer(54);
        QVERIFY(course.questionsLeft());
        course.next();
        course.answer(56);
        QVERIFY(!course.questionsLeft());
    }

    // A second press, a next() while a question is open, a paint after the end: none
    // changes the quiz or reaches the record.
    void pressesOnTheWayDoNothing()
    {
        AnswerLog log;
        Quiz quiz({{2, 2}}, m_table, m_clock, &log);
        // The question is still open, so next() must not skip it unanswered.
        quiz.next();
        QCOMPARE(quiz.phase(), QuizPhase::Asking);
        QVERIFY(quiz.answer(4));
        // The first press has closed the question: this one returns nothing, and neither the
        // record nor the score changes.
        QVERIFY(!quiz.answer(5));
        QCOMPARE(log.answers.size(), std::size_t(1));
        QCOMPARE(quiz.results().right, 1);
        quiz.next();
        quiz.next();
        QCOMPARE(quiz.phase(), QuizPhase::Finished);
        QVERIFY(!quiz.answer(4));
        quiz.questionShown();
        QCOMPARE(log.answers.size(), std::size_t(1));
        // After the end there is no current fact, so asking for one throws; check the phase before
        // calling fact().
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, quiz.fact());
    }

    // An answer the record throws out is not kept either: the question stays open and
    // the next press is taken, so that the quiz and its record never disagree.
    void answerTheRecordRefusesLeavesTheQuestionOpen()
    {
        struct RefusingOnce : AnswerRecorder {
            void answerGiven(const GivenAnswer& answer) override
            {
                // The exchange clears the flag before the throw, so only the first answer is
                // refused and the second is taken.
                if (std::exchange(refuse, false))
                    throw std::runtime_error("the record is full");
                taken.push_back(answer);
            }
            bool refuse = true;
            std::vector<GivenAnswer> taken;
        } record;
        Quiz quiz({{3, 4}}, m_table, m_clock, &record);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, quiz.answer(12));
        QCOMPARE(quiz.phase(), QuizPhase::Asking);
        QVERIFY(quiz.answers().empty());
        // 11 is wrong on purpose where the refused 12 was right: the miss in the results shows
        // that the second press is the one that counts.
        QVERIFY(quiz.answer(11));
        QCOMPARE(record.taken.size(), std::size_t(1));
        QCOMPARE(quiz.results().misses, (std::vector<QuizMiss>{{{3, 4}, 11}}));
    }

    void textsOfTheCurrentQuestion()
    {
        Quiz quiz({{2, 3}, {0, 0}}, m_table, m_clock);
        // row() follows the current question, and its digits are full-width, unlike the plain
        // integers the quiz works with.
        QCOMPARE(toQString(quiz.row().question), "２×３");
        QCOMPARE(toQString(quiz.row().answer), "６");
        QCOMPARE(toQString(quiz.row().cue), "にさんが");
        QCOMPARE(toQString(quiz.row().recitation), "にさんが　ろく");
        QCOMPARE(toQString(progressText(quiz.questionNumber(), quiz.questionCount())), "１／２");
        quiz.answer(6);
        quiz.next();
        // After next() the same call gives the entry for 0×0, which has a recitation of its own
        // like any other fact.
        QCOMPARE(toQString(quiz.row().recitation), "れいれいが　れい");
        QCOMPARE(toQString(progressText(quiz.questionNumber(), quiz.questionCount())), "２／２");
    }

    // The misses come back in the order they came; the misses of that quiz again;
    // and a quiz with none left has nothing to ask.
    void reTestsTheMisses()
    {
        const std::vector<Fact> asked{{7, 8}, {2, 3}, {9, 6}, {6, 9}, {0, 4}};
        Quiz first(asked, m_table, m_clock);
        // Only 6 for 2×3 is right. 9×6 and 6×9 are both 54 but are missed with different answers,
        // so that each has to come back as a fact of its own.
        answerInTurn(first, {54, 6, 56, 45, 4});
        const QuizSet misses = missesSet(first.results());
        QCOMPARE(toQString(misses.name()), "まちがえたもんだい");
        QCOMPARE(misses.deal(m_table, m_random), (std::vector<Fact>{{7, 8}, {9, 6}, {6, 9}, {0, 4}}));

        Quiz second(misses.deal(m_table, m_random), m_table, m_clock);
        // 7×8 and 0×4 are now right and the other two wrong again, so the next set is made from
        // this quiz's misses and not from the first one's.
        answerInTurn(second, {56, 45, 45, 0});
        const QuizResults secondResults = second.results();
        QCOMPARE(secondResults.right, 2);
        QCOMPARE(secondResults.misses, (std::vector<QuizMiss>{{{9, 6}, 45}, {{6, 9}, 45}}));

        Quiz third(missesSet(secondResults).deal(m_table, m_random), m_table, m_clock);
        QCOMPARE(third.questionCount(), 2);
        answerInTurn(third, {54, 54});
        QVERIFY(missesSet(third.results()).deal(m_table, m_random).empty());
    }

    // A course's fact shown first is not a question: nothing can be answered, nothing
    // is recorded or timed, and it counts in no score; a miss the course puts back is
    // asked again, and the count grows with it, but not the count the child is told:
    // the question asked again is one. A miss answered right later is no miss of the
    // results.
    void followsACourse()
    {
        AnswerLog log;
        QStringList told;
        Quiz quiz(m_table,
                  std::make_unique<ScriptedCourse>(
                      std::vector<QuizCourse::Step>{{{7, 8}, true}, {{2, 3}, false}, {{7, 8}, false}}, told),
                  m_clock, &log);
        QVERIFY(quiz.guided());
        QCOMPARE(quiz.phase(), QuizPhase::Showing);
        QCOMPARE(asked(quiz.fact()), "７×８");
        QCOMPARE(toQString(quiz.row().recitation), "しちは　ごじゅうろく");
        QVERIFY(!quiz.answer(56));
        // Three steps, but the one that only shows its fact is not counted as a question.
        QCOMPARE(quiz.questionCount(), 2);
        // Time spent looking at the shown fact. It must not reach the first question, whose answer
        // is expected at 1200 ms below.
        m_clock.now += 5000;
        quiz.next();
        QCOMPARE(quiz.phase(), QuizPhase::Asking);
        QCOMPARE(asked(quiz.fact()), "２×３");
        // The shown fact has no number, so the first question asked is number 1 although it is the
        // second step.
        QCOMPARE(quiz.questionNumber(), 1);
        quiz.questionShown();
        m_clock.now += 1200;
        QCOMPARE(quiz.answer(6)->milliseconds, 1200);
        quiz.next();
        QCOMPARE(asked(quiz.fact()), "７×８");
        QVERIFY(!quiz.askedAgain());
        QCOMPARE(quiz.firstAskNumber(), 2);
        // 7×8 is missed here. The course puts it back at the end, so the full count goes from 2 to
        // 3 while the count of first asks stays at 2.
        answerInTurn(quiz, {54});
        QCOMPARE(quiz.questionCount(), 3);
        QCOMPARE(quiz.firstAskCount(), 2);
        QCOMPARE(quiz.phase(), QuizPhase::Asking);
        QCOMPARE(quiz.questionNumber(), 3);
        QVERIFY(quiz.askedAgain());
        answerInTurn(quiz, {56});
        QCOMPARE(quiz.phase(), QuizPhase::Finished);
        // The course hears of every step once, in order, and it is told "shown" when the quiz
        // leaves the fact, not when it comes up.
        QCOMPARE(told, (QStringList{"shown", "right", "wrong", "right"}));
        QCOMPARE(log.answers.size(), std::size_t{3});
        const QuizResults results = quiz.results();
        // 6 and 56 are right and 54 is wrong: the miss still counts as asked, and the record keeps
        // all three answers, but the list of misses is empty because 7×8 was answered right in the
        // end.
        QCOMPARE(results.asked, 3);
        QCOMPARE(results.right, 2);
        QCOMPARE(results.misses, std::vector<QuizMiss>{});
    }

    // A course's misses in its results: only those never answered right afterwards,
    // each once, in the order they came; a plain quiz lists every miss.
    void courseListsTheMissesStillStanding()
    {
        QStringList told;
        Quiz quiz(m_table,
                  std::make_unique<ScriptedCourse>(
                      std::vector<QuizCourse::Step>{{{7, 8}, false}, {{6, 9}, false}, {{3, 4}, false}}, told),
                  m_clock);
        // 7×8 wrong, 6×9 wrong, 3×4 right; 7×8 again wrong, 6×9 again right; 7×8 wrong.
        answerInTurn(quiz, {54, 45, 12, 55, 54, 57});
        // 7×8 was missed with 54, 55 and 57 and is listed once, with the first of them; 6×9 was
        // put right at its second asking and drops out.
        QCOMPARE(quiz.results().misses, (std::vector<QuizMiss>{{{7, 8}, 54}}));
        // Three first asks, then 7×8, 6×9 and 7×8 again.
        QCOMPARE(quiz.results().asked, 6);

        // The same fact wrong and then right, but with no course behind it: the later right answer
        // does not take the miss off the list.
        Quiz plain({{7, 8}, {7, 8}}, m_table, m_clock);
        answerInTurn(plain, {54, 56});
        QCOMPARE(plain.results().misses, (std::vector<QuizMiss>{{{7, 8}, 54}}));
    }

    void emptySetHasNothingToAsk()
    {
        AnswerLog log;
        Quiz quiz({}, m_table, m_clock, &log);
        // With nothing to ask, the quiz is finished from the start; the results must then be plain
        // zeros, the median too, although there is no middle time to take.
        QCOMPARE(quiz.phase(), QuizPhase::Finished);
        QVERIFY(!quiz.answer(0));
        const QuizResults results = quiz.results();
        QCOMPARE(results.asked, 0);
        QCOMPARE(results.right, 0);
        QCOMPARE(results.totalMs, 0);
        QCOMPARE(results.medianMs, 0);
        QVERIFY(results.misses.empty());
        QVERIFY(log.answers.empty());
    }

    void timeTexts_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("perAnswer");

        QTest::newRow("nothing") << 0 << "ぜんぶで　０びょう"
                                 << "１もん　だいたい　０．０びょう";
        // The two texts round separately: 449 ms is 0 in whole seconds and 0.4 in tenths.
        QTest::newRow("under half a second, rounded down") << 449 << "ぜんぶで　０びょう"
                                                           << "１もん　だいたい　０．４びょう";
        QTest::newRow("tenths round half up") << 2350 << "ぜんぶで　２びょう"
                                              << "１もん　だいたい　２．４びょう";
        QTest::newRow("just under a minute") << 59'499 << "ぜんぶで　５９びょう"
                                             << "１もん　だいたい　５９．５びょう";
        // Rounding comes before the split into minutes: 59.5 s becomes 60 s and so one minute, not
        // "60 seconds". Seconds that come to 0 are left out of the text.
        QTest::newRow("rounds up to a whole minute") << 59'500 << "ぜんぶで　１ぷん"
                                                     << "１もん　だいたい　５９．５びょう";
        // 102 s is 1 minute and 42 seconds in the total; the time per answer stays in seconds and
        // tenths, however long it is.
        QTest::newRow("a minute and 42 seconds") << 102'000 << "ぜんぶで　１ぷん　４２びょう"
                                                 << "１もん　だいたい　１０２．０びょう";
        QTest::newRow("ten minutes") << 600'000 << "ぜんぶで　１０ぷん"
                                     << "１もん　だいたい　６００．０びょう";
        QTest::newRow("five minutes are read ごふん") << 300'000 << "ぜんぶで　５ふん"
                                                      << "１もん　だいたい　３００．０びょう";
        QTest::newRow("two minutes and a second") << 121'000 << "ぜんぶで　２ふん　１びょう"
                                                  << "１もん　だいたい　１２１．０びょう";
    }

    void timeTexts()
    {
        QFETCH(int, ms);
        QFETCH(QString, total);
        QFETCH(QString, perAnswer);
        QCOMPARE(toQString(totalTimeText(ms)), total);
        QCOMPARE(toQString(medianTimeText(ms)), perAnswer);
    }

    // A child's median in whole seconds, never "０びょう".
    void medianInWholeSeconds_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("perAnswer");
        QTest::newRow("nothing is still a second") << 0 << "１もん　だいたい　１びょう";
        // 400 ms would round to 0, so the text is held at one second at least.
        QTest::newRow("under a second is a second") << 400 << "１もん　だいたい　１びょう";
        QTest::newRow("half a second up") << 2500 << "１もん　だいたい　３びょう";
        QTest::newRow("under half down") << 2499 << "１もん　だいたい　２びょう";
        QTest::newRow("a minute and 2 seconds") << 62'000 << "１もん　だいたい　１ぷん　２びょう";
    }

    void medianInWholeSeconds()
    {
        QFETCH(int, ms);
        // QTEST fetches the expected text from the named column itself, so that column needs no
        // QFETCH.
        QTEST(toQString(medianSecondsText(ms)), "perAnswer");
    }

    // The whole reading of each count, as a child says it: the counter is its tail.
    void minuteCounterFollowsTheReading_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("reading");
        const QList<std::pair<int, QString>> readings{{1, "いっぷん"},
                                                      {2, "にふん"},
                                                      {3, "さんぷん"},
                                                      {4, "よんぷん"},
                                                      {5, "ごふん"},
                                                      {6, "ろっぷん"},
                                                      {7, "ななふん"},
                                                      {8, "はっぷん"},
                                                      {9, "きゅうふん"},
                                                      {10, "じゅっぷん"},
                                                      {11, "じゅういっぷん"},
                                                      {12, "じゅうにふん"},
                                                      {15, "じゅうごふん"},
                                                      {17, "じゅうななふん"},
                                                      {19, "じゅうきゅうふん"},
                                                      {20, "にじゅっぷん"},
                                                      {33, "さんじゅうさんぷん"},
                                                      {60, "ろくじゅっぷん"},
                                                      {100, "ひゃっぷん"}};
        // The reading doubles as the row's name, so a failing count shows up by the way it is
        // said.
        for (const auto& [minutes, reading] : readings)
            QTest::newRow(qPrintable(reading)) << minutes << reading;
    }

    void minuteCounterFollowsTheReading()
    {
        QFETCH(int, minutes);
        QFETCH(QString, reading);
        // The last two characters of a reading are its counter, ふん or ぷん. In these rows the last
        // digit settles it: 2, 5, 7 and 9 take ふん, the others ぷん, as 12 and 33 show.
        QCOMPARE(toQString(minuteCounter(minutes)), reading.right(2));
    }

    void scoreText()
    {
        QuizResults results;
        results.asked = 9;
        results.right = 8;
        // The namespace is spelled out because inside this class the bare name means the slot
        // itself.
        QCOMPARE(toQString(tamireso::scoreText(results)), "９もんちゅう　８もん　せいかい");
        results.asked = 100;
        results.right = 0;
        QCOMPARE(toQString(tamireso::scoreText(results)), "１００もんちゅう　０もん　せいかい");
    }

    void refusesWhatCannotBeAsked()
    {
        // Factors go from 0 to 9. A fact outside that is refused when the quiz is made, not when
        // its turn comes.
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, Quiz({{10, 1}}, m_table, m_clock));
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, Quiz({{1, -1}}, m_table, m_clock));
        Quiz quiz({{9, 9}}, m_table, m_clock);
        // A wrong answer is taken and scored, as 98 for 9×8 is in scores(), but 100 and -1 are out
        // of range and throw.
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, quiz.answer(100));
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, quiz.answer(-1));
        // The refused numbers did not use up the question; it can still be answered.
        QCOMPARE(quiz.phase(), QuizPhase::Asking);
    }

private:
    // Shared by all the slots and set again by init(); each quiz is local to its slot, so none
    // lives on while these are replaced.
    RecitationTable m_table;
    ScriptedRandom m_random;
    FakeClock m_clock;
};

// Runs without a GUI: no window ever paints here, and the tests call questionShown() where a paint
// would have done so.
QTEST_GUILESS_MAIN(TestQuiz)
#include "tst_quiz.moc"
