#include "drill/sequencer.h"

#include "drill/checked.h"

namespace tamireso {

Sequencer::Sequencer(DrillState& state, QuestionListBuilder& builder, const DrillChoices& choices,
                     DrillDisplay& display, DrillTimer& timer)
    : m_state(state), m_builder(builder), m_choices(choices), m_display(display), m_timer(timer)
{}

void Sequencer::Button1Click()
{
    m_state.auto_ = kTimedOrNothing;
    m_display.setText(DisplayLabel::Label2, kEqualsSign);
    m_builder.sakumon(m_choices.tableChoices(), m_state);
    m_timer.stop();
    setPauseFromList();
    hyoji();
}

void Sequencer::Button3Click()
{
    if (m_state.auto_ == kTimedOrNothing || m_state.henko == kChanged) {
        m_state.auto_ = kStepSettingUp;
        m_display.setText(DisplayLabel::Label2, kEqualsSign);
        m_builder.sakumon(m_choices.tableChoices(), m_state);
        setPauseFromList();
        m_timer.stop();
        hyoji(); // auto_ is not -1, so the timer stays stopped
        m_state.auto_ = kStepNextIsAnswer;
        m_state.henko = kUnchanged;
    } else if (m_state.auto_ == kStepNextIsQuestion) {
        if (!nextQuestionStep(Drill::Step))
            m_state.auto_ = kStepNextIsAnswer;
    } else if (m_state.auto_ == kStepNextIsAnswer) {
        answerStep();
        m_state.auto_ = kStepNextIsQuestion;
        m_state.henko = kUnchanged;
    }
}

// Each tick does exactly one thing: in phase -1 it shows the next question and
// leaves phase -2 for the next tick (through -3, so that this tick does not also show
// the answer); in phase -2 it shows the answer; in phase 0 nothing.
void Sequencer::Timer1Timer()
{
    if (m_state.start == kAnswerShown) {
        if (nextQuestionStep(Drill::Timed))
            return;
        m_state.start = kQuestionShownThisTick;
    }
    if (m_state.start == kQuestionShown) {
        answerStep();
        m_state.start = kAnswerShown;
        m_state.henko = kUnchanged;
    }
    if (m_state.start == kQuestionShownThisTick)
        m_state.start = kQuestionShown;
}

void Sequencer::hyoji()
{
    showQuestionOfCurrentRow();
    if (m_state.auto_ == kTimedOrNothing)
        m_timer.start();
    m_state.start = kQuestionShown;
}

void Sequencer::answerStep()
{
    const QuestionRow& row = currentRow();
    m_display.setText(DisplayLabel::Label3, row.answer);
    m_display.setText(DisplayLabel::Label4, row.recitation);
    m_state.mondaisu = checkedAdd(m_state.mondaisu, 1);
}

bool Sequencer::nextQuestionStep(Drill drill)
{
    showQuestionOfCurrentRow();
    if (m_state.mondaisu <= m_state.mondaimax)
        return false;

    // Row mondaimax + 1 is always empty, so the question label is empty now too.
    m_state.start = kIdle;
    m_state.auto_ = kTimedOrNothing;
    m_state.henko = kUnchanged;
    if (drill == Drill::Timed)
        m_timer.stop();
    m_display.setText(DisplayLabel::Label2, u"");
    m_display.setText(DisplayLabel::Label4, kFinished);
    return true;
}

void Sequencer::showQuestionOfCurrentRow()
{
    const QuestionRow& row = currentRow();
    m_display.setText(DisplayLabel::Label3, u"");
    m_display.setText(DisplayLabel::Label1, row.question);
    m_display.setText(DisplayLabel::Label4, m_choices.showCue() ? std::u16string_view(row.cue) : u"");
}

void Sequencer::setPauseFromList()
{
    m_state.jikan = checkedAdd(m_choices.selectedPauseIndex(), 1);
    m_timer.setInterval(checkedUnsigned(checkedMultiply(m_state.jikan, 1000)));
}

const QuestionRow& Sequencer::currentRow() const
{
    return m_builder.mondaiwork().row(m_state.mondaisu);
}

} // namespace tamireso
