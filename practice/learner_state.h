#pragma once

// What きょうのれんしゅう knows about one learner: for each fact of the 10 × 10 grid its
// memory (FSRS), how fluent it is, whether it is weak or reached only by reciting up the
// table, and which wrong answers were confusions with a neighbouring fact. The state is
// brought up to date one answer at a time (add), in the order the answers were given,
// so that choosing a question never reads the whole record again.
//
// The rules, from one answer:
//   - an answer that took over kAbsentAfterMs is an absence (the child walked away): the
//     record keeps it, nothing here counts it;
//   - the grade: wrong → Again; right within kAutomaticMs → Easy, within kFluentMs →
//     Good, slower → Hard;
//   - a fact missed on a day stays weak until it is answered right on another day; a
//     right answer later the same day (while the answer was still in view) leaves its
//     memory as the miss left it;
//   - each answer carries the order it was asked in. A fact answered right within
//     kFluentMs in のぼり or くだり, but wrong or slower out of order, is a chain fact:
//     it is recited, not recalled, and its memory, fluency and weakness come from the
//     answers given out of order only.
//
// Times are milliseconds since 1970-01-01 00:00 on the learner's own clock (UTC plus
// their zone's offset), so that a day ends at their midnight. Answers need not come in
// increasing time (a clock set wrong): days between answers never count below zero.

#include "practice/fast_calibration.h"
#include "practice/fast_memory.h"
#include "practice/fsrs.h"
#include "progress/progress.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamireso {

inline constexpr std::int64_t kAutomaticMs = 3000; // すらすら: recalled, not worked out
inline constexpr std::int64_t kFluentMs = 6000;    // できる
inline constexpr std::int64_t kAbsentAfterMs = 30000;
inline constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;

struct PracticeAnswer {
    Fact fact;
    int given = 0; // -1: no answer given (the time ran out)
    bool correct = false;
    std::int64_t milliseconds = 0; // from the question's first paint to the press
    std::int64_t atMs = 0;         // when it was given, on the learner's clock
    AnswerOrder order = AnswerOrder::Unknown;
    AnswerActivity activity = AnswerActivity::Test;
};

bool isAbsence(std::int64_t milliseconds);
fsrs::Grade gradeOf(bool correct, std::int64_t milliseconds);
// The day number of a time on the learner's clock, counted from 1970-01-01.
std::int64_t dayOf(std::int64_t atMs);

enum class Fluency {
    NotYet,
    Fluent,    // できる: the last answer right within kFluentMs
    Automatic, // すらすら: the last three answers right within kAutomaticMs
};

// A wrong answer that is the product of a neighbouring fact (７×８ answered 48 = ６×８
// or 63 = ７×９), or the right product's two digits the other way round (63 for 36).
bool isConfusion(const Fact& fact, int given);
// The neighbouring fact whose product was given, if there is one: the two to set side by side.
std::optional<Fact> confusedWith(const Fact& fact, int given);

struct Confusion {
    Fact fact;
    int given = 0;
    int count = 0;
};
// "７×８を　４８と　まちがえる（３かい）"
std::u16string confusionText(const Confusion& confusion);

