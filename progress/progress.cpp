#include "progress/progress.h"

#include <algorithm>
#include <utility>

namespace tamireso {

std::int64_t medianOf(std::vector<std::int64_t> values)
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

void ProgressTally::add(const RecordedAnswer& answer)
{
    if (!isInTable(answer.fact))
        return;
    const auto a = static_cast<std::size_t>(answer.fact.multiplicand);
    const auto b = static_cast<std::size_t>(answer.fact.multiplier);
    Tally& fact = m_facts.at(a).at(b);
    fact.times.push_back(answer.milliseconds);
    fact.right += answer.correct ? 1 : 0;
    // The latest answers, newest last: enough to decide the colour.
    if (fact.recent.size() == kRecentAnswers)
        fact.recent.erase(fact.recent.begin());
    fact.recent.push_back({answer.correct, answer.milliseconds});
    const bool good = isRightAndQuick(answer.correct, answer.milliseconds);
    if (!good)
        fact.lastSlipQuiz = std::max(fact.lastSlipQuiz, answer.quiz);

    if (answer.quiz < 0)
        return;
    const auto quiz = static_cast<std::size_t>(answer.quiz);
    if (quiz >= m_quizzes.size())
        m_quizzes.resize(quiz + 1);
    TableInQuiz& table = m_quizzes.at(quiz).at(a);
    table.askedMultipliers |= 1U << b;
    table.allRightAndQuick = table.allRightAndQuick && good;
}

FactStanding standingOf(std::span<const RecentAnswer> recent, bool knownByTable)
{
    if (recent.empty())
        return FactStanding::NotAsked;
    if (!recent.back().correct)
        return FactStanding::Missed;
    const bool lastOnesRightAndQuick =
        std::cmp_equal(recent.size(), kRecentAnswers) && std::ranges::all_of(recent, [](const RecentAnswer& answer) {
            return isRightAndQuick(answer.correct, answer.milliseconds);
        });
    if (lastOnesRightAndQuick || knownByTable)
        return FactStanding::Known;
    return recent.back().milliseconds <= kSureMilliseconds ? FactStanding::Fluent : FactStanding::Slow;
}

Progress ProgressTally::progress() const
{
    // The latest test in which each table was passed, -1 for none.
    constexpr unsigned kOneToNine = 0b11'1111'1110U;
    std::array<int, 10> lastPassed{};
    lastPassed.fill(-1);
    for (std::size_t quiz = 0; quiz < m_quizzes.size(); ++quiz) {
        for (std::size_t n = 0; n < 10; ++n) {
            const TableInQuiz& table = m_quizzes.at(quiz).at(n);
            if ((table.askedMultipliers & kOneToNine) == kOneToNine && table.allRightAndQuick)
                lastPassed.at(n) = static_cast<int>(quiz);
        }
    }
    Progress progress;
    for (std::size_t a = 0; a < 10; ++a) {
        for (std::size_t b = 0; b < 10; ++b) {
            const Tally& fact = m_facts.at(a).at(b);
            FactFigures& figures = progress.facts.at(a).at(b);
            figures.asked = static_cast<int>(fact.times.size());
            figures.right = fact.right;
            figures.medianMilliseconds = medianOf(fact.times);
            // A test that passed the table had no slip in it, so a slip in that test
            // or later is later than the pass.
            const bool knownByTable = b >= 1 && lastPassed.at(a) >= 0 && fact.lastSlipQuiz < lastPassed.at(a);
            figures.standing = standingOf(fact.recent, knownByTable);
        }
        progress.tablePassed.at(a) = true;
        for (std::size_t b = 1; b < 10; ++b)
            progress.tablePassed.at(a) =
                progress.tablePassed.at(a) && progress.facts.at(a).at(b).standing == FactStanding::Known;
    }
    return progress;
}

Progress summarise(std::span<const RecordedAnswer> answers)
{
    ProgressTally tally;
    for (const RecordedAnswer& answer : answers)
        tally.add(answer);
    return tally.progress();
}

} // namespace tamireso
