#pragma once

// What a finished きょうのれんしゅう says to the child: how many facts became すらすら
// today, and praise in words for what was done well (every answer right, a fact that
// became すらすら, a table whose nine facts all did). Praise only, never a score to
// chase: no points, no streaks, no prizes.

#include "practice/learner_state.h"

#include <string>
#include <vector>

namespace tamireso {

struct SessionOutcome {
    int automaticToday = 0;           // facts すらすら now that were not at the day's start
    int automaticInSession = 0;       // of them, those that became so in this session
    bool perfect = false;             // every answer of the session right, the first time
    std::vector<int> tablesAutomatic; // tables whose ×1 to ×9 all became すらすら in this session
};

// `dayStart`, `before` and `after`: the learner at the start of the day, before the
// session and after it. `answers` and `right`: the session's answers and how many were
// right.
SessionOutcome outcomeOf(const LearnerState& dayStart, const LearnerState& before, const LearnerState& after,
                         int answers, int right);

// "きょう　すらすらに　なった　もんだい：３こ"
std::u16string automaticTodayText(int count);
// The praise, a line each, in the order they are said; none for a session with
// nothing to praise.
std::vector<std::u16string> praiseLines(const SessionOutcome& outcome);

} // namespace tamireso
