#pragma once

// A session of きょうのれんしゅう: what to ask, chosen from the learner's state at the
// moment the child presses the button.
//
//   1. Due facts first: those missed last time (the weak ones before the rest), then those
//      not yet automatic and not asked today, and those whose interval has passed, the
//      least likely to be recalled first.
//   2. New facts in teaching order, up to half a session, each shown with its answer and
//      recitation, then asked kNewAskGap questions later. The next table comes as soon as
//      the one before it has been shown, not once it is fluent: the tables are practised
//      side by side.
//   3. The room that due and new facts leave goes to the known facts nearest to fading,
//      those asked the fewest times today first, then those left out of the day before's
//      round: a day's minutes go round every known fact before any comes twice, and again
//      before any comes a third time, never less spread than a test of the whole table in
//      the same minutes, and with fewer minutes than facts, what one day leaves out the
//      next asks first, the facts nearest to fading before the rest. A ×0 fact is one rule (anything times 0 is 0), not
//      a fact to keep fluent: once it is answered right it comes back only when missed or
//      when its recall would fade, never in this round.
//   4. The learner's most frequent confusion among the session's facts is asked side by
//      side once (７×８, then ６×８); everywhere else the two are kept apart.
//
// While the session runs (PracticeSession), a wrong answer brings the fact back at the
// end of the session until it is answered right; a second miss shows it again with its
// answer instead, and it waits for the next session.

#include "practice/learner_state.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tamireso {

inline constexpr int kMaxSessionQuestions = 20; // about five minutes at a child's pace
// New facts take up to half a session, whatever is due and however many came earlier in
// the day. A fact never met is never kept: with a cap a day, or none while much is due, a
// child with five minutes a day met the last tables a month late, too late for them to
// last through a holiday (the learning bench: half as many kept after a week away). What
// is due waits a session with little loss; half the session still goes to it.
inline constexpr int kNewPerSession = kMaxSessionQuestions / 2;
inline constexpr int kReviewQuestions = kMaxSessionQuestions;
inline constexpr int kNewAskGap = 3;
inline constexpr int kMaxExtraQuestions = 5; // misses near the end may lengthen a session this much
// No table waits for the ones before it to be fluent. Practice that mixes kinds of
// problem, rather than finishing one kind before the next, left fourth-graders twice as
// able to solve them a day later (Taylor and Rohrer, 2010, "The effects of interleaved
// practice", Applied Cognitive Psychology 24, 837–848); and a fact taught late has fewer
// days left to last. Waiting until half the facts of the tables before were fluent held
// back the last tables of a child who forgets much overnight by a week or more (the
// learning bench: its half-life child, at five minutes a day, met the last of the 81 on
// its tenth day; now on its sixth).

struct SessionItem {
    enum class Kind {
        Show, // the fact with its answer and recitation, nothing to answer
        Ask,
    };
    enum class Reason {
        Weak,     // missed, and not yet right on another day
        Due,      // its interval has passed, or its last answer was wrong
        New,      // met for the first time in this session
        Review,   // room left: a known fact nearest to fading
        Contrast, // asked beside the fact it is confused with
        Again,    // answered wrong earlier in this session
    };
    Fact fact;
    Kind kind = Kind::Ask;
    Reason reason = Reason::Due;

    friend bool operator==(const SessionItem&, const SessionItem&) = default;
};

struct SessionPlan {
    std::vector<SessionItem> items;
    // The confused pair asked side by side, kept apart everywhere else.
    std::optional<std::pair<Fact, Fact>> contrasted;
};

// The session as planned at `nowMs` (the learner's clock, as in LearnerState).
SessionPlan planSession(const LearnerState& state, std::int64_t nowMs);
// The facts it asks, in order (what --practice-plan prints).
std::vector<Fact> questionsOf(const std::vector<SessionItem>& items);

// にがてな　もんだい, the one list of weak facts that にがてなもんだい asks, the learner's
// printed page lists and the class's view counts, at most `most`, weakest first:
//   1. the facts missed: the last answer wrong, or (with `practice`) missed and not yet
//      right on another day, as きょうのれんしゅう keeps them, the latest miss first;
//   2. then those slow (ゆっくり), slowest first.
// A fact is weak only where `progress` shows it neither すらすら nor できる, or where
// practice still holds it missed and the grid shows it short of すらすら: a cell that
// says すらすら is never on the list, and a fact answered right within 6 s once is
// not weak. Without `practice` (the class server keeps no days) the grid alone decides.
std::vector<Fact> weakestFacts(const Progress& progress, const LearnerState* practice, int most = 10);

// One session being worked through: the planned items, and the misses coming back.
class PracticeSession {
public:
    explicit PracticeSession(SessionPlan plan);

    bool finished() const { return m_next >= m_items.size(); }
    const SessionItem& current() const { return m_items.at(m_next); }
    // The current Show item was seen, or the current Ask item answered: on to the next.
    // A wrong answer puts the fact back at the end of the session (never right beside
    // the fact it is confused with), taking the place of the last planned review or due
    // question once the session is full. A fact's second miss in the session shows it
    // next with its answer, and it is not asked again in this session: asked again and
    // again, it would only be guessed.
    void shown();
    void answered(bool correct);

    const std::vector<SessionItem>& items() const { return m_items; }
    int questionCount() const;

private:
    std::vector<SessionItem> m_items;
    std::optional<std::pair<Fact, Fact>> m_apart;
    std::vector<Fact> m_missed; // once in this session
    std::size_t m_next = 0;
};

} // namespace tamireso
