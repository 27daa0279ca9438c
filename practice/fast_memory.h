#pragma once

// How long a fact stays すらすら (right within kAutomaticMs), beside FSRS's recall: the
// drill wants a fact to come at once after a weekend or a holiday, not only to be
// recalled. Only the first answer of a day is a test of it; the answers after it that
// day follow a reminder.
//
//   - A fact's fast memory is one number, its span S: the days after which the chance
//     that its first answer is fast has fallen to 0.9. The chance after g days is
//     0.9^(g·k/S), k the learner's own pace of fading (1 when nothing is known of it).
//   - A fast first answer of a day, g days after the last day it was answered, adds g
//     to S: the fact has come at once across that gap too, and the days it has held
//     add up, so that its gaps grow as it keeps coming at once (the expanding gaps of
//     spaced retrieval), faster the longer the gaps it bridged. The first fast answer
//     ever gives S = 1 day.
//   - A first answer that is slow or wrong quarters S; a fact never fast has S = 0 and
//     no chance.
//   - k is fitted from the learner's own first answers of a day, once there are
//     kFitAfter of them after a gap, as the grid value that makes them likeliest.
//
// Kept: a fact is kept (it lasts) once its first answer of a day was fast on kKeptDays
// separate days, since its last slow one, spanning at least kKeptSpanDays. This is
// successive relearning (Rawson and Dunlosky, 2011, "Optimizing schedules of retrieval
// practice for durable and efficient learning: How much is enough?", J. Exp. Psychol.:
// General 140, 283–302; Rawson, Dunlosky and Sciartelli, 2013, Educ. Psychol. Rev. 25):
// practise to a criterion, then relearn in three later sessions spread over weeks, after
// which more sessions add little.

#include <array>
#include <cstdint>
#include <optional>

namespace tamireso {

inline constexpr double kFastTarget = 0.9; // the chance a fact needs to count as lasting
inline constexpr int kKeptDays = 4;        // the first day and three relearnings
inline constexpr int kKeptSpanDays = 21;
inline constexpr int kFitAfter = 40;
// The paces of fading the fit chooses among, slowest first; kDefaultFadePace when the
// learner's answers are too few. The default is the learning bench's choice: the pace
// its ACT-R children fit under きょうのれんしゅう, at 5 and at 10 minutes a day (its
// half-life child fits 2.0).
inline constexpr std::array<double, 11> kFadePaces = {0.35, 0.5, 0.7, 1.0, 1.4, 2.0, 2.8, 4.0, 5.6, 8.0, 11.0};
inline constexpr double kDefaultFadePace = 2.8;

// The chance a fact of span `spanDays` is fast after `gapDays`, at fading pace `pace`.
double fastChance(double spanDays, double gapDays, double pace);

// One first answer of a day after a gap, the evidence the pace is fitted from.
struct FastObservation {
    double spanDays = 0; // before the answer
    double gapDays = 0;
    bool fast = false;
    std::int64_t day = 0; // of the answer
};

class FastMemory {
public:
    // An answer counted (no walk-away) on `day`; returns the evidence it gives, if it was
    // the day's first after an earlier day (the span 0 when the fact was never fast).
    std::optional<FastObservation> add(std::int64_t day, bool fast);

    double spanDays() const { return m_span; }
    // The chance that the fact's first answer on `day` is fast; 0 for a fact never answered.
    double chanceOn(std::int64_t day, double pace) const;
    // Days after its last answer day until the chance falls below kFastTarget.
    double daysLeft(double pace) const;
    std::optional<std::int64_t> lastDay() const { return m_lastDay; }
    int fastDays() const { return m_fastDays; }
    bool kept() const;

private:
    double m_span = 0;
    std::optional<std::int64_t> m_lastDay;
    int m_fastDays = 0; // since the last slow first answer
    std::int64_t m_firstFastDay = 0;
    std::int64_t m_lastFastDay = 0;
};

// The learner's pace of fading, from their observations.
class FadePaceFit {
public:
    // Only observations of a fact with a span count.
    void add(const FastObservation& observation);
    int observations() const { return m_count; }
    // The fitted pace once there are kFitAfter observations, else kDefaultFadePace.
    double pace() const;

private:
    std::array<double, kFadePaces.size()> m_logLikelihood{};
    int m_count = 0;
};

} // namespace tamireso
