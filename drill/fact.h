#pragma once

namespace tamireso {

// One fact of the table, multiplicand × multiplier, each 0 to 9: what the drill shows,
// the test asks and the record keeps. Numbers are read from text only where text comes
// in from outside (a file, the command line), never back from the drill's own display.
struct Fact {
    int multiplicand = 0;
    int multiplier = 0;

    constexpr int product() const { return multiplicand * multiplier; }
    bool operator==(const Fact&) const = default;
};

// Whether both numbers are 0 to 9; everything the program builds is, a record read from
// a file may hold anything.
constexpr bool isInTable(const Fact& fact)
{
    return fact.multiplicand >= 0 && fact.multiplicand <= 9 && fact.multiplier >= 0 && fact.multiplier <= 9;
}

} // namespace tamireso
