#pragma once

// FSRS, the memory model of Anki's scheduler, version 6 with its default parameters,
// written from its published formulas. A fact's memory is two numbers: its stability
// (the days after which it would be recalled with probability 0.9) and its difficulty
// (1 to 10); each answer, graded Again to Easy, moves both. Time is counted in whole
// days between answers, as FSRS's own implementations count it: answers on the same day
// move the memory by the short-term rule.

#include <array>

namespace tamireso::fsrs {

enum class Grade {
    Again = 1,
    Hard = 2,
    Good = 3,
    Easy = 4,
};

struct MemoryState {
    double stability = 0;  // days
    double difficulty = 0; // 1 to 10
};

// FSRS-6's 21 default weights w0 … w20.
inline constexpr std::array<double, 21> kDefaultWeights = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
};

// The retention the intervals aim at, and the longest interval FSRS gives.
inline constexpr double kDesiredRetention = 0.9;
inline constexpr int kMaximumIntervalDays = 36500;
inline constexpr double kMinimumStability = 0.001;

// The memory after a fact's first answer.
MemoryState firstState(Grade grade);
// The memory after an answer given `elapsedDays` (0 or more) after the one before.
MemoryState nextState(const MemoryState& memory, int elapsedDays, Grade grade);
// The probability of recall `elapsedDays` (fractions allowed) after the last answer.
double retrievability(double elapsedDays, double stability);
// Whole days until the recall probability falls to kDesiredRetention: 1 to kMaximumIntervalDays.
int nextIntervalDays(double stability);

} // namespace tamireso::fsrs
