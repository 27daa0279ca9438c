#pragma once

// What a parent's page about one learner shows: the grid's figures, the weeks day by
// day, and the wrong answers the child keeps giving. Plain C++, so that a printed page
// and a window can both be handed one without a database.

#include "progress/progress.h"
#include "progress/progress_history.h"

#include <span>
#include <vector>

namespace tamireso {

// A fact answered wrong with the same number more than once: "７×８ ＝ ５４", most
// often the product of a neighbouring fact, which tells a parent what to go over.
struct RepeatedMistake {
    Fact fact;
    int given = 0;
    int times = 0;

    bool operator==(const RepeatedMistake&) const = default;
};

// One wrong answer with the number given.
struct WrongAnswer {
    Fact fact;
    int given = 0;
};

// Each fact's wrong numbers given at least twice, the most often first (then by fact),
// at most `most`. A slip made once is no habit; answers outside 0–9 × 0–9 are ignored.
std::vector<RepeatedMistake> repeatedMistakesOf(std::span<const WrongAnswer> wrong, int most = 8);

struct LearnerReport {
    Progress progress;
    std::vector<DayFigures> history;         // as progressHistory() gives it
    std::vector<RepeatedMistake> confusions; // wrong numbers given more than once
    std::vector<GridTime> gridTimes;         // each ひゃくます filled to its end, oldest first
    std::vector<Fact> weakest;               // にがてな　もんだい, weakest first, as weakestFacts() gives them
};

} // namespace tamireso
