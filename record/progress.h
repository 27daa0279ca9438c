#pragma once

// What the record says about one learner, worked out from their answers in the order
// they were given: how well each fact of the 10 × 10 grid is known, which tables were
// passed, and which facts are the weakest. Plain C++ with no toolkit, like the drill
// core, so that small fixtures check every rule without a database or a window.

#include "drill/fact.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tamireso {

// How many of a fact's latest answers decide its colour, and the time within which an
// answer counts as quick (also the time limit for passing a table).
inline constexpr int kRecentAnswers = 3;
inline constexpr std::int64_t kQuickMilliseconds = 3000;

// One answer of the learner's record. Answers with the same `quiz` were given in one
// test; the store numbers the tests as it reads them.
struct RecordedAnswer {
    Fact fact; // 0 to 9 × 0 to 9 where the program wrote it; a file may hold anything
    bool correct = false;
    std::int64_t milliseconds = 0;
    int quiz = 0;
};

// A fact's colour in the grid.
enum class FactStanding {
    NotAsked, // grey
    Missed,   // red: the last answer was wrong
    Shaky,    // yellow: the last answer was right, but not the last kRecentAnswers all right and quick
    Known,    // green: the last kRecentAnswers answers all right, each within kQuickMilliseconds
};

struct FactFigures {
    int asked = 0;
    int right = 0;
    std::int64_t medianMilliseconds = 0; // of every answer to the fact; 0 when never asked
    FactStanding standing = FactStanding::NotAsked;
};

// The order a question was asked in, as the record keeps it. The values are stored:
// keep them. ("Ascending" to "Random" are the drill's own order buttons.)
enum class AnswerOrder {
    Unknown = 0,    // answers recorded before the order was kept
    Ascending = 1,  // のぼり九九
    Descending = 2, // くだり九九
    Random = 3,     // バラ九九
    FixedList = 4,  // a list such as the misses or the weakest facts
    Practice = 5,   // きょうのれんしゅう
};

struct Progress {
    // [multiplicand][multiplier]
    std::array<std::array<FactFigures, 10>, 10> facts{};
    // A table is passed when, in one test, each of its facts ×1 to ×9 was answered and
    // every answer to a fact of the table (its ×0 too, where asked) was right within
    // kQuickMilliseconds. Once passed, it stays passed.
    std::array<bool, 10> tablePassed{};

    const FactFigures& at(int multiplicand, int multiplier) const
    {
        return facts.at(static_cast<std::size_t>(multiplicand)).at(static_cast<std::size_t>(multiplier));
    }
    const FactFigures& operator[](const Fact& fact) const { return at(fact.multiplicand, fact.multiplier); }
};

// The figures built up one answer at a time, so that a record read once is brought up
// to date by reading only the answers added since.
class ProgressTally {
public:
    // Answers in the order they were given; those outside 0–9 × 0–9 are ignored.
    void add(const RecordedAnswer& answer);
    Progress progress() const;

private:
    struct RecentAnswer {
        bool correct = false;
        std::int64_t milliseconds = 0;
    };
    struct Tally {
        std::vector<std::int64_t> times; // of every answer, for the median
        int right = 0;
        std::vector<RecentAnswer> recent; // the latest kRecentAnswers, newest last
    };
    // One table's answers within one test.
    struct TableInQuiz {
        unsigned askedMultipliers = 0; // bit m set once n×m was answered
        bool allRightAndQuick = true;
    };
    std::array<std::array<Tally, 10>, 10> m_facts{};
    std::vector<std::array<TableInQuiz, 10>> m_quizzes; // by RecordedAnswer::quiz
};

// `answers` in the order they were given. Answers outside 0–9 × 0–9 are ignored.
Progress summarise(std::span<const RecordedAnswer> answers);

// The facts to practise, weakest first, at most `most`: those answered wrong last time,
// then the slowest by median time, then the least asked. Facts never asked are not
// among them, so a learner with no record gets none.
std::vector<Fact> weakestFacts(const Progress& progress, int most = 10);

} // namespace tamireso
