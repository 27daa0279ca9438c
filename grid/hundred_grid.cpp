/*
 * Deals a ten by ten grid of products and runs one child's filling of it. The first key starts the
 * clock; after that, keys change the current cell's value or move on, and each move books the time
 * since the previous one to the cell being left. Cells lie in flat arrays of a hundred, addressed
 * through one checked index. Once a move on finds every cell filled, the keys have no more effect
 * and the elapsed time stands still.
 */
#include "grid/hundred_grid.h"

#include "drill/checked.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace tamireso {

namespace {

constexpr int kCells = kGridSide * kGridSide;

void checkDigitOrder(const std::array<int, kGridSide>& order, const char* side)
{
    // Ten sorted values equal their own places exactly when each of 0 to 9 occurs once; a second
    // 0, for example, lands in place 1 and is refused.
    std::array<int, kGridSide> sorted = order;
    std::ranges::sort(sorted);
    for (int i = 0; i < kGridSide; ++i) {
        if (sorted[static_cast<std::size_t>(i)] != i)
            throw DrillCheckFailed(std::string("the grid's digits ") + side + " are not 0 to 9 once each");
    }
}

std::array<int, kGridSide> shuffledDigits(RandomSource& random)
{
    std::array<int, kGridSide> digits{};
    std::iota(digits.begin(), digits.end(), 0);
    // Settles the places from the last down, each by a swap with a place from 0 to i; i itself is
    // included, so a digit may stay where it is.
    for (int i = kGridSide - 1; i > 0; --i)
        std::swap(digits[static_cast<std::size_t>(i)], digits[static_cast<std::size_t>(random.uniformBelow(i + 1))]);
    return digits;
}

void checkPlace(int place, const char* what)
{
    if (place < 0 || place >= kGridSide)
        throw DrillCheckFailed(std::string("grid ") + what + " " + std::to_string(place) + " is outside 0 to 9");
}

} // namespace

HundredGrid::HundredGrid(const std::array<int, kGridSide>& across, const std::array<int, kGridSide>& down)
    : m_across(across), m_down(down)
{
    checkDigitOrder(across, "across");
    checkDigitOrder(down, "down");
}

HundredGrid HundredGrid::deal(RandomSource& random)
{
    random.reseedFromClock();
    // Drawn in its own statement, so that across always takes its random numbers before down does.
    const std::array<int, kGridSide> across = shuffledDigits(random);
    return HundredGrid(across, shuffledDigits(random));
}

int HundredGrid::across(int column) const
{
    checkPlace(column, "column");
    return m_across[static_cast<std::size_t>(column)];
}

int HundredGrid::down(int row) const
{
    checkPlace(row, "row");
    return m_down[static_cast<std::size_t>(row)];
}

GridRun::GridRun(HundredGrid grid, const Clock& clock) : m_grid(grid), m_clock(clock)
{}

std::size_t GridRun::index(GridCell cell) const
{
    checkPlace(cell.row, "row");
    checkPlace(cell.column, "column");
    // Row by row: row 3, column 4 is place 34.
    return static_cast<std::size_t>(cell.row) * kGridSide + static_cast<std::size_t>(cell.column);
}

std::optional<int> GridRun::value(GridCell cell) const
{
    return m_values[index(cell)];
}

int GridRun::filledCount() const
{
    return static_cast<int>(std::ranges::count_if(m_values, [](const std::optional<int>& v) { return v.has_value(); }));
}

void GridRun::keyPressed()
{
    // The first cell's time starts with the first key too, not when the grid appears.
    if (!m_startedAt) {
        m_startedAt = nowMs();
        m_currentSince = *m_startedAt;
    }
}

void GridRun::moveTo(GridCell cell)
{
    const std::int64_t now = nowMs();
    // Added, not assigned, because a cell can be visited again; it must come before m_current
    // changes, or the time would go to the new cell.
    m_cellMs[index(m_current)] += now - m_currentSince;
    m_currentSince = now;
    m_current = cell;
}

