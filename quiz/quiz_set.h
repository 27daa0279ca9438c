#pragma once

#include "drill/fact.h"
#include "drill/question_list.h"
#include "drill/recitation_table.h"
#include "drill/table_choices.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamireso {

inline constexpr std::u16string_view kMissesName = u"まちがえたもんだい";
inline constexpr std::u16string_view kNoTableChosen = u"だんをえらんでね";

// What a quiz asks: either the questions the step drill would ask with the window's
// choices (built by the drill's own list builder, so that both always agree), or an
// explicit list of facts in a fixed order (the misses of a quiz, the record's weakest
// facts).
// How a set's questions come: as the table's order buttons put them, or as a list
// (the misses, the weakest facts) was given.
enum class QuestionOrder { Ascending, Descending, Random, FixedList };

class QuizSet {
public:
    static QuizSet fromChoices(const TableChoices& choices);
    static QuizSet ofFacts(std::vector<Fact> facts, std::u16string name);

    // The questions in the order they are asked. The choices are built afresh at
    // every deal, so the random order shuffles anew; a list of facts comes back as it
    // was given.
    std::vector<Fact> deal(const RecitationTable& table, RandomSource& random) const;

    // What the start page calls the set: "２のだん・のぼり九九", "まちがえたもんだい";
    // empty when no table is chosen.
    std::u16string name() const;
    QuestionOrder order() const;
    // The window's choices the set was built from; none for a list of facts.
    const std::optional<TableChoices>& choices() const { return m_choices; }

private:
    std::optional<TableChoices> m_choices;
    std::vector<Fact> m_facts;
    std::u16string m_name;
};

} // namespace tamireso
