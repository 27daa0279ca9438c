#pragma once

// "じかんチェック", the timed check of fluency: 25 questions, each on screen for at most
// 6 s, then 3 s of rest with nothing on screen. Six seconds is long enough to recall a
// fact and too short to count it up, so what the check measures is recall.
//
// The window shows the current question and reports its first paint (questionShown);
// from there the question's 6 s run, and the window's bar shrinks with remainingMs().
// What the child types is handed in as it stands (setEntry); Enter hands it in
// (submit), or the time does: when the 6 s are up, a number that stands in the field
// is taken as the answer and an empty field leaves the question unanswered. Either way
// the 3 s of rest follow, and then the next question. The window's timer calls
// update() at msUntilChange(); nothing moves on by itself. No right or wrong is told
// during the check: only the results say it. Esc stops the check (stop), and then
// nothing of it counts as passed.

#include "quiz/quiz.h"
#include "quiz/quiz_set.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tamireso {

inline constexpr int kCheckQuestionCount = 25;
inline constexpr std::int64_t kCheckShowMs = 6000;
inline constexpr std::int64_t kCheckRestMs = 3000;

// The 25 facts of a check over the chosen tables, in the order they are asked. With
// either way of choosing all tables the tables are ２ to ９: the ０ and １ tables are
// recited rather than recalled. The questions are spread over the tables as evenly
// as 25 allows (over ２ to ９, three or four each), each table's multipliers drawn
// without repeating one until all were asked, and the same fact never twice in a
// row. No table chosen: no facts.
std::vector<Fact> dealCheck(const TableChoices& choices, RandomSource& random);

enum class CheckPhase {
    Showing,  // a question is on screen and its time runs
    Resting,  // the 3 s between questions: the screen is empty
    Finished, // all 25 asked, or stopped
};

enum class CheckOutcome {
    Right,
    Wrong,
    Unanswered, // the time ran out with nothing typed
    NotAsked,   // the check was stopped before the question's time was up
};

struct CheckItem {
    Fact fact;
    CheckOutcome outcome = CheckOutcome::NotAsked;
    std::optional<int> given;      // what was answered; none when unanswered or not asked
    std::int64_t milliseconds = 0; // from the first paint to the answer, or the whole 6 s

    bool operator==(const CheckItem&) const = default;
};

struct CheckResults {
    int questionCount = 0;
    int right = 0;
    bool stopped = false;              // Esc: nothing counts as passed
    std::vector<CheckItem> wrong;      // in the order they came
    std::vector<CheckItem> unanswered; // in the order they came
    // The facts that count as known: those answered right in a check that ran to its
    // end; none of a stopped check.
    std::vector<Fact> passed;
};

class TimedCheck {
public:
    // The facts, usually dealCheck()'s; each must be 0 to 9 × 0 to 9.
    TimedCheck(const std::vector<Fact>& facts, const Clock& clock);

    CheckPhase phase() const { return m_phase; }
    int questionCount() const { return static_cast<int>(m_items.size()); }
    // 1 to questionCount(): the question on screen, or the one just ended while resting.
    int questionNumber() const { return m_index + 1; }
    // The question on screen; raises DrillCheckFailed outside Showing.
    const Fact& fact() const;

    // The question reached the screen: its 6 s run from here. Later paints change
    // nothing. A question never reported shown is timed from when it came.
    void questionShown();
    // What stands in the answer field now: a number of at most two digits, or none.
    void setEntry(std::optional<int> value);
    // Enter: the number in the field is the answer, and the rest begins. With the field
    // empty, or outside Showing, nothing happens.
    void submit();
    // Applies whatever fell due by now: a question's time up, a rest over. Each step is
    // timed from when it fell due, not from when update() came, so a late timer does
    // not shorten the next question.
    void update();
    // Esc: the check ends at once; the question on screen and those after it are not
    // asked, and nothing counts as passed.
    void stop();

    // Milliseconds until update() has something to do; none when finished.
    std::optional<std::int64_t> msUntilChange() const;
    // What is left of the question's 6 s, for the bar; 0 outside Showing.
    std::int64_t remainingMs() const;

    const std::vector<CheckItem>& items() const { return m_items; }
    CheckResults results() const;

private:
    // Whole milliseconds: the check counts no finer.
    std::int64_t nowMs() const { return static_cast<std::int64_t>(m_clock.nowMs()); }
    std::int64_t shownAt() const;
    void endQuestion(std::optional<int> given, std::int64_t at);
    void startQuestion(std::int64_t at);

    const Clock& m_clock;
    std::vector<CheckItem> m_items;
    CheckPhase m_phase = CheckPhase::Showing;
    bool m_stopped = false;
    int m_index = 0;
    std::int64_t m_openedAt = 0;
    std::optional<std::int64_t> m_shownAt;
    std::int64_t m_restEndsAt = 0;
    std::optional<int> m_entry;
};

} // namespace tamireso
