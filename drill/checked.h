#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace tamireso {

// Raised when a row index or a counter of the drill leaves its range. No reachable
// state of the drill does this; the window reports it and stays usable.
class DrillCheckFailed : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Work-list rows are numbered 1 to rows (WorkList::kRows).
inline int checkedRowIndex(int row, int rows)
{
    if (row < 1 || row > rows)
        throw DrillCheckFailed("work-list row " + std::to_string(row) + " is outside 1 to " + std::to_string(rows));
    return row;
}

// 32-bit operands always fit their sum and product in 64 bits, so the exact result
// is computed there and must come back into 32 bits.
inline std::int32_t checkedNarrow(std::int64_t exact, const char* op, std::int32_t a, std::int32_t b)
{
    if (exact < std::numeric_limits<std::int32_t>::min() || exact > std::numeric_limits<std::int32_t>::max())
        throw DrillCheckFailed("integer overflow in " + std::to_string(a) + op + std::to_string(b));
    return static_cast<std::int32_t>(exact);
}

inline std::int32_t checkedAdd(std::int32_t a, std::int32_t b)
{
    return checkedNarrow(std::int64_t{a} + b, " + ", a, b);
}

inline std::int32_t checkedMultiply(std::int32_t a, std::int32_t b)
{
    return checkedNarrow(std::int64_t{a} * b, " * ", a, b);
}

// The timer's interval is unsigned: a negative count of milliseconds must not wrap
// into a pause of seven weeks.
inline std::uint32_t checkedUnsigned(std::int32_t value)
{
    if (value < 0)
        throw DrillCheckFailed("negative interval " + std::to_string(value) + " ms");
    return static_cast<std::uint32_t>(value);
}

} // namespace tamireso
