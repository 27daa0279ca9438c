#pragma once

#include "drill/drill_state.h"
#include "drill/question_list.h"

#include <cstdint>
#include <string_view>

// The data path. A click, or its key, reaches a handler of TForm1 (Button1Click,
// Button3Click, Timer1Timer, CheckBoxTableChange) through the window's exception
// barrier (reportingErrors), and the handler calls one method of the Sequencer. A
// drill's start (startTimedDrill, or a step that starts a step drill) then:
//   1. reads the window's choices (DrillChoices) and has the QuestionListBuilder
//      rebuild the work list, keeping the question count it returns;
//   2. stops the timer and sets its interval from the pause list;
//   3. shows the first question and, in a timed drill, starts the timer.
// Each later step or tick shows the next text and moves the row on. Every text goes
// to the DrillDisplay, after setShownFor has said how long it will stay: the window's
// SpokenDisplay hands each to the labels and says the message line's while the voice
// is on, fitted into that time. The sequencer is DrillState's only writer
// (phases, row, count, pause, selection flag); a table box's change comes to
// tableBoxChanged, which notes it there and unchecks the boxes that contradict it.
// Nothing calls the sequencer back: the labels, the voice and the timer report
// nothing to it, and the timer's ticks reach it only through Timer1Timer.

namespace tamireso {

// The four labels of the display, numbered like the window's Label1 … Label4 that
// show them.
enum class DisplayLabel { Question = 1, Equals, Answer, Message };

class DrillDisplay {
public:
    virtual ~DrillDisplay() = default;
    virtual void setText(DisplayLabel label, std::u16string_view text) = 0;
    // How long the texts set next stay before the drill replaces them by itself: the
    // timer's interval in a timed drill, 0 where they stay until the next press (a
    // step drill, the finish, a timed drill with no pause selected). The voice fits
    // what it says into that time; the labels have no use for it.
    virtual void setShownFor(std::uint32_t milliseconds) { (void)milliseconds; }
};

// The periodic timer as the drill relies on it: stop discards the running count and
// no tick comes while stopped; start begins a fresh count, the first tick one full
// interval later; an interval set while stopped applies from the next start; with an
// interval of 0 no tick comes at all, even while started.
class DrillTimer {
public:
    virtual ~DrillTimer() = default;
    virtual void setInterval(std::uint32_t milliseconds) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// What the sequencer reads from the window, at the moment it runs.
class DrillChoices {
public:
    virtual ~DrillChoices() = default;
    virtual TableChoices tableChoices() const = 0;
    virtual bool showCue() const = 0;           // the ShowCue box
    virtual int selectedPauseIndex() const = 0; // the pause list: 0 to 3, or -1 with nothing selected
};

inline constexpr std::u16string_view kGreeting = u"はじめますか？";
inline constexpr std::u16string_view kEqualsSign = u"＝";
inline constexpr std::u16string_view kFinished = u"おしまいです";

// Runs the timed drill (a button and the timer's ticks) and the step drill (a button
// pressed for every step) over the work list.
class Sequencer {
public:
    Sequencer(DrillState& state, QuestionListBuilder& builder, const DrillChoices& choices, DrillDisplay& display,
              DrillTimer& timer);

    // What the window's creation leaves: nothing running, the timer stopped, the
    // display empty but for the greeting.
    void startUp();
    void startTimedDrill();
    // Starts a new step drill when nothing, or a timed drill, runs or the table
    // choice changed since the last step; otherwise shows the next step.
    void step();
    void tick();
    // A check box has taken its new state (TForm1's CheckBox…Change handlers): a box
    // that chooses tables changes the selection, and its rule unchecks the boxes that
    // contradict it, each of which comes back here.
    void tableBoxChanged(TableBox box, TableBoxes& boxes);

    // One step back in the step drill: from a question to the answer before it, from
    // an answer to its question, from the step drill's finish to its last answer.
    // What it leaves is what the forward steps left there, so the next step goes on
    // as if the steps back had never been taken. At the first question, after a
    // change of the table choice since the last step, and in or after a timed drill
    // it does nothing.
    void stepBack();

    // A running timed drill stops where it stands: no tick comes while it is held.
    // Resuming gives its next step one full pause after the resume, as after a start.
    // Outside a running timed drill both do nothing.
    void holdTimedDrill();
    void resumeTimedDrill();
    bool holdsTimedDrill() const { return m_held; }
    // A timed drill has started and not yet reached its finish, held or not: the
    // window's テスト waits for it.
    bool runsTimedDrill() const;

private:
    enum class Drill { Timed, Step };

    void buildList();
    void showFirstQuestion();
    void answerStep(Drill drill);
    // Shows the current row's question; returns true when that was past the last
    // question and the drill has finished.
    bool nextQuestionStep(Drill drill);
    void showQuestionOfCurrentRow(Drill drill);
    void setPauseFromList();
    void showAnswerBeforeCurrentRow();
    const QuestionRow& currentRow() const;

    DrillState& m_state;
    QuestionListBuilder& m_builder;
    const DrillChoices& m_choices;
    DrillDisplay& m_display;
    DrillTimer& m_timer;
    std::uint32_t m_timerInterval = 0; // as last given to the timer
    // The last drill was a step drill that reached its finish, with nothing since:
    // a step back shows its last answer again.
    bool m_stepDrillFinished = false;
    bool m_held = false;
};

} // namespace tamireso