class FactState {
public:
    // Whether the schedule has an answer of the fact at all.
    bool met() const { return schedule().memory.has_value(); }
    // Whether it was answered in a test or in きょうのれんしゅう: a fact met only in a
    // timed check or a grid was asked, never taught, and is new to きょうのれんしゅう.
    bool introduced() const { return m_introducedDay.has_value(); }
    // The day of its first answer in a test or in きょうのれんしゅう, if any.
    std::optional<std::int64_t> introducedDay() const { return m_introducedDay; }
    std::optional<fsrs::MemoryState> memory() const { return schedule().memory; }
    Fluency fluency() const;
    bool weak() const { return schedule().weak; }
    bool lastWrong() const { return schedule().lastWrong; }
    // The order the fact is fast in when it is a chain fact: Ascending or Descending.
    std::optional<AnswerOrder> chain() const;
    // "のぼりなら　できる" for a chain fact, else empty.
    std::u16string chainText() const;
    // Due when its last answer was wrong, or on a later day: while it is not yet
    // automatic, once its chance of coming at once has fallen below kFastTarget, a week
    // after its last day while it is not yet kept, or when FSRS's interval has passed.
    bool due(std::int64_t nowMs, double pace = kDefaultFadePace) const;
    // The probability of recall now; 0 for a fact never met.
    double retrievability(std::int64_t nowMs) const;
    // The chance that its first answer on the day of `nowMs` is right within
    // kAutomaticMs (fast_memory.h), at the learner's pace of fading.
    double fastChance(std::int64_t nowMs, double pace = kDefaultFadePace) const;
    // The same chance as the forecast tells it, from the learner's fitted curve
    // (fast_calibration.h); 0 for a fact never answered.
    double foretoldFastChance(std::int64_t nowMs, const FastCurve& curve) const;
    // Whether it has lasted by the criterion of successive relearning (fast_memory.h).
    bool kept() const { return schedule().fast.kept(); }
    const FastMemory& fastMemory() const { return schedule().fast; }
    // The median time of its latest answers (up to kTypicalOf), 0 for none.
    std::int64_t typicalMs() const;
    // When it was last answered wrong (answers counted), if ever.
    std::optional<std::int64_t> lastMissMs() const;
    // The day of its last answer counted, if any.
    std::optional<std::int64_t> lastDay() const;
    // How many times it was answered (answers counted) on `day`, if that was its last day.
    int answersOn(std::int64_t day) const;
    // The day it was first answered, if ever.
    std::optional<std::int64_t> firstDay() const { return m_firstDay; }

    // Returns the evidence of the learner's pace of fading that the answer gives.
    std::optional<FastObservation> add(const PracticeAnswer& answer);

    static constexpr int kTypicalOf = 5;
    // A fact not yet kept comes back at least this often.
    static constexpr int kUnkeptGapDays = 7;

private:
    // The answers of one kind folded up: every answer, or those given out of order.
    struct Track {
        std::optional<fsrs::MemoryState> memory;
        std::int64_t lastMs = 0;
        std::int64_t lastDay = 0;
        bool lastWrong = false;
        bool weak = false;
        std::int64_t missDay = 0;
        std::optional<std::int64_t> lastMissMs;
        std::array<bool, 3> recentRight{};      // newest at recentNext − 1, a ring
        std::array<std::int64_t, 3> recentMs{}; // alongside
        std::array<std::int64_t, kTypicalOf> times{};
        int answers = 0;
        int lastDayAnswers = 0;
        FastMemory fast;

        std::optional<FastObservation> add(const PracticeAnswer& answer);
    };
    struct Last {
        AnswerOrder order = AnswerOrder::Unknown;
        bool correct = false;
        std::int64_t milliseconds = 0;
    };
    const Track& schedule() const { return chain() ? m_outOfOrder : m_all; }

    Track m_all;
    Track m_outOfOrder;
    std::optional<Last> m_lastInOrder;
    std::optional<Last> m_lastOutOfOrder;
    std::optional<std::int64_t> m_firstDay;
    std::optional<std::int64_t> m_introducedDay;
};

class LearnerState {
public:
    // Answers in the order they were given; those outside 0–9 × 0–9 are ignored.
    void add(const PracticeAnswer& answer);

    const FactState& at(const Fact& fact) const;
    // The most frequent confusions first (ties: the fact asked first in the grid), at most `most`.
    std::vector<Confusion> confusions(int most) const;
    std::int64_t answerCount() const { return m_answers; }
    // The learner's pace of fading (fast_memory.h), fitted once their answers allow.
    double fadePace() const { return m_fit.pace(); }
    const FadePaceFit& fit() const { return m_fit; }
    // What the forecast reads its chances from, fitted to the same first answers of a day.
    const FastCalibration& calibration() const { return m_calibration; }

private:
    std::array<FactState, 100> m_facts{};
    FadePaceFit m_fit;
    FastCalibration m_calibration;
    std::array<int, 100 * 100> m_confusions{}; // [fact][given]
    std::int64_t m_answers = 0;
};

} // namespace tamireso
