#include "record/progress_history.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tamireso {

namespace {

// The same rule as the grid's green (FactStanding::Known): each of the last three
// answers right within 3 s. Three seconds is the record's one line between recalled and
// worked out, also the limit for passing a table; a chart that drew the line elsewhere
// would show a child fluent on days the grid showed the fact yellow.
bool rightAndQuick(const RecordedAnswer& answer)
{
    return answer.correct && answer.milliseconds <= kQuickMilliseconds;
}

std::int64_t median(std::vector<std::int64_t>& values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    const std::int64_t lower = *std::max_element(values.begin(), middle);
    return lower + (*middle - lower) / 2;
}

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
            streak.rightAndQuick = rightAndQuick(answer) ? streak.rightAndQuick + 1 : 0;
            fluent += (streak.fluent() ? 1 : 0) - (wasFluent ? 1 : 0);
        }
        figures.medianMilliseconds = median(times);
        figures.fluentFacts = fluent;
        history.push_back(figures);
    }
    return history;
}

} // namespace tamireso
