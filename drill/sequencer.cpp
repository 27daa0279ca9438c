#include "drill/sequencer.h"

#include "drill/checked.h"
#include "drill/selection_rules.h"

namespace tamireso {

Sequencer::Sequencer(DrillState& state, QuestionListBuilder& builder, const DrillChoices& choices,
                     DrillDisplay& display, DrillTimer& timer)
    : m_state(state), m_builder(builder), m_choices(choices), m_display(display), m_timer(timer)
{}

void Sequencer::startUp()
{
    m_state.timedPhase = TimedPhase::Idle;
    m_state.stepPhase = StepPhase::TimedOrNothing;
    m_state.selection = Selection::Unchanged;
    m_stepDrillFinished = false;
    m_held = false;
    // Whatever state the timer was made in, no tick comes before the first timed drill.
    m_timer.stop();
    m_display.setText(DisplayLabel::Question, u"");
    m_display.setText(DisplayLabel::Equals, u"");
    m_display.setText(DisplayLabel::Answer, u"");
    m_display.setText(DisplayLabel::Message, kGreeting);
}

void Sequencer::startTimedDrill()
{
    m_stepDrillFinished = false;
    m_held = false;
    m_state.stepPhase = StepPhase::TimedOrNothing;
    m_display.setText(DisplayLabel::Equals, kEqualsSign);
    buildList();
    m_timer.stop();
    setPauseFromList();
    showFirstQuestion();
}

void Sequencer::step()
{
    if (m_state.stepPhase == StepPhase::TimedOrNothing || m_state.selection == Selection::Changed) {
        m_stepDrillFinished = false;
        m_held = false;
        m_state.stepPhase = StepPhase::SettingUp;
        m_display.setText(DisplayLabel::Equals, kEqualsSign);
        buildList();
        setPauseFromList();
        m_timer.stop();
        showFirstQuestion(); // not TimedOrNothing, so the timer stays stopped
        m_state.stepPhase = StepPhase::NextShowsAnswer;
        m_state.selection = Selection::Unchanged;
    } else if (m_state.stepPhase == StepPhase::NextShowsQuestion) {
        if (!nextQuestionStep(Drill::Step))
            m_state.stepPhase = StepPhase::NextShowsAnswer;
    } else if (m_state.stepPhase == StepPhase::NextShowsAnswer) {
        answerStep(Drill::Step);
        m_state.stepPhase = StepPhase::NextShowsQuestion;
        m_state.selection = Selection::Unchanged;
    }
}

void Sequencer::tableBoxChanged(TableBox box, TableBoxes& boxes)
{
    if (!choosesTables(box))
        return;
    m_state.selection = Selection::Changed;
    uncheckContradictingBoxes(box, boxes);
}

// Each tick does exactly one thing: with an answer shown it shows the next question
// and leaves QuestionShown for the next tick (through QuestionShownThisTick, so that
// this tick does not also show the answer); with a question shown it shows the
// answer; idle, nothing.
void Sequencer::tick()
{
    if (m_state.timedPhase == TimedPhase::AnswerShown) {
        if (nextQuestionStep(Drill::Timed))
            return;
        m_state.timedPhase = TimedPhase::QuestionShownThisTick;
    }
    if (m_state.timedPhase == TimedPhase::QuestionShown) {
        answerStep(Drill::Timed);
        m_state.timedPhase = TimedPhase::AnswerShown;
        m_state.selection = Selection::Unchanged;
    }
    if (m_state.timedPhase == TimedPhase::QuestionShownThisTick)
        m_state.timedPhase = TimedPhase::QuestionShown;
}

void Sequencer::stepBack()
{
    if (m_state.selection == Selection::Changed)
        return;
    switch (m_state.stepPhase) {
    case StepPhase::NextShowsAnswer: // a question is shown
        if (m_state.currentRow > 1)
            showAnswerBeforeCurrentRow();
        break;
    case StepPhase::NextShowsQuestion: // an answer is shown, and the current row is the next question's
        m_state.currentRow = checkedAdd(m_state.currentRow, -1);
        showQuestionOfCurrentRow(Drill::Step);
        m_state.stepPhase = StepPhase::NextShowsAnswer;
        break;
    case StepPhase::TimedOrNothing:
        if (m_stepDrillFinished) {
            m_stepDrillFinished = false;
            m_display.setText(DisplayLabel::Equals, kEqualsSign);
            showAnswerBeforeCurrentRow();
            // As the question step that opened the step drill left it.
            m_state.timedPhase = TimedPhase::QuestionShown;
        }
        break;
    case StepPhase::SettingUp: break;
    }
}

// The answer step's display of the row before the current one, with its question;
// the current row stays, as the answer step leaves it pointing at the next question.
void Sequencer::showAnswerBeforeCurrentRow()
{
    const QuestionRow& row = m_builder.workList().row(checkedAdd(m_state.currentRow, -1));
    m_display.setShownFor(0); // a step drill's, shown until the next press
    m_display.setText(DisplayLabel::Question, row.question);
    m_display.setText(DisplayLabel::Answer, row.answer);
    m_display.setText(DisplayLabel::Message, row.recitation);
    m_state.stepPhase = StepPhase::NextShowsQuestion;
}

bool Sequencer::runsTimedDrill() const
{
    return m_state.stepPhase == StepPhase::TimedOrNothing && m_state.timedPhase != TimedPhase::Idle;
}

void Sequencer::holdTimedDrill()
{
    if (!runsTimedDrill() || m_held)
        return;
    m_timer.stop();
    m_held = true;
}

void Sequencer::resumeTimedDrill()
{
    if (!m_held)
        return;
    m_held = false;
    m_timer.start();
}

void Sequencer::buildList()
{
    m_state.questionCount = m_builder.build(m_choices.tableChoices());
    m_state.currentRow = 1;
}

void Sequencer::showFirstQuestion()
{
    showQuestionOfCurrentRow(m_state.stepPhase == StepPhase::TimedOrNothing ? Drill::Timed : Drill::Step);
    if (m_state.stepPhase == StepPhase::TimedOrNothing)
        m_timer.start();
    m_state.timedPhase = TimedPhase::QuestionShown;
}

void Sequencer::answerStep(Drill drill)
{
    const QuestionRow& row = currentRow();
    m_display.setShownFor(drill == Drill::Timed ? m_timerInterval : 0);
    m_display.setText(DisplayLabel::Answer, row.answer);
    m_display.setText(DisplayLabel::Message, row.recitation);
    m_state.currentRow = checkedAdd(m_state.currentRow, 1);
}

bool Sequencer::nextQuestionStep(Drill drill)
{
    showQuestionOfCurrentRow(drill);
    if (m_state.currentRow <= m_state.questionCount)
        return false;

    // The row after the last question is always empty, so the question label is
    // empty now too.
    m_state.timedPhase = TimedPhase::Idle;
    m_state.stepPhase = StepPhase::TimedOrNothing;
    m_state.selection = Selection::Unchanged;
    if (drill == Drill::Timed)
        m_timer.stop();
    m_stepDrillFinished = drill == Drill::Step;
    m_display.setText(DisplayLabel::Equals, u"");
    m_display.setShownFor(0);
    m_display.setText(DisplayLabel::Message, kFinished);
    return true;
}

void Sequencer::showQuestionOfCurrentRow(Drill drill)
{
    const QuestionRow& row = currentRow();
    m_display.setShownFor(drill == Drill::Timed ? m_timerInterval : 0);
    m_display.setText(DisplayLabel::Answer, u"");
    m_display.setText(DisplayLabel::Question, row.question);
    m_display.setText(DisplayLabel::Message, m_choices.showCue() ? std::u16string_view(row.cue) : u"");
}

void Sequencer::setPauseFromList()
{
    m_state.pauseSeconds = checkedAdd(m_choices.selectedPauseIndex(), 1);
    m_timerInterval = checkedUnsigned(checkedMultiply(m_state.pauseSeconds, 1000));
    m_timer.setInterval(m_timerInterval);
}

const QuestionRow& Sequencer::currentRow() const
{
    return m_builder.workList().row(m_state.currentRow);
}

} // namespace tamireso
