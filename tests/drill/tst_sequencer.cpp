/*
 * Drives the drill sequencer through a rig with a hand-moved timer, recorded labels and settable
 * choices, and checks what the labels and the drill state hold afterwards. A timed drill advances
 * on timer ticks and a step drill on calls of step(); both go through the same question and answer
 * texts. Each test that needs a rig builds its own, so no state passes from one to the next. The
 * table-driven tests first bring the rig into a situation, then change choices or fire an event,
 * and last compare labels, phases and tick times.
 */
#include "drill/checked.h"
#include "support/drill_fakes.h"
#include "ui/common/qt_text.h"

#include <QTest>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

// What the four labels held right after one tick, with the timer's time in milliseconds.
struct Shown {
    std::int64_t at;
    QString question, equals, answer, message;
};

// Which drill is set up before the event of a transition row.
enum class Situation { NothingRunning, AfterFinish, TimedRunning, StepRunning, StepRunningChoiceChanged };
// Button1 stands for startTimedDrill() and Button3 for step(). Tick only lets a second pass, so
// with the timer stopped nothing reaches the sequencer.
enum class Event { PressButton1, PressButton3, Tick };

// What comes before the steps back of a back-step row.
enum class Before { StepPresses, StepPressesThenTableBox, TimedRunning, TimedFinished, NothingRunning };

// Turns the label array into a QStringList, the type of the data columns it is compared with.
QStringList labels(const DrillRig& rig)
{
    return {rig.display.texts.begin(), rig.display.texts.end()};
}

} // namespace

// Lets Qt Test keep these enums in data columns. The macro specialises a global Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Situation)
Q_DECLARE_METATYPE(Event)
Q_DECLARE_METATYPE(Before)

