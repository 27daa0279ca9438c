#include "practice/teaching_order.h"

namespace tamireso {

const std::vector<Fact>& teachingOrder()
{
    static const std::vector<Fact> order = [] {
        std::vector<Fact> facts;
        for (int table : kTableTeachingOrder)
            for (int multiplier = 1; multiplier <= 9; ++multiplier)
                facts.push_back({table, multiplier});
        for (int table = 1; table <= 9; ++table)
            facts.push_back({table, 0});
        for (int multiplier = 0; multiplier <= 9; ++multiplier)
            facts.push_back({0, multiplier});
        return facts;
    }();
    return order;
}

} // namespace tamireso
