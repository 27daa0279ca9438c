#include "drill/checked.h"
#include "drill_fakes.h"

#include <QTest>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

struct Shown {
    std::int64_t at;
    QString question, equals, answer, message;
};

// Which drill is set up before the event of a transition row.
enum class Situation { NothingRunning, AfterFinish, TimedRunning, StepRunning, StepRunningChoiceChanged };
enum class Event { PressButton1, PressButton3, Tick };

} // namespace

Q_DECLARE_METATYPE(Situation)
Q_DECLARE_METATYPE(Event)

class TestSequencer : public QObject {
    Q_OBJECT

private slots:
    void defaultTimedDrillRunsToTheEndAndStops()
    {
        DrillRig rig;
        std::vector<Shown> shown;
        rig.timer.onTick = [&] {
            rig.sequencer.tick();
            const auto& t = rig.display.texts;
            shown.push_back({rig.timer.now(), t[0], t[1], t[2], t[3]});
        };

        rig.sequencer.startTimedDrill();
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"１×１", "＝", "", ""}));
        rig.timer.advanceBy(200'000);

        QCOMPARE(shown.size(), 162u); // 2N ticks, then none
        for (int k = 1; k <= 161; ++k) {
            const Shown& s = shown[k - 1];
            QCOMPARE(s.at, k * 1000);
            QCOMPARE(s.equals, "＝");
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

        rig.sequencer.step(); // a new step drill from question 1
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"７×１", "＝", "", ""}));
        rig.timer.advanceBy(60'000);
        QCOMPARE(rig.display.text(1), "７×１");
    }

    void emptyDrill()
    {
        DrillRig rig;
        rig.choices.click(TableBox::AllTables); // nothing chosen now

        rig.sequencer.startTimedDrill();
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"", "＝", "", ""}));
        rig.timer.advanceBy(1000);
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"", "＝", "", ""}));
        rig.timer.advanceBy(1000);
        QCOMPARE(rig.display.texts, (std::array<QString, 4>{"", "", "", "おしまいです"}));
        QVERIFY(!rig.timer.ticking());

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
        if (situation == Situation::StepRunningChoiceChanged)
            rig.choices.click(TableBox::Table5);
        rig.choices.box(TableBox::MultiplierZero) = true;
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
        if (rig.timer.ticking() && event == Event::PressButton1) {
            QCOMPARE(rig.timer.runningInterval(), 3000u);     // the new pause,
            QCOMPARE(rig.timer.nextTick(), pressedAt + 3000); // a full one after the press
        }
    }

    void cueOptionTakesEffectAtTheNextQuestion()
    {
        DrillRig rig;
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

        rig.choices.box(TableBox::ShowCue) = true;
        rig.sequencer.step();
        QCOMPARE(rig.display.text(4), "いんにが　に"); // the answer shows the recitation either way
        rig.sequencer.step();
        QCOMPARE(rig.display.text(4), "いんさんが");
    }

    void noSelectedPauseGivesNoTick()
    {
        DrillRig rig;
        rig.choices.pauseIndex = -1;
        rig.sequencer.startTimedDrill();
        QCOMPARE(rig.state.pauseSeconds, 0);
        rig.timer.advanceBy(60'000);
        QCOMPARE(rig.display.text(1), "１×１");
        QCOMPARE(rig.display.text(3), "");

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
        rig.choices.click(TableBox::Table3);
        QCOMPARE(rig.state.selection, Selection::Changed);
        rig.timer.advanceBy(2000);
        QCOMPARE(rig.display.text(1), "１×２");
        QCOMPARE(rig.state.selection, Selection::Unchanged); // the answer step cleared it
    }

    void pauseIndexOutsideTheListFailsItsCheck_data()
    {
        QTest::addColumn<int>("pauseIndex");
        QTest::newRow("the product with 1000 is negative") << -2;
        QTest::newRow("the index plus 1 overflows") << std::numeric_limits<std::int32_t>::max();
        QTest::newRow("the product with 1000 overflows") << 3'000'000;
    }

    void pauseIndexOutsideTheListFailsItsCheck()
    {
        QFETCH(int, pauseIndex);
        DrillRig rig;
        rig.choices.pauseIndex = pauseIndex;
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, rig.sequencer.startTimedDrill());
    }
};

QTEST_GUILESS_MAIN(TestSequencer)
#include "tst_sequencer.moc"
