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
// answer counts as quick (also the time limit for passing a table); a right answer
// slower than kSureMilliseconds is slow.
inline constexpr int kRecentAnswers = 3;
inline constexpr std::int64_t kQuickMilliseconds = 3000;
inline constexpr std::int64_t kSureMilliseconds = 6000;

// Right within kQuickMilliseconds: the record's one line between recalled and worked
// out, for the grid's colours, a table's mark and the chart's すらすら alike.
constexpr bool isRightAndQuick(bool correct, std::int64_t milliseconds)
{
    return correct && milliseconds <= kQuickMilliseconds;
}

// The middle of `values`, the mean of the two middle ones for an even count; 0 for none.
std::int64_t medianOf(std::vector<std::int64_t> values);

// One answer of the learner's record. Answers with the same `quiz` were given in one
// test; the store numbers the tests as it reads them.
struct RecordedAnswer {
    Fact fact; // 0 to 9 × 0 to 9 where the program wrote it; a file may hold anything
    bool correct = false;
    std::int64_t milliseconds = 0;
    int quiz = 0;
};

// A fact's colour in every grid the program shows or prints (the child's きろく, the
// class's view, the learner's page), and through it the table's mark: one rule for
// all, so that a ◎ never sits beside a cell that says "not yet" and the teacher never
// sees another colour than the child. Every answer counts, a walk-away's too: the
// class server keeps the same latest answers and works the same colour out of them.
enum class FactStanding {
    NotAsked, // まだ: never answered
    Missed,   // まちがえた: the last answer was wrong
    Slow,     // ゆっくり: the last answer was right, but slower than kSureMilliseconds
    Fluent,   // できる: the last answer was right within kSureMilliseconds, and the fact is not Known
    Known,    // すらすら: every answer since the fact's table was last passed (see Progress), or else
              // the last kRecentAnswers answers, all right and each within kQuickMilliseconds
};

struct FactFigures {
    int asked = 0;
    int right = 0;
    std::int64_t medianMilliseconds = 0; // of every answer to the fact; 0 when never asked
    FactStanding standing = FactStanding::NotAsked;
    // When the latest answer was given, in milliseconds since 1970 (UTC); 0 when never
    // asked or not known. The record's reader fills it in; the answers summarise()
    // takes carry no time.
    std::int64_t lastAnsweredAt = 0;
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

// What an answer was given in, as the record keeps it. The values are stored: keep them.
enum class AnswerActivity {
    Test = 0,        // テスト and きょうのれんしゅう, and every answer recorded before this was kept
    TimedCheck = 1,  // じかんチェック
    HundredGrid = 2, // ひゃくます: one answer a cell
};

struct Progress {
    // [multiplicand][multiplier]
    std::array<std::array<FactFigures, 10>, 10> facts{};
    // The table's mark: each of its facts ×1 to ×9 stands Known. A table passed in one
    // test (each of ×1 to ×9 answered, and every answer to the table, its ×0 too where
    // asked, right within kQuickMilliseconds) makes its facts Known at once, so the mark
    // comes with a perfect test; a later slip in any of them takes the mark away with
    // the cell's green, until the table is passed again or the fact has earned its
    // green anew.
    std::array<bool, 10> tablePassed{};

    const FactFigures& at(int multiplicand, int multiplier) const
    {
        return facts.at(static_cast<std::size_t>(multiplicand)).at(static_cast<std::size_t>(multiplier));
    }
    const FactFigures& operator[](const Fact& fact) const { return at(fact.multiplicand, fact.multiplier); }
};

// The one rule behind a cell's colour and so behind its table's mark. `recent` are the
// fact's latest answers, newest last, at most kRecentAnswers; `knownByTable` says that
// every answer since its table was last passed in one test was right and quick.
struct RecentAnswer {
    bool correct = false;
    std::int64_t milliseconds = 0;
};
FactStanding standingOf(std::span<const RecentAnswer> recent, bool knownByTable);

// The figures built up one answer at a time, so that a record read once is brought up
// to date by reading only the answers added since.
class ProgressTally {
public:
    // Answers in the order they were given; those outside 0–9 × 0–9 are ignored.
    void add(const RecordedAnswer& answer);
    Progress progress() const;

private:
    struct Tally {
        std::vector<std::int64_t> times; // of every answer, for the median
        int right = 0;
        std::vector<RecentAnswer> recent; // the latest kRecentAnswers, newest last
        int lastSlipQuiz = -1;            // the latest test with an answer not right and quick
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

// Whether a fact stands among the weak ones (にがてな　もんだい): its last answer wrong
// or slow. A fact answered right within kSureMilliseconds is not weak, however few
// times it was asked; practice adds the facts missed and not yet right on another day
// (weakFacts() in practice/session_plan.h, the one list every view shows).
constexpr bool isWeakStanding(FactStanding standing)
{
    return standing == FactStanding::Missed || standing == FactStanding::Slow;
}

} // namespace tamireso
