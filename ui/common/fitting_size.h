#pragma once

#include <algorithm>
#include <functional>

namespace tamireso {

// The largest type size below `designSize` at which a text fits, as `fits` measures it,
// for a label whose text would not fit at its design size; 1 where none does. A text's
// measure grows about in proportion to its size, so the search starts from `estimate`
// (the design size scaled by room over measure) and corrects it by single pixels: a
// fit measures only a few sizes, which the drill's display does at every step.
inline int fittingSize(int designSize, int estimate, const std::function<bool(int)>& fits)
{
    int size = std::clamp(estimate, 1, std::max(1, designSize - 1));
    if (fits(size)) {
        while (size + 1 < designSize && fits(size + 1))
            ++size;
        return size;
    }
    while (size > 1 && !fits(size - 1))
        --size;
    return std::max(1, size - 1);
}

} // namespace tamireso
