#pragma once

#include "drill/question_list.h"
#include "drill/recitation_table.h"
#include "drill/table_choices.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamireso {

// One fact of the table: multiplicand × multiplier, each 0 to 9.
struct QuizFact {
    int multiplicand = 0;
    int multiplier = 0;

    int product() const { return multiplicand * multiplier; }
    bool operator==(const QuizFact&) const = default;
};

inline constexpr std::u16string_view kMissesName = u"まちがえたもんだい";
inline constexpr std::u16string_view kNoTableChosen = u"だんをえらんでね";

// What a quiz asks: either the questions the step drill would ask with the window's
// choices (built by the drill's own list builder, so that both always agree), or an
// explicit list of facts in a fixed order (the misses of a quiz, the record's weakest
// facts).
class QuizSet {
public:
    static QuizSet fromChoices(const TableChoices& choices);
    static QuizSet ofFacts(std::vector<QuizFact> facts, std::u16string name);

    // The questions in the order they are asked. The choices are built afresh at
    // every deal, so the random order shuffles anew; a list of facts comes back as it
    // was given.
    std::vector<QuizFact> deal(const RecitationTable& table, RandomSource& random) const;

    // What the start page calls the set: "２のだん・のぼり九九", "まちがえたもんだい";
    // empty when no table is chosen.
    std::u16string name() const;

    const std::optional<TableChoices>& choices() const { return m_choices; }

private:
    std::optional<TableChoices> m_choices;
    std::vector<QuizFact> m_facts;
    std::u16string m_name;
};

// The fact a row of the recitation table asks, read back from its question ("７×８");
// a row that is not the table's own raises DrillCheckFailed.
QuizFact factOfRow(const QuestionRow& row, const RecitationTable& table);

} // namespace tamireso
