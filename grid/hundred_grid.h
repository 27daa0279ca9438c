#pragma once

// "ひゃくます", the 百ます計算 grid: the digits 0 to 9 across the top and down the side,
// each in a fresh random order, and the child writes every cell's product as fast as
// they can. In the code it is the "hundred grid"; a cell is (row, column), row 0 at
// the top, column 0 at the left; its fact is the side's digit × the top's digit.
//
// A GridRun is one child filling one grid. The window hands it the keys: a digit
// fills the current cell (two at most), Enter, Tab and → go on along the row and then
// to the next row's start, ← goes back the same way, ↑ and ↓ move in the column, and
// Backspace clears the cell. The time runs from the first key and stops when the
// child moves on from a cell while all hundred are filled: that move is the last one.
// Each cell keeps the time it was the current cell, so that it can be kept as an
// answer like a question of the テスト.

#include "drill/question_list.h"
#include "quiz/answer.h"
#include "quiz/quiz.h"
#include "quiz/quiz_set.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tamireso {

inline constexpr int kGridSide = 10;

class HundredGrid {
public:
    // Each of the two orders must hold 0 to 9 once; otherwise DrillCheckFailed.
    HundredGrid(const std::array<int, kGridSide>& across, const std::array<int, kGridSide>& down);
    // A fresh random order across and down.
    static HundredGrid deal(RandomSource& random);

    int across(int column) const; // the digit above the column
    int down(int row) const;      // the digit beside the row
    Fact fact(int row, int column) const { return {down(row), across(column)}; }
    int product(int row, int column) const { return fact(row, column).product(); }

    bool operator==(const HundredGrid&) const = default;

private:
    std::array<int, kGridSide> m_across;
    std::array<int, kGridSide> m_down;
};

struct GridCell {
    int row = 0;
    int column = 0;

    bool operator==(const GridCell&) const = default;
};

// A cell whose number is not its product, with the right one.
struct GridMistake {
    GridCell cell;
    std::optional<int> given; // none: left empty (the grid was stopped)
    int right = 0;

    bool operator==(const GridMistake&) const = default;
};

class GridRun {
public:
    GridRun(HundredGrid grid, const Clock& clock);

    const HundredGrid& grid() const { return m_grid; }
    GridCell current() const { return m_current; }
    std::optional<int> value(GridCell cell) const;
    bool started() const { return m_startedAt.has_value(); }
    bool finished() const { return m_finishedAt.has_value(); }
    int filledCount() const;

    // The keys. Once finished they do nothing.
    void typeDigit(int digit); // a third digit is not taken
    void backspace();
    void next();     // Enter, Tab, →
    void previous(); // ←
    void up();
    void down();

    // From the first key to the last move; while running, to now; 0 before the first key.
    std::int64_t elapsedMs() const;
    // The cells that are wrong, row by row.
    std::vector<GridMistake> mistakes() const;
    // Every filled cell as an answer, row by row, with the time it was current.
    std::vector<GivenAnswer> answers() const;

private:
    // Whole milliseconds, as the record keeps an answer's time.
    std::int64_t nowMs() const { return static_cast<std::int64_t>(m_clock.nowMs()); }
    std::size_t index(GridCell cell) const;
    void moveTo(GridCell cell);
    void keyPressed();

    HundredGrid m_grid;
    const Clock& m_clock;
    GridCell m_current;
    std::array<std::optional<int>, kGridSide * kGridSide> m_values;
    std::array<int, kGridSide * kGridSide> m_digits{}; // typed into each cell, so "05" takes no third
    std::array<std::int64_t, kGridSide * kGridSide> m_cellMs{};
    std::optional<std::int64_t> m_startedAt;
    std::optional<std::int64_t> m_finishedAt;
    std::int64_t m_currentSince = 0;
};

// One finished grid of the past, as the record keeps it.
struct PastGridTime {
    std::int64_t milliseconds = 0;
    int mistakes = 0;

    bool operator==(const PastGridTime&) const = default;
};

struct GridTimes {
    // The fastest grid without a mistake: a grid of guesses is quick, not good.
    std::optional<std::int64_t> best;
    std::vector<PastGridTime> lastTen; // the newest first
};

// past: the learner's finished grids, oldest first.
GridTimes summarizeGridTimes(const std::vector<PastGridTime>& past);

} // namespace tamireso
