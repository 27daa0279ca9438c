#pragma once

#include <cstdint>

// The window keeps the form's own names (TForm1, Button3Click, CheckBox13, Label4);
// below it the drill core names things by what they do. The form's words and ours:
//
//   jikan       the pause in seconds          DrillState::pauseSeconds
//   start       the timed drill's phase       DrillState::timedPhase (TimedPhase)
//   mondaisu    the current question's row    DrillState::currentRow
//   mondaimax   the number of questions       DrillState::questionCount
//   auto        drill mode, step-drill phase  DrillState::stepPhase (StepPhase)
//   henko       the selection changed         DrillState::selection (Selection)
//   mondaibase  the recitation table          RecitationTable
//   mondaiwork  the work list                 WorkList, QuestionListBuilder::workList()
//   mondaiswap  the shuffle's swap row        QuestionListBuilder::m_swapRow
//   sakumon     make the questions            QuestionListBuilder::build()
//   hyoji       show the first question       Sequencer::showFirstQuestion()

namespace tamireso {

// The designed values are kept, so that a reader can hold them beside the form's.
enum class TimedPhase : std::int32_t {
    Idle = 0,
    AnswerShown = -1,   // the next tick shows the next question
    QuestionShown = -2, // the next tick shows its answer
    // A question was shown during the current tick; it becomes QuestionShown before
    // the tick ends, so that the same tick does not also show the answer.
    QuestionShownThisTick = -3,
};

enum class StepPhase : std::int32_t {
    TimedOrNothing = -1, // a timed drill or nothing runs: the step button starts a new step drill
    SettingUp = 0,       // never seen outside the step button's handler
    NextShowsQuestion = 1,
    NextShowsAnswer = 2,
};

enum class Selection : std::int32_t {
    Unchanged = 0,
    Changed = -1, // a table check box changed since the sequencer last cleared the flag
};

// What every handler of the window shares. Only the Sequencer writes it; the window
// holds it and the tests read it (the voice is told how long each text stays, through
// DrillDisplay::setShownFor, and reads nothing here). Everything starts at zero; the
// window's creation gives the phases and the flag their starting values
// (Sequencer::startUp).
struct DrillState {
    // Set as each drill starts, from the pause list: 1 to 4, or 0 with nothing
    // selected there.
    std::int32_t pauseSeconds = 0;
    TimedPhase timedPhase = TimedPhase::Idle;
    // Work-list row of the current question, 1 to questionCount + 1 as a drill runs;
    // an empty drill shows its empty "answer" too and so reaches questionCount + 2.
    std::int32_t currentRow = 0;
    std::int32_t questionCount = 0; // rows in the work list, 0 to 100
    StepPhase stepPhase = StepPhase::SettingUp;
    Selection selection = Selection::Unchanged;

    bool operator==(const DrillState&) const = default;
};

} // namespace tamireso
