#include "practice/fsrs.h"

#include <algorithm>
#include <cmath>

namespace tamireso::fsrs {

namespace {

constexpr auto& w = kDefaultWeights;
constexpr double kMaximumStability = kMaximumIntervalDays;

// The forgetting curve is a power law R = (1 + factor · t / S)^−decay, its factor
// chosen so that R is exactly 0.9 when t equals S.
const double kDecay = -w[20];
const double kFactor = std::pow(0.9, 1.0 / kDecay) - 1.0;

double grade(Grade g)
{
    return static_cast<double>(static_cast<int>(g));
}

double clampStability(double s)
{
    return std::clamp(s, kMinimumStability, kMaximumStability);
}

// Unclamped: the mean reversion pulls towards the initial difficulty of Easy, which lies
// below 1 with the default weights.
double initialDifficulty(Grade g)
{
    return w[4] - std::exp((grade(g) - 1.0) * w[5]) + 1.0;
}

double nextDifficulty(double d, Grade g)
{
    const double delta = -w[6] * (grade(g) - 3.0);
    // Linear damping: the nearer 10, the smaller the step up.
    const double stepped = d + delta * (10.0 - d) / 9.0;
    const double reverted = w[7] * initialDifficulty(Grade::Easy) + (1.0 - w[7]) * stepped;
    return std::clamp(reverted, 1.0, 10.0);
}

double recallStability(double d, double s, double r, Grade g)
{
    const double hardPenalty = g == Grade::Hard ? w[15] : 1.0;
    const double easyBonus = g == Grade::Easy ? w[16] : 1.0;
    const double increase = std::exp(w[8]) * (11.0 - d) * std::pow(s, -w[9]) * (std::exp((1.0 - r) * w[10]) - 1.0) *
                            hardPenalty * easyBonus;
    return clampStability(s * (1.0 + increase));
}

double forgetStability(double d, double s, double r)
{
    const double after =
        clampStability(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1.0, w[13]) - 1.0) * std::exp((1.0 - r) * w[14]));
    // A lapse never leaves the memory stronger than a same-day Again would.
    return std::clamp(s / std::exp(w[17] * w[18]), kMinimumStability, after);
}

double shortTermStability(double s, Grade g)
{
    double increase = std::pow(s, -w[19]) * std::exp(w[17] * (grade(g) - 3.0 + w[18]));
    // FSRS-6: a right answer on the same day never lowers the stability.
    if (g != Grade::Again)
        increase = std::max(increase, 1.0);
    return clampStability(s * increase);
}

} // namespace

MemoryState firstState(Grade g)
{
    return {std::max(w[static_cast<std::size_t>(static_cast<int>(g) - 1)], 0.1),
            std::clamp(initialDifficulty(g), 1.0, 10.0)};
}

MemoryState nextState(const MemoryState& memory, int elapsedDays, Grade g)
{
    const double s = clampStability(memory.stability);
    const double d = std::clamp(memory.difficulty, 1.0, 10.0);
    const int days = std::max(elapsedDays, 0);
    double stability = 0;
    if (days == 0)
        stability = shortTermStability(s, g);
    else if (g == Grade::Again)
        stability = forgetStability(d, s, retrievability(days, s));
    else
        stability = recallStability(d, s, retrievability(days, s), g);
    return {stability, nextDifficulty(d, g)};
}

double retrievability(double elapsedDays, double stability)
{
    return std::pow(1.0 + kFactor * std::max(elapsedDays, 0.0) / clampStability(stability), kDecay);
}

int nextIntervalDays(double stability)
{
    const double modifier = (std::pow(kDesiredRetention, 1.0 / kDecay) - 1.0) / kFactor;
    const double days = std::round(clampStability(stability) * modifier);
    return static_cast<int>(std::clamp(days, 1.0, static_cast<double>(kMaximumIntervalDays)));
}

} // namespace tamireso::fsrs
