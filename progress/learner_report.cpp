#include "progress/learner_report.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace tamireso {

std::vector<RepeatedMistake> repeatedMistakesOf(std::span<const WrongAnswer> wrong, int most)
{
    std::map<std::tuple<int, int, int>, int> counts; // (multiplicand, multiplier, given) → times
    for (const WrongAnswer& answer : wrong) {
        const Fact& fact = answer.fact;
        if (fact.multiplicand < 0 || fact.multiplicand > 9 || fact.multiplier < 0 || fact.multiplier > 9)
            continue;
        ++counts[{fact.multiplicand, fact.multiplier, answer.given}];
    }
    std::vector<RepeatedMistake> confusions; // wrong numbers given more than once
    for (const auto& [key, times] : counts) {
        if (times >= 2)
            confusions.push_back({{std::get<0>(key), std::get<1>(key)}, std::get<2>(key), times});
    }
    std::ranges::stable_sort(confusions, std::ranges::greater{}, &RepeatedMistake::times);
    if (std::cmp_greater(confusions.size(), std::max(most, 0)))
        confusions.resize(static_cast<std::size_t>(std::max(most, 0)));
    return confusions;
}

} // namespace tamireso
