#pragma once

#include "drill/recitation_table.h"
#include "drill/table_choices.h"

#include <array>
#include <random>

namespace tamireso {

// The drill's questions in the order they are asked, rows 1 to 101. The largest drill
// has 100 rows, so the row after the last question always exists and is always empty.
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
    QuestionListBuilder(const RecitationTable& table, RandomSource& random);

    // Rebuilds the whole work list from the choices; returns the number of questions,
    // which fill rows 1 to that number.
    [[nodiscard]] int build(const TableChoices& choices);

    const WorkList& workList() const { return m_workList; }

private:
    void appendTable(int a, int lowestMultiplier, bool ascending, int& n);
    void shuffle(int questionCount);

    const RecitationTable& m_table;
    RandomSource& m_random;
    WorkList m_workList;
    QuestionRow m_swapRow;
};

} // namespace tamireso