class TestSequencer : public QObject {
    Q_OBJECT

private slots:
    void defaultTimedDrillRunsToTheEndAndStops()
    {
        // The start-up choices are tables 1 to 9 without ×0 and a pause of one second: 81
        // questions with two ticks each, so the finish comes at 162 s.
        DrillRig rig;
        std::vector<Shown> shown;
        // Tests that leave onTick alone still see the drill advance, so a handler put in its place
        // has to call tick() itself. The labels are read after that call, to record what the tick
        // left.
        rig.timer.onTick = [&] {
            rig.sequencer.tick();
            const auto& t = rig.display.texts;
            shown.push_back({rig.timer.now(), t[0], t[1], t[2], t[3]});
        };

        rig.sequencer.startTimedDrill();
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"１×１", "＝", "", ""}));
        // Well past the 162 s the drill needs, so a timer still running after the finish would add
        // entries to the list.
        rig.timer.advanceBy(200'000);

        QCOMPARE(shown.size(), 162u); // 2N ticks, then none
        for (int k = 1; k <= 161; ++k) {
            const Shown& s = shown[k - 1];
            QCOMPARE(s.at, k * 1000);
            QCOMPARE(s.equals, "＝");
            // Ticks 1 and 2 both give 1: the first shows the answer of question 1, the second
            // already shows question 2, hence the + 1 in the even branch. The loop ends at 161,
            // because tick 162 is the finish and has no question 82 to look up.
            const int question = (k + 1) / 2; // answer j at (2j − 1) s, question j + 1 at 2j s
            if (k % 2 == 1) {
                QCOMPARE(s.question, toQString(rig.row(question).question));
                QCOMPARE(s.answer, toQString(rig.row(question).answer));
                QCOMPARE(s.message, toQString(rig.row(question).recitation));
            } else {
                QCOMPARE(s.question, toQString(rig.row(question + 1).question));
                QCOMPARE(s.answer, "");
                QCOMPARE(s.message, "");
            }
        }
        QCOMPARE(shown[0].answer, "１");
        QCOMPARE(shown[0].message, "いんいちが　いち");
        QCOMPARE(shown[1].question, "１×２");
        QCOMPARE(shown[160].answer, "８１");
        QCOMPARE(shown[160].message, "くく　はちじゅういち");
        const Shown& finish = shown[161];
        QCOMPARE(finish.at, 162'000);
        QCOMPARE((std::array{finish.question, finish.equals, finish.answer, finish.message}),
                 (std::array<QString, 4>{"", "", "", "おしまいです"}));
        QVERIFY(!rig.timer.ticking());
        QCOMPARE(rig.state.timedPhase, TimedPhase::Idle);
        QCOMPARE(rig.state.stepPhase, StepPhase::TimedOrNothing);
    }

    void stepDrillRunsOneStepPerPress()
    {
        DrillRig rig;
        rig.choices.click(TableBox::Table7); // table 7 alone: 9 questions

        rig.sequencer.step();
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"７×１", "＝", "", ""}));
        // Question 1 is already shown, and each round presses twice, so the last press of round
        // nine is the 19th and brings the finish.
        for (int question = 1; question <= 9; ++question) {
            QCOMPARE(rig.display.text(1), toQString(rig.row(question).question));
            rig.sequencer.step();
            QCOMPARE(rig.display.text(3), toQString(rig.row(question).answer));
            QCOMPARE(rig.display.text(4), toQString(rig.row(question).recitation));
            rig.sequencer.step();
        }
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"", "", "", "おしまいです"}));
        QCOMPARE(rig.state.stepPhase, StepPhase::TimedOrNothing);
        QCOMPARE(rig.state.timedPhase, TimedPhase::Idle);

        // The finish has put the phase back to TimedOrNothing, so this press builds a new list
        // instead of going on.
        rig.sequencer.step(); // a new step drill from question 1
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"７×１", "＝", "", ""}));
        // No timer runs in a step drill, so a minute of waiting leaves the question as it is.
        rig.timer.advanceBy(60'000);
        QCOMPARE(rig.display.text(1), "７×１");
    }

    void emptyDrill()
    {
        DrillRig rig;
        // AllTables is the only box checked at start-up, so clicking it unchecks it and leaves no
        // table.
        rig.choices.click(TableBox::AllTables); // nothing chosen now

        rig.sequencer.startTimedDrill();
        // An empty list still goes through one question and one answer, both blank apart from the
        // equals sign. The finish therefore comes on the second tick, not at once.
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"", "＝", "", ""}));
        rig.timer.advanceBy(1000);
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"", "＝", "", ""}));
        rig.timer.advanceBy(1000);
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"", "", "", "おしまいです"}));
        QVERIFY(!rig.timer.ticking());

        // The first press shows the blank question and the second the blank answer, which look the
        // same; only the third press shows the finish.
        for (int press = 1; press <= 2; ++press) {
            rig.sequencer.step();
            QCOMPARE(rig.display.texts, (std::array<QString, 4>{"", "＝", "", ""}));
        }
        rig.sequencer.step();
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"", "", "", "おしまいです"}));
    }

    void transitions_data()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<Event>("event");
        QTest::addColumn<QString>("question"); // Label1 afterwards
        QTest::addColumn<QString>("answer");   // Label3 afterwards
        QTest::addColumn<bool>("ticking");
        // The step phase as a number. In these rows -1 goes with no step drill, 2 with a question
        // shown and 1 with its answer shown.
        QTest::addColumn<int>("stepPhaseAfter");

        // The situations run over tables 1 to 9; then ×0 and the 3-second pause are
        // chosen, which a new list and a new pause show and a running drill does not.
        // Where a table box changes, table 5 is chosen alone.
        // clang-format off
        using enum Situation;
        using enum Event;
        QTest::newRow("nothing running, Button1: new timed drill") << NothingRunning << PressButton1 << "１×０" << "" << true << -1;
        QTest::newRow("nothing running, Button3: new step drill") << NothingRunning << PressButton3 << "１×０" << "" << false << 2;
        QTest::newRow("nothing running, tick: none arrive") << NothingRunning << Tick << "" << "" << false << -1;
        QTest::newRow("after a finish, Button1: new timed drill") << AfterFinish << PressButton1 << "１×０" << "" << true << -1;
        QTest::newRow("after a finish, Button3: new step drill") << AfterFinish << PressButton3 << "１×０" << "" << false << 2;
        QTest::newRow("after a finish, tick: none arrive") << AfterFinish << Tick << "" << "" << false << -1;
        QTest::newRow("timed drill, Button1: new list and pause") << TimedRunning << PressButton1 << "１×０" << "" << true << -1;
        QTest::newRow("timed drill, Button3: stopped, new step drill") << TimedRunning << PressButton3 << "１×０" << "" << false << 2;
        // The set-up stops at 1500 ms and the event runs on to 2500 ms, so only the tick at 2000
        // ms falls between them. It shows "１×２" from the old list, after the old pause of one
        // second.
        QTest::newRow("timed drill, tick: next step") << TimedRunning << Tick << "１×２" << "" << true << -1;
        QTest::newRow("step drill, Button1: new timed drill") << StepRunning << PressButton1 << "１×０" << "" << true << -1;
        QTest::newRow("step drill, Button3: next step") << StepRunning << PressButton3 << "１×１" << "１" << false << 1;
        QTest::newRow("step drill, tick: none arrive") << StepRunning << Tick << "１×１" << "" << false << 2;
        QTest::newRow("step drill, box changed, Button1: new timed drill") << StepRunningChoiceChanged << PressButton1 << "５×０" << "" << true << -1;
        QTest::newRow("step drill, box changed, Button3: new step drill") << StepRunningChoiceChanged << PressButton3 << "５×０" << "" << false << 2;
        QTest::newRow("step drill, box changed, tick: none arrive") << StepRunningChoiceChanged << Tick << "１×１" << "" << false << 2;
        // clang-format on
    }

    void transitions()
    {
        QFETCH(Situation, situation);
        QFETCH(Event, event);
        DrillRig rig;
        switch (situation) {
        case Situation::NothingRunning: break;
        case Situation::AfterFinish:
            rig.sequencer.startTimedDrill();
            rig.timer.advanceBy(162'000);
            QCOMPARE(rig.display.text(4), "おしまいです");
            break;
        case Situation::TimedRunning:
            rig.sequencer.startTimedDrill();
            rig.timer.advanceBy(1500); // the answer of 1×1 is shown
            break;
        case Situation::StepRunning:
        case Situation::StepRunningChoiceChanged:
            rig.sequencer.step(); // 1×1 is shown
            break;
        }
        const std::int64_t pressedAt = rig.timer.now();
        // Clicked only after the first step, so that the change meets a step drill already under
        // way.
        if (situation == Situation::StepRunningChoiceChanged)
            rig.choices.click(TableBox::Table5);
        // Set directly, and not a choice that marks the selection as changed. That is why Button3
        // in the plain step drill row still goes on to the answer of 1×1 from the old list.
        rig.choices.box(TableBox::MultiplierZero) = true;
        // Index 2 means three seconds, as the pause is the index plus 1.
        rig.choices.pauseIndex = 2;

        switch (event) {
        case Event::PressButton1: rig.sequencer.startTimedDrill(); break;
        case Event::PressButton3: rig.sequencer.step(); break;
        case Event::Tick: rig.timer.advanceBy(1000); break;
        }

        QTEST(rig.display.text(1), "question");
        QTEST(rig.display.text(3), "answer");
        QTEST(rig.timer.ticking(), "ticking");
        QTEST(int(rig.state.stepPhase), "stepPhaseAfter");
        // In the row with a timed drill running, the press comes at 1500 ms, so the next tick must
        // be due at 4500 ms and not at 2000 ms as before the press.
        if (rig.timer.ticking() && event == Event::PressButton1) {
            QCOMPARE(rig.timer.runningInterval(), 3000u);     // the new pause,
            QCOMPARE(rig.timer.nextTick(), pressedAt + 3000); // a full one after the press
        }
    }

    // The step back beside the transitions above, in a step drill over table 7 alone
    // (9 questions: press 2k − 1 shows question k, press 2k its answer, press 19 the
    // finish). Where it moves, it leaves exactly what the forward presses left at
    // that point, labels and state, so the next step goes on from there.
    void stepBack_data()
    {
        QTest::addColumn<Before>("before");
        QTest::addColumn<int>("presses"); // of the step drill, before the steps back
        QTest::addColumn<bool>("cue");
        QTest::addColumn<int>("backs");
        QTest::addColumn<QStringList>("shown");     // the labels after the steps back
        // Where the steps back move, this is the number of presses less the number of backs, but
        // at least 1: 19 presses and 2 backs give 17, 4 presses and 6 backs give 1.
        QTest::addColumn<int>("asAfterPresses");    // a forward drill that shows the same, -1 none
        QTest::addColumn<QStringList>("nextShown"); // the labels after the next step forward

        const QStringList question1{"７×１", "＝", "", ""};
        const QStringList answer1{"７×１", "＝", "７", "しちいちが　しち"};
        const QStringList question2{"７×２", "＝", "", ""};
        const QStringList question9{"７×９", "＝", "", ""};
        const QStringList answer9{"７×９", "＝", "６３", "しちく　ろくじゅうさん"};
        const QStringList finished{"", "", "", "おしまいです"};
        // clang-format off
        using enum Before;
        QTest::newRow("first question: nothing") << StepPresses << 1 << false << 1 << question1 << 1 << answer1;
        QTest::newRow("a question: back to the answer before") << StepPresses << 3 << false << 1 << answer1 << 2 << question2;
        QTest::newRow("an answer: back to its question") << StepPresses << 2 << false << 1 << question1 << 1 << answer1;
        // With the cue option on, going back from the answer puts the cue in the fourth label
        // again in place of the full recitation.
        QTest::newRow("an answer: back to its question with the cue") << StepPresses << 2 << true << 1 << QStringList{"７×１", "＝", "", "しちいちが"} << 1 << answer1;
        QTest::newRow("two back from a question") << StepPresses << 3 << false << 2 << question1 << 1 << answer1;
        QTest::newRow("back to the first question and no further") << StepPresses << 4 << false << 6 << question1 << 1 << answer1;
        QTest::newRow("the finish: back to the last answer") << StepPresses << 19 << false << 1 << answer9 << 18 << finished;
        QTest::newRow("the finish: two back, the last question") << StepPresses << 19 << false << 2 << question9 << 17 << answer9;
        QTest::newRow("the whole drill back to its first question") << StepPresses << 19 << false << 40 << question1 << 1 << answer1;
        // The click marks the selection as changed, and from then on a step back leaves everything
        // alone. The next step forward starts a new drill, whose list opens with 5×1.
        QTest::newRow("a table box changed since the last step: nothing") << StepPressesThenTableBox << 3 << false << 1 << question2 << -1 << QStringList{"５×１", "＝", "", ""};
        QTest::newRow("the finish, then a table box: nothing") << StepPressesThenTableBox << 19 << false << 1 << finished << -1 << QStringList{"５×１", "＝", "", ""};
        QTest::newRow("timed drill running: nothing") << TimedRunning << 0 << false << 1 << answer1 << -1 << question1;
        QTest::newRow("after a timed drill's finish: nothing") << TimedFinished << 0 << false << 1 << finished << -1 << question1;
        QTest::newRow("nothing running: nothing") << NothingRunning << 0 << false << 1 << QStringList{"", "", "", "はじめますか？"} << -1 << question1;
        // clang-format on
    }

    void stepBack()
    {
        QFETCH(Before, before);
        QFETCH(int, presses);
        QFETCH(bool, cue);
        QFETCH(int, backs);
        DrillRig rig;
        rig.choices.click(TableBox::Table7);
        // Set before the first press, because a question takes up the cue option at the moment it
        // is shown.
        rig.choices.box(TableBox::ShowCue) = cue;
        for (int press = 0; press < presses; ++press)
            rig.sequencer.step();
        if (before == Before::StepPressesThenTableBox)
            rig.choices.click(TableBox::Table5); // table 5 alone
        if (before == Before::TimedRunning || before == Before::TimedFinished) {
            rig.sequencer.startTimedDrill();
            // 1500 ms leaves the answer of 7×1 on screen. 18 s is nine questions with two ticks of
            // one second each, which ends exactly on the finish.
            rig.timer.advanceBy(before == Before::TimedRunning ? 1500 : 18'000);
        }
        // Taken after the set-up and before the steps back, as the reference for the rows where
        // nothing may change.
        const DrillState stateBefore = rig.state;
        const std::int64_t nextTick = rig.timer.nextTick();

        for (int back = 0; back < backs; ++back)
            rig.sequencer.stepBack();

        QTEST(labels(rig), "shown");
        QFETCH(int, asAfterPresses);
        if (asAfterPresses >= 0) {
            // A second rig that only goes forward shows what the labels and the state should be.
            // Comparing the whole state also catches a wrong position or phase behind labels that
            // look right.
            DrillRig forward;
            forward.choices.click(TableBox::Table7);
            forward.choices.box(TableBox::ShowCue) = cue;
            for (int press = 0; press < asAfterPresses; ++press)
                forward.sequencer.step();
            QCOMPARE(labels(rig), labels(forward));
            QVERIFY(rig.state == forward.state);
        } else {
            QVERIFY(rig.state == stateBefore);
        }
        // Nothing of the timer changes: a timed drill's next tick stays where it was.
        QCOMPARE(rig.timer.nextTick(), nextTick);
        // Only the running timed drill may have a ticking timer; a step back must not start one in
        // the other situations.
        QCOMPARE(rig.timer.ticking(), before == Before::TimedRunning);

        // Goes forward the way that suits the situation. The rows with a timed drill or nothing
        // running expect question 1 again, which a new timed drill shows at once.
        if (before == Before::TimedRunning || before == Before::TimedFinished || before == Before::NothingRunning)
            rig.sequencer.startTimedDrill();
        else
            rig.sequencer.step();
        QTEST(labels(rig), "nextShown");
    }

    // Held, a timed drill shows nothing new however long it waits; resumed, its next
    // step comes one full pause after the resume, and the ones after it a pause apart.
    void heldTimedDrillResumesAFullPauseLater_data()
    {
        // The pause index picks the length of the pause, index plus 1 in seconds; the other two
        // columns are in milliseconds.
        QTest::addColumn<int>("pauseIndex");
        QTest::addColumn<int>("heldAt"); // ms after the start
        QTest::addColumn<int>("heldFor");
        QTest::newRow("held with a question shown, 1 s pause") << 0 << 700 << 5000;
        QTest::newRow("held with an answer shown, 1 s pause") << 0 << 1200 << 30;
        QTest::newRow("held just before a tick, 3 s pause") << 2 << 2999 << 10'000;
        // The tick at 2000 ms has already been delivered when the hold begins. Resumed at 2001 ms,
        // the next steps are due at 4001, 6001 and 8001 ms.
        QTest::newRow("held at a tick, 2 s pause") << 1 << 2000 << 1;
    }

    void heldTimedDrillResumesAFullPauseLater()
    {
        QFETCH(int, pauseIndex);
        QFETCH(int, heldAt);
        QFETCH(int, heldFor);
        DrillRig rig;
        rig.choices.pauseIndex = pauseIndex;
        const int pause = (pauseIndex + 1) * 1000;
        std::vector<std::int64_t> steps;
        rig.timer.onTick = [&] {
            rig.sequencer.tick();
            steps.push_back(rig.timer.now());
        };
        rig.sequencer.startTimedDrill();
        rig.timer.advanceBy(heldAt);
        // Steps made before the hold, none when held at 700 ms with a one-second pause and one
        // when held at 1200 ms. It serves below as the offset of the first step after the resume.
        const std::size_t stepsBeforeHold = steps.size();
        const QStringList shownWhenHeld = labels(rig);

        rig.sequencer.holdTimedDrill();
        QVERIFY(rig.sequencer.holdsTimedDrill());
        rig.timer.advanceBy(heldFor);
        QCOMPARE(steps.size(), stepsBeforeHold);
        QCOMPARE(labels(rig), shownWhenHeld);

        const std::int64_t resumedAt = rig.timer.now();
        rig.sequencer.resumeTimedDrill();
        QVERIFY(!rig.sequencer.holdsTimedDrill());
        // Exactly three pauses pass, so three steps must come, the last at the very end. Held at
        // 700 ms for 5000 ms, they fall at 6700, 7700 and 8700 ms: the 300 ms left of the
        // interrupted pause are not used.
        rig.timer.advanceBy(std::int64_t{3} * pause);
        QCOMPARE(steps.size(), stepsBeforeHold + 3);
        for (std::size_t k = 0; k < 3; ++k)
            QCOMPARE(steps[stepsBeforeHold + k], resumedAt + static_cast<std::int64_t>(k + 1) * pause);
    }

    void holdingOutsideARunningTimedDrillDoesNothing()
    {
        DrillRig rig;
        // Nothing is running yet, so there is nothing to hold and the flag stays clear.
        rig.sequencer.holdTimedDrill();
        QVERIFY(!rig.sequencer.holdsTimedDrill());
        rig.sequencer.step();
        rig.sequencer.holdTimedDrill();
        QVERIFY(!rig.sequencer.holdsTimedDrill());
        rig.sequencer.resumeTimedDrill();
        QVERIFY(!rig.timer.ticking()); // a resume never starts the timer of a step drill

        // A new drill while held ends the hold; its own timer runs.
        rig.sequencer.startTimedDrill();
        // Held first, so that the new start below has a hold to end. If the hold outlived the
        // start, the new drill would show its first question and stay there.
        rig.sequencer.holdTimedDrill();
        rig.sequencer.startTimedDrill();
        QVERIFY(!rig.sequencer.holdsTimedDrill());
        QVERIFY(rig.timer.ticking());
        rig.sequencer.holdTimedDrill();
        rig.sequencer.step(); // a step drill instead
        QVERIFY(!rig.sequencer.holdsTimedDrill());
        // The step has replaced the held timed drill, so this late resume must not bring its timer
        // back.
        rig.sequencer.resumeTimedDrill();
        QVERIFY(!rig.timer.ticking());
    }

    void cueOptionTakesEffectAtTheNextQuestion()
    {
        DrillRig rig;
        // The option is read when a question is shown, so it has to be set before the first step
        // to affect question 1.
        rig.choices.box(TableBox::ShowCue) = true;
        rig.sequencer.step();
        QCOMPARE(rig.display.text(4), "いんいちが");

        rig.choices.box(TableBox::ShowCue) = false; // changes nothing on screen yet
        QCOMPARE(rig.display.text(4), "いんいちが");
        rig.sequencer.step();
        QCOMPARE(rig.display.text(4), "いんいちが　いち");
        rig.sequencer.step();
        QCOMPARE(rig.display.text(1), "１×２");
        QCOMPARE(rig.display.text(4), "");

        // Question 2 is already on screen without its cue, so the option first shows its effect at
        // question 3.
        rig.choices.box(TableBox::ShowCue) = true;
        rig.sequencer.step();
        QCOMPARE(rig.display.text(4), "いんにが　に"); // the answer shows the recitation either way
        rig.sequencer.step();
        QCOMPARE(rig.display.text(4), "いんさんが");
    }

    void noSelectedPauseGivesNoTick()
    {
        DrillRig rig;
        // -1 means that no pause is selected. The index plus 1 then gives 0 seconds, which leaves
        // the drill on its first question instead of making it tick without a break.
        rig.choices.pauseIndex = -1;
        rig.sequencer.startTimedDrill();
        QCOMPARE(rig.state.pauseSeconds, 0);
        rig.timer.advanceBy(60'000);
        QCOMPARE(rig.display.text(1), "１×１");
        QCOMPARE(rig.display.text(3), "");

        // The first press starts a step drill and shows 1×1 again; the second shows its answer.
        rig.sequencer.step(); // the step drill does not need the pause
        rig.sequencer.step();
        QCOMPARE(rig.display.text(3), "１");
    }

    void pressingButton1AgainRestartsWithAFullPause()
    {
        DrillRig rig;
        rig.sequencer.startTimedDrill();
        rig.timer.advanceBy(700);
        rig.sequencer.startTimedDrill();
        // The second start came at 700 ms, so its first tick is due at 1700 ms. At 1699 ms the
        // answer must still be blank, although the first start alone would have shown it at 1000
        // ms.
        rig.timer.advanceBy(999);
        QCOMPARE(rig.display.text(1), "１×１");
        QCOMPARE(rig.display.text(3), "");
        rig.timer.advanceBy(1);
        QCOMPARE(rig.display.text(3), "１");
    }

    void tableBoxChangedDuringTimedDrillLeavesItRunning()
    {
        DrillRig rig;
        rig.sequencer.startTimedDrill();
        // Changes the boxes while the list of the running drill is already built. The drill goes
        // on to 1×2 from that list; only a new one would take up table 3.
        rig.choices.click(TableBox::Table3);
        QCOMPARE(rig.state.selection, Selection::Changed);
        // Covers two ticks: the answer of 1×1 at 1000 ms, which also clears the change flag, and
        // question 2 at 2000 ms.
        rig.timer.advanceBy(2000);
        QCOMPARE(rig.display.text(1), "１×２");
        QCOMPARE(rig.state.selection, Selection::Unchanged); // the answer step cleared it
    }

    void pauseIndexOutsideTheListFailsItsCheck_data()
    {
        QTest::addColumn<int>("pauseIndex");
        // (-2 + 1) × 1000 is -1000. An index of -1 still passes, as it gives 0.
        QTest::newRow("the product with 1000 is negative") << -2;
        QTest::newRow("the index plus 1 overflows") << std::numeric_limits<std::int32_t>::max();
        // 3,000,001 × 1000 is 3,000,001,000, above the 32-bit limit of 2,147,483,647, although the
        // index plus 1 still fits.
        QTest::newRow("the product with 1000 overflows") << 3'000'000;
    }

    void pauseIndexOutsideTheListFailsItsCheck()
    {
        QFETCH(int, pauseIndex);
        DrillRig rig;
        rig.choices.pauseIndex = pauseIndex;
        // The index is checked when a timed drill starts, since that is when the pause is read;
        // setting it above raises nothing.
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, rig.sequencer.startTimedDrill());
    }
};

// A core application is enough, because labels, choices and timer all come from the rig and no
// window is opened.
QTEST_GUILESS_MAIN(TestSequencer)
#include "tst_sequencer.moc"
