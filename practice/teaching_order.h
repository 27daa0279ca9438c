#pragma once

// The order in which きょうのれんしゅう brings facts the child has never met. Japanese
// schools teach 九九 in the second year in this order: the ５ table first (its products
// step by five, like the minutes on a clock face, and its recitation has a steady
// rhythm), then ２, ３ and ４ (small products that double and add up from what is known),
// then the hard tables ６, ７, ８ and ９, and the １ table last (trivial to work out, but
// its recitation いんいちが　いち is irregular). The ×0 facts are not part of the
// recitation and come after all of it. Within a table the facts come ×1 to ×9, as
// recited.

#include "progress/progress.h"

#include <array>
#include <vector>

namespace tamireso {

inline constexpr std::array<int, 9> kTableTeachingOrder = {5, 2, 3, 4, 6, 7, 8, 9, 1};

// Every fact of the 10 × 10 grid, in teaching order.
const std::vector<Fact>& teachingOrder();

} // namespace tamireso
