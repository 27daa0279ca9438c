#pragma once

#include "drill/drill_state.h"
#include "drill/recitation_table.h"

#include <array>
#include <random>

namespace tamireso {

// The window's choices as they stand when a list is built.
struct TableChoices {
    std::array<bool, 10> singleTable{}; // [1] … [9]: CheckBox1 … CheckBox9; [0] is unused
    bool allTables = false;             // CheckBox13, tables 1 to 9
    bool allTablesWithZero = false;     // CheckBox10, tables 0 to 9
    bool multiplierZero = false;        // CheckBox12
    bool ascending = true;              // RadioButton1; otherwise the multipliers descend
    bool random = false;                // RadioButton3
};

// mondaiwork: rows 1 to 101. The largest drill has 100 rows, so the row after the
// last question always exists and is always empty.
class WorkList {
public:
    static constexpr int kRows = 101;

    // Row 1 to 101; any other index raises DrillCheckFailed.
    QuestionRow& row(int index);
    const QuestionRow& row(int index) const;

private:
    std::array<QuestionRow, kRows> m_rows;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseedFromClock() = 0;
    // A uniformly distributed integer in 0 … n − 1, for n ≥ 1.
    virtual int uniformBelow(int n) = 0;
};

class ClockSeededRandom final : public RandomSource {
public:
    void reseedFromClock() override;
    int uniformBelow(int n) override;

private:
    std::mt19937 m_engine;
};

class QuestionListBuilder {
public:
    QuestionListBuilder(const RecitationTable& mondaibase, RandomSource& random);

    // Rebuilds the whole work list from the choices; sets mondaimax and mondaisu = 1.
    void sakumon(const TableChoices& choices, DrillState& state);

    const WorkList& mondaiwork() const { return m_mondaiwork; }

private:
    void appendTable(int a, int lowestMultiplier, bool ascending, int& n);
    void shuffle(int mondaimax);

    const RecitationTable& m_mondaibase;
    RandomSource& m_random;
    WorkList m_mondaiwork;
    QuestionRow m_mondaiswap;
};

} // namespace tamireso
