#pragma once

// Fakes for driving the drill core without a window: a display that remembers its
// four labels, a timer whose time the test advances, and a window's choices whose
// table boxes fire their change handler as the real check boxes do. No voice: the
// drill's tests build without it, and the voice's own tests put it in between.

#include "support/filled_table.h"
#include "drill/question_list.h"
#include "drill/selection_rules.h"
#include "drill/sequencer.h"
#include "drill/table_choices.h"
#include "drill/clock.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tamireso::testing {

class FakeDisplay : public DrillDisplay {
public:
    void setText(DisplayLabel label, std::u16string_view text) override
    {
        texts[static_cast<int>(label) - 1] = QString::fromStdU16String(std::u16string(text));
    }
    // The text of Label1 … Label4.
    const QString& text(int label) const { return texts[label - 1]; }

    std::array<QString, 4> texts;
};

// Ticks come at start + k × interval while started, never with an interval of 0.
class FakeTimer : public DrillTimer {
public:
    void setInterval(std::uint32_t milliseconds) override { m_interval = milliseconds; }
    void start() override
    {
        m_started = true;
        m_runningInterval = m_interval;
        m_nextTick = m_now + m_runningInterval;
    }
    void stop() override { m_started = false; }

    bool ticking() const { return m_started && m_runningInterval > 0; }
    std::int64_t now() const { return m_now; }
    std::int64_t nextTick() const { return m_nextTick; }
    std::uint32_t runningInterval() const { return m_runningInterval; }

    // Moves the clock forward, delivering every tick that falls due on the way.
    void advanceBy(std::int64_t milliseconds)
    {
        const std::int64_t until = m_now + milliseconds;
        while (ticking() && m_nextTick <= until) {
            m_now = m_nextTick;
            m_nextTick += m_runningInterval;
            onTick();
        }
        m_now = until;
    }

    std::function<void()> onTick = [] {};

private:
    std::int64_t m_now = 0;
    std::int64_t m_nextTick = 0;
    std::uint32_t m_interval = 0;
    std::uint32_t m_runningInterval = 0;
    bool m_started = false;
};

// The window's choices, read through the same mapping as the window's.
class FakeChoices : public DrillChoices, public TableBoxes {
public:
    FakeChoices() { box(TableBox::AllTables) = true; }

    TableChoices tableChoices() const override { return readTableChoices(*this, order); }
    bool showCue() const override { return isChecked(TableBox::ShowCue); }
    int selectedPauseIndex() const override { return pauseIndex; }

    bool isChecked(TableBox which) const override { return m_boxes.at(static_cast<std::size_t>(which)); }
    void uncheck(TableBox which) override { setChecked(which, false); }

    // Sets a box without its change rule, as an option box (the cue, ×0) has none.
    bool& box(TableBox which) { return m_boxes.at(static_cast<std::size_t>(which)); }

    // Like a check box: the change handler runs only on a real change, after the box
    // has its new state.
    void setChecked(TableBox which, bool checked)
    {
        if (isChecked(which) == checked)
            return;
        box(which) = checked;
        changed(which);
    }
    void click(TableBox which) { setChecked(which, !isChecked(which)); }

    OrderButton order = OrderButton::Ascending;
    int pauseIndex = 0;
    // The window's handler; alone, the boxes follow their rule.
    std::function<void(TableBox)> changed = [this](TableBox which) { uncheckContradictingBoxes(which, *this); };

private:
    std::array<bool, 14> m_boxes{}; // by box number; [0] unused
};

// The drill's clock as the voice reads it.
class TimerClock : public Clock {
public:
    explicit TimerClock(const FakeTimer& timer) : m_timer(timer) {}
    double nowMs() const override { return static_cast<double>(m_timer.now()); }

private:
    const FakeTimer& m_timer;
};

// A generator whose draws a test decides or seeds.
class ScriptedRandom : public RandomSource {
public:
    void reseedFromClock() override { ++reseeds; }
    int uniformBelow(int n) override
    {
        draws.push_back(n);
        if (script)
            return script(n);
        return std::uniform_int_distribution<int>(0, n - 1)(engine);
    }

    std::function<int(int)> script;
    std::mt19937 engine{1};
    int reseeds = 0;
    std::vector<int> draws; // the n of every draw
};

// Hands the sequencer's texts on: to the display, or to what a test puts between
// them, as the window puts the voice.
class RelayDisplay : public DrillDisplay {
public:
    explicit RelayDisplay(DrillDisplay& to) : to(&to) {}
    void setText(DisplayLabel label, std::u16string_view text) override { to->setText(label, text); }
    void setShownFor(std::uint32_t milliseconds) override { to->setShownFor(milliseconds); }

    DrillDisplay* to;
};

// The drill core as the window holds it, in the state the window's creation leaves.
struct DrillRig {
    DrillRig()
    {
        fillRecitationTable(table);
        sequencer.startUp();
        timer.onTick = [this] { sequencer.tick(); };
        choices.changed = [this](TableBox which) { sequencer.tableBoxChanged(which, choices); };
    }
    DrillRig(const DrillRig&) = delete;
    DrillRig& operator=(const DrillRig&) = delete;

    const QuestionRow& row(int index) const { return builder.workList().row(index); }

    DrillState state;
    RecitationTable table;
    ScriptedRandom random;
    QuestionListBuilder builder{table, random};
    FakeChoices choices;
    FakeDisplay display;
    FakeTimer timer;
    TimerClock clock{timer};
    RelayDisplay relay{display};
    Sequencer sequencer{state, builder, choices, relay, timer};
};

} // namespace tamireso::testing
