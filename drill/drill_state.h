#pragma once

#include <cstdint>

namespace tamireso {

// The integers every handler of the window shares. All start at 0; the window's
// creation gives start, auto_ and henko their starting values.
struct DrillState {
    std::int32_t jikan = 0;     // pause between steps in seconds, 1 to 4
    std::int32_t start = 0;     // timed-drill phase: 0 idle, -2 question shown, -1 answer shown, -3 within a tick
    std::int32_t mondaisu = 0;  // 1-based work-list row of the current question
    std::int32_t mondaimax = 0; // number of questions in the work list, 0 to 100
    std::int32_t auto_ = 0;     // -1 timed or nothing running, 0 step drill being set up, 1 next press shows
                                // the next question, 2 next press shows the answer
    std::int32_t henko = 0;     // -1 a table check box changed since the flag was last cleared
};

// Values of DrillState::start.
inline constexpr std::int32_t kIdle = 0;
inline constexpr std::int32_t kAnswerShown = -1;
inline constexpr std::int32_t kQuestionShown = -2;
inline constexpr std::int32_t kQuestionShownThisTick = -3;

// Values of DrillState::auto_.
inline constexpr std::int32_t kTimedOrNothing = -1;
inline constexpr std::int32_t kStepSettingUp = 0;
inline constexpr std::int32_t kStepNextIsQuestion = 1;
inline constexpr std::int32_t kStepNextIsAnswer = 2;

// Values of DrillState::henko.
inline constexpr std::int32_t kUnchanged = 0;
inline constexpr std::int32_t kChanged = -1;

} // namespace tamireso
