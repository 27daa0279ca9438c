#pragma once

// A learner's progress day by day, for a parent or a teacher who wants to see the weeks
// go by rather than where the child stands today: how many answers each day, how many
// of them right, how long the middle answer took, and how many facts were すらすら
// (fluent) by the end of the day. Plain C++ with no toolkit, like the grid's figures in
// progress.h, so that a small fixture checks each rule without a database or a clock.
//
// A day is the learner's own calendar day: the record keeps UTC, and the caller turns
// each answer's time into the local date it was given on (an answer at 08:30 in Tokyo
// is the day before in UTC, and belongs to the child's morning, not to yesterday).

#include "progress/progress.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace tamireso {

// One answer and the local calendar day it was given on.
struct DatedAnswer {
    std::chrono::sys_days day;
    RecordedAnswer answer;
};

struct DayFigures {
    std::chrono::sys_days day;
    int answers = 0;
    int right = 0;
    std::int64_t medianMilliseconds = 0; // of that day's answers
    // Facts of the 10 × 10 grid whose last kRecentAnswers answers, up to the end of this
    // day, were all right within kQuickMilliseconds: the grid's green.
    int fluentFacts = 0;

    bool operator==(const DayFigures&) const = default;
};

// One entry for each day with at least one answer, oldest first; a day without answers
// has no entry (a gap, not a day of nothing right). Answers outside 0–9 × 0–9 are
// ignored, as the grid ignores them. `answers` in the order they were given; where a
// day comes before one already seen (the clock or the time zone changed), the answers
// are taken day by day, keeping their order within each day.
std::vector<DayFigures> progressHistory(std::span<const DatedAnswer> answers);

// One ひゃくます grid filled to its end: the local day it was finished on and the time
// it took, its hundred cells' times added up.
struct GridTime {
    std::chrono::sys_days day;
    std::int64_t milliseconds = 0;

    bool operator==(const GridTime&) const = default;
};

// The quickest grid of each day with one, oldest day first: a child who fills three
// grids in an afternoon has that afternoon's best to beat the next day.
std::vector<GridTime> bestGridTimes(std::span<const GridTime> grids);

} // namespace tamireso
