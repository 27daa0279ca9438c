#pragma once

#include "drill/drill_state.h"
#include "drill/question_list.h"

#include <cstdint>
#include <string_view>

namespace tamireso {

// The four labels of the display: the question, the equals sign, the answer and the
// message line.
enum class DisplayLabel { Label1 = 1, Label2, Label3, Label4 };

class DrillDisplay {
public:
    virtual ~DrillDisplay() = default;
    virtual void setText(DisplayLabel label, std::u16string_view text) = 0;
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
    virtual bool showCue() const = 0;           // CheckBox11
    virtual int selectedPauseIndex() const = 0; // ListBox1: 0 to 3, or -1 with nothing selected
};

inline constexpr std::u16string_view kEqualsSign = u"＝";
inline constexpr std::u16string_view kFinished = u"おしまいです";

// Runs the timed drill (Button1 and the timer's ticks) and the step drill (Button3)
// over the work list.
class Sequencer {
public:
    Sequencer(DrillState& state, QuestionListBuilder& builder, const DrillChoices& choices, DrillDisplay& display,
              DrillTimer& timer);

    void Button1Click();
    void Button3Click();
    void Timer1Timer();

    // The question step: shows the first question of every drill.
    void hyoji();

private:
    enum class Drill { Timed, Step };

    void answerStep();
    // Shows row mondaisu; returns true when that was past the last question and the
    // drill has finished.
    bool nextQuestionStep(Drill drill);
    void showQuestionOfCurrentRow();
    void setPauseFromList();
    const QuestionRow& currentRow() const;

    DrillState& m_state;
    QuestionListBuilder& m_builder;
    const DrillChoices& m_choices;
    DrillDisplay& m_display;
    DrillTimer& m_timer;
};

} // namespace tamireso
