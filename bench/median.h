#pragma once

// The figure every bench reports of its runs: the median, which one run slowed by
// another program on the machine cannot move.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tamireso::bench {

// Of an even number of runs, the mean of the middle two; of none, 0, so that a bench
// whose every run failed prints a figure and its own complaint rather than crash.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace tamireso::bench
