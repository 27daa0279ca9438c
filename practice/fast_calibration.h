#pragma once

// The chance that a fact comes at once after a gap, as the forecast tells it to a parent
// or a teacher. The span model (fast_memory.h) ranks facts for the plan, and orders them
// well enough for that, but its figures are not the child's: on the learning bench a
// fact it put at 0.2 for after a week came at once 93 times in 100. So the forecast reads
// the chance from a curve fitted to what the learner's own answers did:
//
//   - a fact with a span S, g days after its last day:  p = σ(a − b·ln(g/S)), σ the
//     logistic function. b = 1 is nearly the span model's own shape (its logit is
//     −ln(g/S) plus a constant while p is high); b = 0 a chance the span does not move.
//     The gap and the span share one weight: the plan brings a fact back after a long
//     gap only once it is sure, so the gaps of a learner's own answers cannot tell the
//     two apart (fitted apart on the bench, the weight of the gap came out negative).
//   - a fact answered but never yet fast (S = 0): a chance of its own, c.
//   - a, b and c are fitted from the same evidence as the pace of fading: the first
//     answer of each day after a gap, against the span the fact had then, each weighed
//     by its age (halved every kEvidenceHalfLifeDays), since a child of two months ago
//     is not today's. a and b are the most probable under a normal prior centred on the
//     defaults (a logistic regression with a Gaussian prior); c has a Beta prior worth
//     kNeverFastPriorAnswers answers at the default, plus the learner's own. With no
//     answers the curve is the defaults', and it moves to the learner's own as their
//     answers add up: the fit is shrunk toward the defaults by the amount of evidence,
//     not switched on at a count.
//
// The defaults are the learning bench's choice: the curve likeliest for the first
// answers of all its simulated children pooled (both memory families, 5 and 10 minutes a
// day, 20 seeds each, 516 131 answers), not fitted to what the children did after the
// week. The evidence's half-life is the one choice made against that outcome: of 7, 14
// and 30 days, the one whose forecasts for the week came nearest the children's true
// chances, over all six children and minutes (the Brier score summed: 0.594, 0.603,
// 0.616).
//
// The plan does not read this curve: it ranks by the span model, whose choices the
// learning bench's goal table was measured with.

#include "practice/fast_memory.h"

#include <array>
#include <cstdint>

namespace tamireso {

inline constexpr double kDefaultFastLevel = 1.31;       // a
inline constexpr double kDefaultFastSlope = 0.57;       // b
inline constexpr double kDefaultNeverFastChance = 0.23; // c
// How sure the defaults are: the prior's standard deviations, the spread of the six
// children's own fits about the pooled curve on the learning bench (a from 1.1 to 2.2,
// b from 0.13 to 0.63), and the Beta prior's weight.
inline constexpr double kFastLevelPriorSd = 0.7;
inline constexpr double kFastSlopePriorSd = 0.25;
inline constexpr double kNeverFastPriorAnswers = 20;
inline constexpr double kEvidenceHalfLifeDays = 7;

struct FastCurve {
    double level = kDefaultFastLevel;
    double slope = kDefaultFastSlope;
    double neverFast = kDefaultNeverFastChance;

    // The chance that a fact of span `spanDays` comes at once `gapDays` after its last day.
    double chance(double spanDays, double gapDays) const;
};

class FastCalibration {
public:
    // ln(g/S) to the nearest quarter: spans of hours to years, gaps to a year.
    static constexpr double kLowestLogRatio = -9;
    static constexpr double kBinWidth = 0.25;
    static constexpr int kBins = 64;

    // Observations in the order of their days.
    void add(const FastObservation& observation);
    // Another learner's evidence, for the bench that chooses the defaults from several;
    // it counts as of this one's last day.
    void merge(const FastCalibration& other);
    // The first answers after a gap counted (of facts with a span, and never yet fast),
    // and what they weigh after their ages.
    int observations() const { return m_count; }
    double weight() const;
    // The curve fitted from them (the defaults when there are none).
    FastCurve curve() const;

private:
    void ageTo(std::int64_t day);

    struct Bin {
        double answers = 0;
        double fast = 0;
    };
    std::array<Bin, kBins> m_bins{};
    Bin m_neverFast;
    int m_count = 0;
    std::int64_t m_day = 0;
};

} // namespace tamireso
