#include "drill/question_list.h"

#include "drill/checked.h"

#include <chrono>
#include <utility>

namespace tamireso {

QuestionRow& WorkList::row(int index)
{
    return m_rows[checkedRowIndex(index, kRows) - 1];
}

const QuestionRow& WorkList::row(int index) const
{
    return m_rows[checkedRowIndex(index, kRows) - 1];
}

void ClockSeededRandom::reseedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    m_engine.seed(seed);
}

int ClockSeededRandom::uniformBelow(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
}

QuestionListBuilder::QuestionListBuilder(const RecitationTable& table, RandomSource& random)
    : m_table(table), m_random(random)
{}

int QuestionListBuilder::build(const TableChoices& choices)
{
    m_random.reseedFromClock();
    for (int i = 1; i <= WorkList::kRows; ++i)
        m_workList.row(i).clear();

    int n = 1;
    const int bmin = choices.multiplierZero ? 0 : 1;
    if (choices.allTables || choices.allTablesWithZero) {
        // The single-table boxes are not looked at here, even if some are checked.
        const int amin = choices.allTablesWithZero ? 0 : 1;
        for (int a = amin; a <= 9; ++a)
            appendTable(a, bmin, choices.ascending, n);
    } else {
        // The multiplicand always ascends, whatever order the boxes were checked in.
        for (int a = 1; a <= 9; ++a) {
            if (choices.singleTable[a])
                appendTable(a, bmin, choices.ascending, n);
        }
    }

    const int questionCount = n - 1;
    if (choices.random)
        shuffle(questionCount);
    return questionCount;
}

void QuestionListBuilder::appendTable(int a, int lowestMultiplier, bool ascending, int& n)
{
    for (int step = 0; step <= 9 - lowestMultiplier; ++step) {
        const int b = ascending ? lowestMultiplier + step : 9 - step;
        m_workList.row(n) = m_table[a][b];
        n = checkedAdd(n, 1);
    }
}

// Every position is swapped with one drawn from the whole list, not only from the
// positions still to visit, and exactly one number per question is drawn.
void QuestionListBuilder::shuffle(int questionCount)
{
    for (int i = 1; i <= questionCount; ++i) {
        const int r = checkedAdd(m_random.uniformBelow(questionCount), 1);
        for (int column = 1; column <= 4; ++column) {
            m_swapRow.column(column) = m_workList.row(r).column(column);
            m_workList.row(r).column(column) = m_workList.row(i).column(column);
            m_workList.row(i).column(column) = m_swapRow.column(column);
        }
        // The fact moves with its texts.
        std::swap(m_workList.row(r).fact, m_workList.row(i).fact);
    }
}

} // namespace tamireso
