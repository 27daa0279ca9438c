#pragma once

// Fakes for driving the drill core without a window: a display that remembers its
// four labels, a timer whose time the test advances, and a window's choices whose
// table boxes fire the selection rules as the real check boxes do.

#include "drill/question_list.h"
#include "drill/selection_rules.h"
#include "drill/sequencer.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <random>

namespace tamireso::testing {

inline QString qs(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

class FakeDisplay : public DrillDisplay {
public:
    void setText(DisplayLabel label, std::u16string_view text) override
    {
        texts[static_cast<int>(label) - 1] = qs(text);
    }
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

// The window's choices. Boxes are numbered like the check boxes, 1 to 13.
class FakeChoices : public DrillChoices, public TableBoxes {
public:
    explicit FakeChoices(DrillState& state) : m_state(state) { boxes[kAllTablesBox] = true; }

    TableChoices tableChoices() const override
    {
        TableChoices choices;
        for (int table = 1; table <= 9; ++table)
            choices.singleTable[table] = boxes[table];
        choices.allTables = boxes[kAllTablesBox];
        choices.allTablesWithZero = boxes[kAllTablesWithZeroBox];
        choices.multiplierZero = boxes[12];
        choices.ascending = order == 1;
        choices.random = order == 3;
        return choices;
    }
    bool showCue() const override { return boxes[11]; }
    int selectedPauseIndex() const override { return pauseIndex; }

    bool isChecked(int box) const override { return boxes[box]; }
    void uncheck(int box) override { setChecked(box, false); }

    // Like a check box: the change handler runs only on a real change, after the box
    // has its new state. Boxes 11 and 12 have no handler.
    void setChecked(int box, bool checked)
    {
        if (boxes[box] == checked)
            return;
        boxes[box] = checked;
        if (box >= 1 && box <= 9)
            CheckBox1To9Change(box, *this, m_state);
        else if (box == kAllTablesWithZeroBox)
            CheckBox10Change(*this, m_state);
        else if (box == kAllTablesBox)
            CheckBox13Change(*this, m_state);
    }
    void click(int box) { setChecked(box, !boxes[box]); }

    std::array<bool, 14> boxes{}; // [0] unused
    int order = 1;                // the selected radio button, 1 to 3
    int pauseIndex = 0;

private:
    DrillState& m_state;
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

// The drill core as the window holds it, in the state the window's creation leaves.
struct DrillRig {
    DrillRig()
    {
        fillRecitationTable(mondaibase);
        state.start = kIdle;
        state.auto_ = kTimedOrNothing;
        state.henko = kUnchanged;
        display.texts = {QString(), QString(), QString(), QStringLiteral("はじめますか？")};
        timer.onTick = [this] { sequencer.Timer1Timer(); };
    }

    const QuestionRow& row(int index) const { return builder.mondaiwork().row(index); }

    DrillState state;
    RecitationTable mondaibase;
    ScriptedRandom random;
    QuestionListBuilder builder{mondaibase, random};
    FakeChoices choices{state};
    FakeDisplay display;
    FakeTimer timer;
    Sequencer sequencer{state, builder, choices, display, timer};
};

} // namespace tamireso::testing
