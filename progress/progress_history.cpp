#include "progress/progress_history.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tamireso {

namespace {

// A fact's latest answers as a count of right-and-quick ones in a row, newest last: the
// fact is fluent once that run reaches kRecentAnswers, and a slow or wrong answer ends it.
struct Streak {
    int rightAndQuick = 0;
    bool fluent() const { return rightAndQuick >= kRecentAnswers; }
};

} // namespace

std::vector<DayFigures> progressHistory(std::span<const DatedAnswer> answers)
{
    std::vector<const DatedAnswer*> ordered;
    ordered.reserve(answers.size());
    for (const DatedAnswer& dated : answers)
        if (isInTable(dated.answer.fact))
            ordered.push_back(&dated);
    // Nearly always in order already; a stable sort keeps the order within a day.
    if (!std::ranges::is_sorted(ordered, {}, &DatedAnswer::day))
        std::ranges::stable_sort(ordered, {}, [](const DatedAnswer* dated) { return dated->day; });

    std::vector<DayFigures> history;
    std::array<Streak, 100> streaks{};
    int fluent = 0;
    std::vector<std::int64_t> times;
    for (auto it = ordered.begin(); it != ordered.end();) {
        DayFigures figures{(*it)->day};
        times.clear();
        for (; it != ordered.end() && (*it)->day == figures.day; ++it) {
            const RecordedAnswer& answer = (*it)->answer;
            ++figures.answers;
            figures.right += answer.correct ? 1 : 0;
            times.push_back(answer.milliseconds);
            const auto fact = static_cast<std::size_t>(answer.fact.multiplicand) * 10 +
                              static_cast<std::size_t>(answer.fact.multiplier);
            Streak& streak = streaks.at(fact);
            const bool wasFluent = streak.fluent();
            // The grid's own rule for green, so that the chart never shows a child
            // fluent on a day the grid showed the fact yellow.
            streak.rightAndQuick = isRightAndQuick(answer.correct, answer.milliseconds) ? streak.rightAndQuick + 1 : 0;
            fluent += (streak.fluent() ? 1 : 0) - (wasFluent ? 1 : 0);
        }
        figures.medianMilliseconds = medianOf(times);
        figures.fluentFacts = fluent;
        history.push_back(figures);
    }
    return history;
}

std::vector<GridTime> bestGridTimes(std::span<const GridTime> grids)
{
    std::vector<GridTime> best(grids.begin(), grids.end());
    // By day, then quickest first; a clock set back may put a day before one seen.
    std::ranges::sort(best, [](const GridTime& a, const GridTime& b) {
        return a.day != b.day ? a.day < b.day : a.milliseconds < b.milliseconds;
    });
    best.erase(
        std::unique(best.begin(), best.end(), [](const GridTime& a, const GridTime& b) { return a.day == b.day; }),
        best.end());
    return best;
}

} // namespace tamireso