void GridRun::typeDigit(int digit)
{
    if (digit < 0 || digit > 9)
        throw DrillCheckFailed("a grid key that is no digit: " + std::to_string(digit));
    if (finished())
        return;
    keyPressed();
    std::optional<int>& value = m_values[index(m_current)];
    int& digits = m_digits[index(m_current)];
    if (digits >= 2)
        return;
    // An empty cell counts as 0: 5 then 6 gives 5, then 56.
    value = value.value_or(0) * 10 + digit;
    ++digits;
}

void GridRun::backspace()
{
    if (finished())
        return;
    keyPressed();
    m_values[index(m_current)].reset();
    m_digits[index(m_current)] = 0;
}

void GridRun::next()
{
    if (finished())
        return;
    keyPressed();
    // Filling the last empty cell does not end the run by itself, so the child can still correct
    // it; the next move on, from whichever cell, does.
    if (filledCount() == kCells) {
        moveTo(m_current); // the last cell's time ends here
        m_finishedAt = nowMs();
        return;
    }
    const std::size_t at = index(m_current);
    if (at + 1 < static_cast<std::size_t>(kCells)) {
        // From column 9, (9 + 1) / 10 carries one row down and the remainder gives column 0.
        moveTo({m_current.row + (m_current.column + 1) / kGridSide, (m_current.column + 1) % kGridSide});
        return;
    }
    // From the last cell on to the first one still empty: there is one, or the grid
    // would have ended.
    const auto empty = std::ranges::find_if(m_values, [](const std::optional<int>& v) { return !v; });
    const int first = static_cast<int>(empty - m_values.begin());
    moveTo({first / kGridSide, first % kGridSide});
}

void GridRun::previous()
{
    if (finished())
        return;
    // Starts the clock even at the first cell, where there is nowhere to go back to.
    keyPressed();
    if (m_current.column > 0)
        moveTo({m_current.row, m_current.column - 1});
    else if (m_current.row > 0)
        moveTo({m_current.row - 1, kGridSide - 1});
}

void GridRun::up()
{
    if (finished())
        return;
    keyPressed();
    if (m_current.row > 0)
        moveTo({m_current.row - 1, m_current.column});
}

void GridRun::down()
{
    if (finished())
        return;
    keyPressed();
    if (m_current.row + 1 < kGridSide)
        moveTo({m_current.row + 1, m_current.column});
}

std::int64_t GridRun::elapsedMs() const
{
    if (!m_startedAt)
        return 0;
    return m_finishedAt.value_or(nowMs()) - *m_startedAt;
}

std::vector<GridMistake> GridRun::mistakes() const
{
    std::vector<GridMistake> mistakes;
    for (int row = 0; row < kGridSide; ++row) {
        for (int column = 0; column < kGridSide; ++column) {
            const GridCell cell{row, column};
            const int right = m_grid.product(row, column);
            // An empty value equals no number, so an unfilled cell counts as a mistake, even where
            // the product is 0.
            if (value(cell) != right)
                mistakes.push_back({cell, value(cell), right});
        }
    }
    return mistakes;
}

std::vector<GivenAnswer> GridRun::answers() const
{
    std::vector<GivenAnswer> answers;
    for (int row = 0; row < kGridSide; ++row) {
        for (int column = 0; column < kGridSide; ++column) {
            const GridCell cell{row, column};
            if (!value(cell))
                continue;
            const Fact fact = m_grid.fact(row, column);
            answers.push_back({fact, *value(cell), *value(cell) == fact.product(), m_cellMs[index(cell)]});
        }
    }
    return answers;
}

GridTimes summarizeGridTimes(const std::vector<PastGridTime>& past)
{
    GridTimes times;
    for (const PastGridTime& grid : past) {
        if (grid.mistakes == 0 && (!times.best || grid.milliseconds < *times.best))
            times.best = grid.milliseconds;
    }
    const std::size_t shown = std::min<std::size_t>(past.size(), 10);
    // Walks back from the newest: of 12 grids it takes the 12th down to the 3rd, and with fewer
    // than ten it takes them all.
    times.lastTen.assign(past.rbegin(), past.rbegin() + static_cast<std::ptrdiff_t>(shown));
    return times;
}

} // namespace tamireso
