#pragma once

#include "drill/fact.h"

#include <array>
#include <optional>
#include <string>

namespace tamireso {

// One question with its answer and recitation, addressed by column 1 to 4.
// An empty row holds four empty strings and no fact.
struct QuestionRow {
    std::u16string question;   // 1: "７×８"
    std::u16string answer;     // 2: "５６"
    std::u16string cue;        // 3: the recited operands, "しちは"
    std::u16string recitation; // 4: the cue, U+3000, the spoken product: "しちは　ごじゅうろく"
    // What the row asks, beside its four texts: the test and the record take it from
    // here. The empty row after a drill's last question asks nothing.
    std::optional<Fact> fact;

    // Column 1 to 4; any other number raises DrillCheckFailed.
    std::u16string& column(int number);
    void clear();
    bool isEmpty() const;
    bool operator==(const QuestionRow&) const = default;
};

// table[a][b] asks a×b, for a and b from 0 to 9.
using RecitationTable = std::array<std::array<QuestionRow, 10>, 10>;

void fillRecitationTable(RecitationTable& table);

// A number in full-width digits, without leading zeros: 56 → "５６".
std::u16string fullWidthNumber(int value);
// "７×８": a fact as the drill asks it and every grid and page writes it.
std::u16string factText(const Fact& fact);

} // namespace tamireso
