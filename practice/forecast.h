#pragma once

// What the learner's state foretells, and how well it foretold before.
//
//   - In a week without practice: how many of the 81 are expected to come at once, the
//     chances of coming at once (fast_calibration.h) added up, and the expected score of
//     the 25-question timed check (its facts from ２ to ９, 6 s each: a fact recalled
//     counts, FSRS's probability of recall; a fact never met none). The sum, not a count
//     of the facts over a threshold: a count of those above 0.9 said 66 of 81 for a child
//     whose every fact had a chance of 0.96, and 81 would have come at once.
//   - やすみの　まえ: before a holiday of some days, the facts that would fade during it,
//     those that would fade furthest first, asked now so that they last.
//   - Calibration: the state as it stood at some time against each fact's first answer
//     after it, a day or more later: what was foretold, in bands of a tenth, against
//     the share that came at once, and the Brier score (the mean squared difference
//     between the chance foretold and what happened, 1 or 0).

#include "practice/learner_state.h"
#include "practice/session_plan.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tamireso {

inline constexpr int kTimedCheckQuestions = 25;

struct Forecast {
    double automatic = 0;       // of the 81, expected after the days without practice
    double timedCheckScore = 0; // of kTimedCheckQuestions
    int evidence = 0;           // the learner's first answers of a day the chances are fitted from
};
Forecast forecast(const LearnerState& state, std::int64_t nowMs, int daysAway = 7);
// "１しゅうかん　やすんだら　よそう：すらすら　２６／８１こ、じかんチェック　１８／２５てん（こたえ　３４０かいから）":
// the answers are the first of a day after a gap that the chances were fitted from; with
// none, the defaults alone, "（めやす）".
std::u16string forecastText(const Forecast& week);
// The line's parts, for a table that has a column each: "２６／８１こ", "１８／２５てん",
// and "（こたえ　３４０かいから）" or "（めやす）".
std::u16string automaticText(const Forecast& week);
std::u16string timedCheckText(const Forecast& week);
std::u16string evidenceText(const Forecast& week);

// A session before `days` away: the taught facts whose chance of coming at once on
// their return would be below kFastTarget, those asked the fewest times today first,
// then the lowest chance, at most a session's worth.
SessionPlan planBeforeHoliday(const LearnerState& state, std::int64_t nowMs, int days);

struct CalibrationBand {
    int answers = 0;
    double foretold = 0; // the mean chance foretold
    int fast = 0;        // of them, right within kAutomaticMs
};
struct Calibration {
    std::array<CalibrationBand, 10> bands{}; // foretold 0–0.1, …, 0.9–1
    double foretoldFast = 0;                 // the chances added up
    int fast = 0;
    int answers = 0;
    double brier = 0; // the mean over the answers, 0 when there are none
};
// `history` in the order given; the state is the one of the answers before `cutMs`.
Calibration calibrate(const std::vector<PracticeAnswer>& history, std::int64_t cutMs);

} // namespace tamireso
