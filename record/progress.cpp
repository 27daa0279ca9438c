#include "record/progress.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tamireso {

namespace {

bool onGrid(const RecordedAnswer& answer)
{
    return answer.multiplicand >= 0 && answer.multiplicand <= 9 && answer.multiplier >= 0 && answer.multiplier <= 9;
}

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
    // The mean of the two middle values: the lower one is the largest below the middle.
    const std::int64_t lower = *std::max_element(values.begin(), middle);
    return lower + (*middle - lower) / 2;
}

// One table's answers within one test.
struct TableInQuiz {
    unsigned askedMultipliers = 0; // bit m set once n×m was answered
    bool allRightAndQuick = true;
};

} // namespace

Progress summarise(std::span<const RecordedAnswer> answers)
{
    Progress progress;
    std::array<std::array<std::vector<std::int64_t>, 10>, 10> times;
    // The latest answers of each fact, newest last: enough to decide its colour.
    std::array<std::array<std::vector<const RecordedAnswer*>, 10>, 10> recent;
    std::vector<std::array<TableInQuiz, 10>> quizzes;

    for (const RecordedAnswer& answer : answers) {
        if (!onGrid(answer))
            continue;
        const auto a = static_cast<std::size_t>(answer.multiplicand);
        const auto b = static_cast<std::size_t>(answer.multiplier);
        FactFigures& figures = progress.facts.at(a).at(b);
        ++figures.asked;
        figures.right += answer.correct ? 1 : 0;
        times.at(a).at(b).push_back(answer.milliseconds);
        auto& latest = recent.at(a).at(b);
        if (latest.size() == kRecentAnswers)
            latest.erase(latest.begin());
        latest.push_back(&answer);

        if (answer.quiz < 0)
            continue;
        const auto quiz = static_cast<std::size_t>(answer.quiz);
        if (quiz >= quizzes.size())
            quizzes.resize(quiz + 1);
        TableInQuiz& table = quizzes.at(quiz).at(a);
        table.askedMultipliers |= 1U << b;
        table.allRightAndQuick = table.allRightAndQuick && rightAndQuick(answer);
    }

    for (std::size_t a = 0; a < 10; ++a) {
        for (std::size_t b = 0; b < 10; ++b) {
            FactFigures& figures = progress.facts.at(a).at(b);
            figures.medianMilliseconds = median(times.at(a).at(b));
            const auto& latest = recent.at(a).at(b);
            if (latest.empty())
                figures.standing = FactStanding::NotAsked;
            else if (!latest.back()->correct)
                figures.standing = FactStanding::Missed;
            else if (latest.size() == kRecentAnswers &&
                     std::ranges::all_of(latest, [](const RecordedAnswer* answer) { return rightAndQuick(*answer); }))
                figures.standing = FactStanding::Known;
            else
                figures.standing = FactStanding::Shaky;
        }
    }

    constexpr unsigned kOneToNine = 0b11'1111'1110U;
    for (const auto& quiz : quizzes) {
        for (std::size_t n = 0; n < 10; ++n) {
            const TableInQuiz& table = quiz.at(n);
            if ((table.askedMultipliers & kOneToNine) == kOneToNine && table.allRightAndQuick)
                progress.tablePassed.at(n) = true;
        }
    }
    return progress;
}

std::vector<Fact> weakestFacts(const Progress& progress, int most)
{
    std::vector<Fact> asked;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            if (progress[{a, b}].asked > 0)
                asked.push_back({a, b});
    // Weakest first: wrong last time, then slower, then asked less; the grid's order
    // settles the rest, so the same record always gives the same test.
    const auto weakness = [&progress](const Fact& fact) {
        const FactFigures& figures = progress[fact];
        return std::make_tuple(figures.standing != FactStanding::Missed, -figures.medianMilliseconds, figures.asked,
                               fact.multiplicand, fact.multiplier);
    };
    std::ranges::sort(asked, [&weakness](const Fact& x, const Fact& y) { return weakness(x) < weakness(y); });
    if (std::cmp_less(most, asked.size()))
        asked.resize(static_cast<std::size_t>(std::max(most, 0)));
    return asked;
}

} // namespace tamireso
