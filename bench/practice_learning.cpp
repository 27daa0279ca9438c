// The learning simulation: a simulated child practises 5 or 10 minutes a day for 60 days
// under each of five ways of choosing questions, and we count the facts that come at once
// the morning after, and after a break of 7 and of 30 days.
//
// The child's memory is not FSRS's (that would only grade the scheduler by its own
// model) but ACT-R's declarative memory with the spacing effect of Pavlik and Anderson
// (2005, "Practice and forgetting effects on vocabulary memory: an activation-based model
// of the spacing effect", Cognitive Science 29):
//
//   activation   m(t) = β + ln Σᵢ tᵢ^(−dᵢ)      tᵢ: the age of presentation i
//   decay        dᵢ = c·e^(m at presentation i) + a   (well-learnt facts decay faster:
//                                                     the spacing effect)
//   recall       when m + ε > τ, ε logistic noise of scale s
//   latency      F·e^(−(m + ε)) + fixed time
//   between days the time counts h times (psychological time)
//
// with their published c = 0.217, a = 0.177, τ = −0.704, s = 0.255 and h = 0.025. β is
// a difficulty per fact (and per child). The latency's F and fixed time are ours: the
// paper timed adults reading words, we time a child typing two digits. Two children:
//   - the quick child (F = 1 s, 1 s to read and type): a known fact in under 2 s;
//   - the slower child, who takes 2–4 s on a known fact: 4 s for a fact just recalled
//     (activation at τ) and 2 s for the strongest (0.4, the 95th percentile of the
//     activations this model reaches after 60 days of a whole-table test for 10 minutes
//     a day), which gives F = 1.5 s and a fixed 1 s.
// Both chosen from the routines' runs, never from the planner's, and never changed to
// suit a scheduler.
//
// A third child is of another family: exponential forgetting with a half-life, as in
// half-life regression (Settles and Meeder, 2016, "A trainable spaced repetition model
// for language learning", ACL):
//
//   recall       p = 2^(−Δ/h)            Δ: days since the fact was last presented
//   half-life    log2 h grows by 2.4·(1 − p) at each presentation (asked, or shown)
//
// 2.4 and the first half-life, 2^(2.4 − 16.5) days (5 s), are Pimsleur's graduated
// intervals (1967, "A memory schedule", Modern Language Journal 51) as Settles and Meeder
// cast them in half-life regression (weights 2.4 per right answer, −16.5 bias); their
// bounds on h, 15 minutes to 9 months (274 days), bound it here above. The factor
// (1 − p) is the error-correcting increment of Mozer et al.'s multiscale context model
// (2009, "Predicting the optimal spacing of study", NIPS 22): what a presentation adds
// shrinks as the memory is already strong, so that massed repetition adds little and a
// retrieval near forgetting adds a full step. A difficulty per fact, drawn as for the
// other children, shifts log2 h. This child recalls a fact in 2 s when p is 1 and in
// 4 s at the edge of forgetting: 2 s + 2 s·(1 − p), so a fact is within 3 s only while
// p ≥ 0.5 (a miss takes 4 s). Nothing of it was set from a run of the planner.
//
// A fact is automatic when it is recalled within 3 s with probability at least 0.9.
//
// practice_learning [--seeds N] [--days N] [--threads N]

#include "bench/median.h"
#include "practice/fast_calibration.h"
#include "practice/forecast.h"
#include "practice/learner_state.h"
#include "practice/session_plan.h"
#include "progress/progress.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace tamireso;
using bench::median;

namespace {

// Pavlik and Anderson (2005).
constexpr double kDecayScale = 0.217;      // c
constexpr double kDecayIntercept = 0.177;  // a
constexpr double kThreshold = -0.704;      // τ
constexpr double kNoise = 0.255;           // s
constexpr double kBetweenSessions = 0.025; // h
constexpr double kAutomaticSeconds = 3.0;
constexpr double kAutomaticProbability = 0.9;
constexpr double kTimedCheckSeconds = 6.0;
// What a question costs beyond the answer: the feedback's pause after a right answer,
// reading the right answer and pressing Enter after a wrong one; a fact shown with its
// recitation is read in this long.
constexpr double kRightFeedbackSeconds = 0.8;
constexpr double kWrongFeedbackSeconds = 3.0;
constexpr double kShowSeconds = 4.0;

// Pimsleur's intervals as half-life regression's weights (Settles and Meeder, 2016), and
// their upper bound on the half-life; half-lives in days, as log2.
constexpr double kHalfLifeStep = 2.4;
constexpr double kHalfLifeBias = -16.5;
constexpr double kLongestHalfLifeLog2 = 8.0980; // log2 274 days, 9 months
constexpr double kHalfLifeFastSeconds = 2.0;    // a fact it is sure of
constexpr double kHalfLifeEdgeSeconds = 4.0;    // a fact at the edge of forgetting, and a miss

enum class Family {
    ActR,     // Pavlik and Anderson's activation
    HalfLife, // exponential forgetting, the half-life growing by error correction
};

// How long a child takes to answer: for ACT-R, F·e^(−activation) + the fixed time to
// read and type.
struct Child {
    const char* name;
    double latencyScale; // F, seconds
    double fixedSeconds;
    Family family = Family::ActR;
};
constexpr std::array<Child, 3> kChildren = {{
    {"the quick child (a known fact in under 2 s)", 1.0, 1.0},
    {"the slower child (a known fact in 2–4 s)", 1.5, 1.0},
    {"the half-life child (a known fact in 2–4 s)", 0, 0, Family::HalfLife},
}};

constexpr int kFacts = 81;
constexpr double kDaySeconds = 24 * 60 * 60;

int factIndex(const Fact& fact)
{
    return (fact.multiplicand - 1) * 9 + (fact.multiplier - 1);
}
Fact factAt(int index)
{
    return {index / 9 + 1, index % 9 + 1};
}

// One simulated child.
class Learner {
public:
    Learner(std::uint32_t seed, const Child& child) : m_random(seed), m_child(child)
    {
        std::normal_distribution<double> spread(0.0, 0.25);
        const double own = spread(m_random);
        for (int i = 0; i < kFacts; ++i) {
            const Fact fact = factAt(i);
            // Larger products are harder (７×８ more than ２×３), each fact a little its own.
            m_difficulty[static_cast<std::size_t>(i)] =
                own + spread(m_random) - 0.4 * (fact.multiplicand * fact.multiplier) / 81.0;
        }
    }

    // Seconds go by: for ACT-R's psychological time within practice one for one, between
    // days h times.
    void practiseFor(double seconds)
    {
        m_now += seconds;
        m_clock += seconds;
    }
    void awayFor(double seconds)
    {
        m_now += kBetweenSessions * seconds;
        m_clock += seconds;
    }

    // The half-life child's chance of recall now.
    double recall(int fact) const
    {
        const auto i = static_cast<std::size_t>(fact);
        if (!m_presented[i])
            return 0;
        const double days = (m_clock - m_lastSeen[i]) / kDaySeconds;
        return std::exp2(-days / std::exp2(m_halfLifeLog2[i]));
    }

    double activation(int fact) const
    {
        const auto& traces = m_traces[static_cast<std::size_t>(fact)];
        if (traces.empty())
            return -std::numeric_limits<double>::infinity();
        double sum = 0;
        for (const Trace& trace : traces)
            sum += std::pow(std::max(m_now - trace.at, 1.0), -trace.decay);
        return m_difficulty[static_cast<std::size_t>(fact)] + std::log(sum);
    }

    // A question: whether it is recalled and in how many seconds; the answer, or the right
    // answer shown after a miss, is one more presentation.
    struct Trial {
        bool correct = false;
        double seconds = 0;
    };
    Trial ask(int fact)
    {
        if (m_child.family == Family::HalfLife) {
            const double p = recall(fact);
            std::uniform_real_distribution<double> uniform(0.0, 1.0);
            Trial trial;
            trial.correct = uniform(m_random) < p;
            trial.seconds = trial.correct
                                ? kHalfLifeFastSeconds + (kHalfLifeEdgeSeconds - kHalfLifeFastSeconds) * (1 - p)
                                : kHalfLifeEdgeSeconds;
            presentHalfLife(fact, p);
            practiseFor(trial.seconds + (trial.correct ? kRightFeedbackSeconds : kWrongFeedbackSeconds));
            return trial;
        }
        const double m = activation(fact);
        std::uniform_real_distribution<double> uniform(1e-9, 1.0 - 1e-9);
        const double u = uniform(m_random);
        const double noisy = m + kNoise * std::log(u / (1.0 - u));
        Trial trial;
        trial.correct = noisy > kThreshold;
        trial.seconds = m_child.latencyScale * std::exp(-(trial.correct ? noisy : kThreshold)) + m_child.fixedSeconds;
        present(fact, m);
        practiseFor(trial.seconds + (trial.correct ? kRightFeedbackSeconds : kWrongFeedbackSeconds));
        return trial;
    }
    void show(int fact)
    {
        if (m_child.family == Family::HalfLife)
            presentHalfLife(fact, recall(fact));
        else
            present(fact, activation(fact));
        practiseFor(kShowSeconds);
    }

    // The probability that the fact is recalled within kAutomaticSeconds now.
    double automaticChance(int fact) const
    {
        if (m_child.family == Family::HalfLife) {
            // Within 3 s only while 2 s + 2 s·(1 − p) ≤ 3 s.
            const double p = recall(fact);
            return kHalfLifeFastSeconds + (kHalfLifeEdgeSeconds - kHalfLifeFastSeconds) * (1 - p) <= kAutomaticSeconds
                       ? p
                       : 0;
        }
        const double needed =
            std::max(kThreshold, std::log(m_child.latencyScale / (kAutomaticSeconds - m_child.fixedSeconds)));
        return 1.0 / (1.0 + std::exp((needed - activation(fact)) / kNoise));
    }
    bool automatic(int fact) const { return automaticChance(fact) >= kAutomaticProbability; }
    // The expected score of the 25-question timed check (６ s a question, its facts from
    // ２ to ９) now.
    double timedCheckScore() const
    {
        if (m_child.family == Family::HalfLife) {
            // Every recall comes within the check's 6 s.
            double sum = 0;
            for (int i = 9; i < kFacts; ++i)
                sum += recall(i);
            return kTimedCheckQuestions * sum / (kFacts - 9);
        }
        const double needed =
            std::max(kThreshold, std::log(m_child.latencyScale / (kTimedCheckSeconds - m_child.fixedSeconds)));
        double sum = 0;
        int facts = 0;
        for (int i = 9; i < kFacts; ++i) {
            sum += 1.0 / (1.0 + std::exp((needed - activation(i)) / kNoise));
            ++facts;
        }
        return kTimedCheckQuestions * sum / facts;
    }
    int automaticCount() const
    {
        int count = 0;
        for (int i = 0; i < kFacts; ++i)
            count += automatic(i) ? 1 : 0;
        return count;
    }

    std::mt19937& random() { return m_random; }

private:
    struct Trace {
        double at = 0;
        double decay = 0;
    };
    void present(int fact, double m)
    {
        const double decay = std::isfinite(m) ? kDecayScale * std::exp(m) + kDecayIntercept : kDecayIntercept;
        m_traces[static_cast<std::size_t>(fact)].push_back({m_now, decay});
    }

    void presentHalfLife(int fact, double p)
    {
        const auto i = static_cast<std::size_t>(fact);
        if (!m_presented[i])
            m_halfLifeLog2[i] = kHalfLifeBias + m_difficulty[i];
        m_presented[i] = true;
        m_halfLifeLog2[i] = std::min(m_halfLifeLog2[i] + kHalfLifeStep * (1 - p), kLongestHalfLifeLog2);
        m_lastSeen[i] = m_clock;
    }

    std::mt19937 m_random;
    Child m_child;
    // The half-life child: log2 of each fact's half-life in days, and when it was last
    // presented, on the clock of real seconds.
    std::array<double, kFacts> m_halfLifeLog2{};
    std::array<double, kFacts> m_lastSeen{};
    std::array<bool, kFacts> m_presented{};
    double m_clock = 0;
    std::array<double, kFacts> m_difficulty{};
    std::array<std::vector<Trace>, kFacts> m_traces;
    double m_now = 0;
};

// One day's practice under a policy: questions until the day's minutes are used.
struct Day {
    int number = 0;           // 0 to 59
    std::int64_t startMs = 0; // on the child's clock, for the schedulers that count days
    double seconds = 600;     // the day's minutes
    bool last = false;        // the day before the break
};

class Policy {
public:
    virtual ~Policy() = default;
    virtual void practise(Learner& learner, const Day& day) = 0;
    // The pace of fading the planner fitted to the child, for the policies that fit one.
    virtual double fadePace() const { return 0; }
    // For the policies that review: the review questions asked, and of them those that
    // asked a fact more often today than a fact known at the day's start.
    virtual std::pair<int, int> reviewSpread() const { return {0, 0}; }
    // The planner's state of the child, for the policies that keep one.
    virtual const LearnerState* state() const { return nullptr; }
};

// Asks `fact`, and returns whether it was right, with the seconds it took.
Learner::Trial timedAsk(Learner& learner, int fact, double& used)
{
    const Learner::Trial trial = learner.ask(fact);
    used += trial.seconds + (trial.correct ? kRightFeedbackSeconds : kWrongFeedbackSeconds);
    return trial;
}

// きょうのれんしゅう: one session after another.
class PracticePolicy final : public Policy {
public:
    // holidayDays > 0: the last day's sessions are やすみの　まえ for so many days, as
    // long as it finds facts that would fade.
    explicit PracticePolicy(int holidayDays = 0) : m_holidayDays(holidayDays) {}
    void practise(Learner& learner, const Day& day) override
    {
        double used = 0;
        std::array<int, 100> asksToday{};
        std::vector<std::size_t> known;
        // The ×0 facts, one rule, leave the round once answered right: the spread is
        // counted over the 81.
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b)
                if (m_state.at({a, b}).introduced())
                    known.push_back(static_cast<std::size_t>(a) * 10 + static_cast<std::size_t>(b));
        const auto count = [&](const SessionItem& item) {
            if (item.kind != SessionItem::Kind::Ask)
                return;
            const std::size_t index =
                static_cast<std::size_t>(item.fact.multiplicand) * 10 + static_cast<std::size_t>(item.fact.multiplier);
            if (item.reason == SessionItem::Reason::Review) {
                ++m_reviews;
                const bool behind = std::any_of(known.begin(), known.end(),
                                                [&](std::size_t other) { return asksToday[other] < asksToday[index]; });
                m_unspread += behind ? 1 : 0;
            }
            ++asksToday[index];
        };
        while (used < day.seconds) {
            const std::int64_t now = day.startMs + static_cast<std::int64_t>(used * 1000);
            SessionPlan plan;
            if (day.last && m_holidayDays > 0)
                plan = planBeforeHoliday(m_state, now, m_holidayDays);
            if (plan.items.empty())
                plan = planSession(m_state, now);
            PracticeSession session(std::move(plan));
            if (session.finished())
                return; // nothing to plan: cannot happen once a fact is met
            while (!session.finished() && used < day.seconds) {
                const SessionItem item = session.current();
                const int fact = factIndex(item.fact);
                count(item);
                if (item.fact.multiplicand == 0 || item.fact.multiplier == 0) {
                    // The ×0 facts are not among the 81 the child is measured on: they
                    // cost their time and are always right.
                    used += item.kind == SessionItem::Kind::Show ? kShowSeconds : 2.0 + kRightFeedbackSeconds;
                    learner.practiseFor(item.kind == SessionItem::Kind::Show ? kShowSeconds : 2.8);
                    add(item.fact, true, 2000, day.startMs + static_cast<std::int64_t>(used * 1000), item);
                    if (item.kind == SessionItem::Kind::Show)
                        session.shown();
                    else
                        session.answered(true);
                    continue;
                }
                if (item.kind == SessionItem::Kind::Show) {
                    learner.show(fact);
                    used += kShowSeconds;
                    session.shown();
                    continue;
                }
                const Learner::Trial trial = timedAsk(learner, fact, used);
                add(item.fact, trial.correct, static_cast<std::int64_t>(trial.seconds * 1000),
                    day.startMs + static_cast<std::int64_t>(used * 1000), item);
                session.answered(trial.correct);
            }
        }
    }

    double fadePace() const override { return m_state.fadePace(); }
    const LearnerState* state() const override { return &m_state; }
    std::pair<int, int> reviewSpread() const override { return {m_reviews, m_unspread}; }

private:
    void add(const Fact& fact, bool correct, std::int64_t ms, std::int64_t at, const SessionItem& item)
    {
        if (item.kind == SessionItem::Kind::Show)
            return;
        m_state.add({fact, correct ? fact.multiplicand * fact.multiplier : -1, correct, ms, at, AnswerOrder::Practice});
    }
    LearnerState m_state;
    int m_holidayDays = 0;
    int m_reviews = 0;
    int m_unspread = 0;
};

// A test of all 81 facts, again and again: のぼり (1×1 … 9×9) or バラ (shuffled at each pass).
class WholeTablePolicy final : public Policy {
public:
    explicit WholeTablePolicy(bool shuffled) : m_shuffled(shuffled) {}
    void practise(Learner& learner, const Day& day) override
    {
        double used = 0;
        std::vector<int> order(kFacts);
        std::iota(order.begin(), order.end(), 0);
        while (used < day.seconds) {
            if (m_shuffled)
                std::shuffle(order.begin(), order.end(), learner.random());
            for (int fact : order) {
                if (used >= day.seconds)
                    break;
                timedAsk(learner, fact, used);
            }
        }
    }

private:
    bool m_shuffled;
};

// にがてなもんだい only, as the test window offers it: the grid's weak facts (at most
// ten); with none (the first day, or none wrong or slow) the child takes the whole test
// in バラ order.
class WeakestPolicy final : public Policy {
public:
    void practise(Learner& learner, const Day& day) override
    {
        double used = 0;
        while (used < day.seconds) {
            std::vector<int> facts;
            for (const Fact& fact : weakestFacts(m_tally.progress(), nullptr))
                facts.push_back(factIndex(fact));
            if (facts.empty()) {
                facts.resize(kFacts);
                std::iota(facts.begin(), facts.end(), 0);
                std::shuffle(facts.begin(), facts.end(), learner.random());
            }
            for (int fact : facts) {
                if (used >= day.seconds)
                    break;
                const Learner::Trial trial = timedAsk(learner, fact, used);
                const Fact asked = factAt(fact);
                m_tally.add({{asked.multiplicand, asked.multiplier},
                             trial.correct,
                             static_cast<std::int64_t>(trial.seconds * 1000),
                             m_quiz});
            }
            ++m_quiz;
        }
    }

private:
    ProgressTally m_tally;
    int m_quiz = 0;
};

// Five boxes, box k asked every 2^(k−1) days; right moves a fact up a box, wrong back to
// the first, on its first answer of the day. With time left, the day's facts are asked
// again (the ones missed first).
class LeitnerPolicy final : public Policy {
public:
    LeitnerPolicy() { m_box.fill(1); }
    void practise(Learner& learner, const Day& day) override
    {
        std::vector<int> due;
        for (int i = 0; i < kFacts; ++i)
            if (day.number % (1 << (m_box[static_cast<std::size_t>(i)] - 1)) == 0)
                due.push_back(i);
        std::shuffle(due.begin(), due.end(), learner.random());
        double used = 0;
        bool first = true;
        while (used < day.seconds && !due.empty()) {
            for (int fact : due) {
                if (used >= day.seconds)
                    break;
                const Learner::Trial trial = timedAsk(learner, fact, used);
                if (first) {
                    int& box = m_box[static_cast<std::size_t>(fact)];
                    box = trial.correct ? std::min(box + 1, 5) : 1;
                }
            }
            first = false;
            std::stable_sort(due.begin(), due.end(), [this](int a, int b) {
                return m_box[static_cast<std::size_t>(a)] < m_box[static_cast<std::size_t>(b)];
            });
        }
    }

private:
    std::array<int, kFacts> m_box{};
};

struct Outcome {
    int afterDays = 0;        // automatic the morning after the last day
    int afterWeek = 0;        // after a further 7 days without practice
    int afterMonth = 0;       // after a further 30 days without practice, instead
    int dayOf90 = -1;         // the first day after whose night 73 of 81 are automatic, 1-based
    double fadePace = 0;      // as the planner fitted it
    int reviews = 0;          // review questions asked
    int unspread = 0;         // of them, a fact asked more often that day than one known
    double foretoldWeek = -1; // the forecast of the facts at once after the week, made the morning after
    double spanWeek = -1;     // the plan's span model's count of facts at 0.9 or more, as it was foretold before
    double trueWeek = 0;      // the child's true chances after the week, added up
    double foretoldScore = 0; // and of the timed check's score after the week
    double scoreAfterWeek = 0;
    int evidence = 0; // the first answers of a day the forecast's curve was fitted from
    FastCurve curve;
    FastCalibration calibration;
    // Each fact's chance of coming at once after the week, foretold by the forecast's
    // curve and by the plan's span model, against the child's true probability then.
    std::array<double, kFacts> foretold{};
    std::array<double, kFacts> spanForetold{};
    std::array<double, kFacts> truth{};
};

// 2026-12-01, 16:00 on the child's clock: after school.
constexpr std::int64_t kFirstDayMs = 20'423LL * kDayMs + 16LL * 60 * 60 * 1000;

Outcome run(Policy& policy, const Child& child, std::uint32_t seed, int days, double dailySeconds)
{
    Learner learner(seed, child);
    Outcome outcome;
    for (int d = 0; d < days; ++d) {
        policy.practise(learner, {d, kFirstDayMs + d * kDayMs, dailySeconds, d == days - 1});
        learner.awayFor(kDaySeconds - dailySeconds);
        if (outcome.dayOf90 < 0 && learner.automaticCount() >= 73)
            outcome.dayOf90 = d + 1;
    }
    outcome.afterDays = learner.automaticCount();
    outcome.fadePace = policy.fadePace();
    std::tie(outcome.reviews, outcome.unspread) = policy.reviewSpread();
    Learner week = learner;
    week.awayFor(7 * kDaySeconds);
    outcome.afterWeek = week.automaticCount();
    if (const LearnerState* state = policy.state()) {
        const std::int64_t morning = kFirstDayMs + days * kDayMs - 8LL * 60 * 60 * 1000;
        const Forecast foretold = forecast(*state, morning);
        outcome.foretoldWeek = foretold.automatic;
        outcome.foretoldScore = foretold.timedCheckScore;
        outcome.scoreAfterWeek = week.timedCheckScore();
        outcome.evidence = foretold.evidence;
        outcome.calibration = state->calibration();
        outcome.curve = outcome.calibration.curve();
        outcome.spanWeek = 0;
        for (int i = 0; i < kFacts; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const FactState& fact = state->at(factAt(i));
            outcome.foretold[at] = fact.foretoldFastChance(morning + 7 * kDayMs, outcome.curve);
            outcome.spanForetold[at] = fact.fastChance(morning + 7 * kDayMs, state->fadePace());
            outcome.spanWeek += outcome.spanForetold[at] >= kFastTarget ? 1 : 0;
            outcome.truth[at] = week.automaticChance(i);
            outcome.trueWeek += outcome.truth[at];
        }
    }
    learner.awayFor(30 * kDaySeconds);
    outcome.afterMonth = learner.automaticCount();
    return outcome;
}

// How near the chances foretold come to the child's true ones, over facts: the Brier
// score the chances would get on average against the first answers after the week
// (the squared distance to the true chance, plus the chance's own variance, which no
// forecast can remove), and the calibration error (over bands of a tenth of the
// foretold chance, the gap between the mean foretold and the mean true chance, weighted
// by the facts in the band).
struct Reliability {
    double brier = 0;
    double calibrationError = 0;
};
template <typename Chances>
Reliability reliability(const std::vector<const Chances*>& foretold, const std::vector<const Chances*>& truth)
{
    std::array<int, 10> facts{};
    std::array<double, 10> sumForetold{};
    std::array<double, 10> sumTrue{};
    Reliability result;
    int total = 0;
    for (std::size_t r = 0; r < foretold.size(); ++r) {
        for (std::size_t i = 0; i < foretold[r]->size(); ++i) {
            const double p = (*foretold[r])[i];
            const double q = (*truth[r])[i];
            result.brier += (p - q) * (p - q) + q * (1 - q);
            const auto band = std::min<std::size_t>(static_cast<std::size_t>(p * 10), 9);
            ++facts[band];
            sumForetold[band] += p;
            sumTrue[band] += q;
            ++total;
        }
    }
    if (total == 0)
        return result;
    result.brier /= total;
    for (std::size_t b = 0; b < facts.size(); ++b)
        result.calibrationError += std::abs(sumForetold[b] - sumTrue[b]) / total;
    return result;
}

template <typename Jobs, typename Minutes>
void reportCalibration(const Jobs& jobs, const Minutes& minutes, int seeds, int days)
{
    std::printf("\nCalibration of きょうのれんしゅう's forecast, made the morning after day %d, of the week "
                "after (%d seeds):\n\n",
                days, seeds);
    std::printf("| child, minutes a day | first answers fitted from | curve fitted: a, b, c | at once, foretold | "
                "the child's true chances added up | automatic (true chance ≥ 0.9) | the span model's count ≥ 0.9 | "
                "Brier | the span model's Brier | calibration error | the span model's | timed check foretold | "
                "the child's |\n");
    std::printf("|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<const FastCalibration*> allFits;
    std::string bands;
    for (std::size_t c = 0; c < kChildren.size(); ++c) {
        for (std::size_t m = 0; m < minutes.size(); ++m) {
            std::vector<double> evidence, levels, slopes, neverFast, foretold, truth, automatic, span, scores, score;
            std::vector<const std::array<double, kFacts>*> chances, spanChances, trueChances;
            std::array<int, 10> bandFacts{};
            std::array<double, 10> bandForetold{};
            std::array<double, 10> bandTrue{};
            for (const auto& job : jobs) {
                if (job.child != c || job.minutes != m || job.policy != 0)
                    continue;
                const Outcome& o = job.outcome;
                evidence.push_back(o.evidence);
                levels.push_back(o.curve.level);
                slopes.push_back(o.curve.slope);
                neverFast.push_back(o.curve.neverFast);
                foretold.push_back(o.foretoldWeek);
                truth.push_back(o.trueWeek);
                automatic.push_back(o.afterWeek);
                span.push_back(o.spanWeek);
                scores.push_back(o.foretoldScore);
                score.push_back(o.scoreAfterWeek);
                chances.push_back(&o.foretold);
                spanChances.push_back(&o.spanForetold);
                trueChances.push_back(&o.truth);
                allFits.push_back(&o.calibration);
                for (std::size_t i = 0; i < kFacts; ++i) {
                    const auto band = std::min<std::size_t>(static_cast<std::size_t>(o.foretold[i] * 10), 9);
                    ++bandFacts[band];
                    bandForetold[band] += o.foretold[i];
                    bandTrue[band] += o.truth[i];
                }
            }
            const Reliability ours = reliability(chances, trueChances);
            const Reliability before = reliability(spanChances, trueChances);
            const char* name[] = {"quick (ACT-R)", "slower (ACT-R)", "half-life"};
            std::printf("| %s, %d | %.0f | %.2f, %.2f, %.2f | %.1f | %.1f | %.1f | %.1f | %.3f | %.3f | %.3f | %.3f | "
                        "%.1f | %.1f |\n",
                        name[c], minutes[m], median(evidence), median(levels), median(slopes), median(neverFast),
                        median(foretold), median(truth), median(automatic), median(span), ours.brier, before.brier,
                        ours.calibrationError, before.calibrationError, median(scores), median(score));
            // The bands after the table, so that the table stays whole.
            char line[160];
            std::snprintf(line, sizeof line,
                          "\n%s, %d minutes a day: each fact's chance foretold for after the week against the "
                          "child's\n\n",
                          name[c], minutes[m]);
            bands += line;
            bands +=
                "| chance foretold | facts | mean foretold | the child's true chance, mean |\n|---|---:|---:|---:|\n";
            for (std::size_t b = 0; b < bandFacts.size(); ++b) {
                if (bandFacts[b] == 0)
                    continue;
                std::snprintf(line, sizeof line, "| %.1f–%.1f | %d | %.2f | %.2f |\n", static_cast<double>(b) / 10,
                              static_cast<double>(b + 1) / 10, bandFacts[b], bandForetold[b] / bandFacts[b],
                              bandTrue[b] / bandFacts[b]);
                bands += line;
            }
        }
    }
    std::printf("%s", bands.c_str());
    FastCalibration pooled;
    for (const FastCalibration* fit : allFits)
        pooled.merge(*fit);
    const FastCurve likeliest = pooled.curve();
    std::printf("\n(The curve σ(a − b·ln(gap/span)), c the chance of a fact never yet fast; "
                "fast_calibration.h.)\nThe curve likeliest for the first answers of all the children pooled (%d "
                "answers): a = %.2f, b = %.2f, c = %.3f; the defaults are a = %.2f, b = %.2f, c = %.3f.\n",
                pooled.observations(), likeliest.level, likeliest.slope, likeliest.neverFast, kDefaultFastLevel,
                kDefaultFastSlope, kDefaultNeverFastChance);
}

} // namespace

int main(int argc, char** argv)
{
    int seeds = 20;
    int days = 60;
    int threads = 4;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seeds") == 0)
            seeds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--days") == 0)
            days = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--threads") == 0)
            threads = std::max(1, std::atoi(argv[i + 1]));
    }

    struct Named {
        const char* name;
        std::function<std::unique_ptr<Policy>()> make;
    };
    const std::vector<Named> policies = {
        {"きょうのれんしゅう", [] { return std::make_unique<PracticePolicy>(); }},
        {"きょうのれんしゅう, the last day やすみの　まえ (30 days)",
         [] { return std::make_unique<PracticePolicy>(30); }},
        {"all 81 in のぼり order", [] { return std::make_unique<WholeTablePolicy>(false); }},
        {"all 81 in バラ order", [] { return std::make_unique<WholeTablePolicy>(true); }},
        {"にがてなもんだい only", [] { return std::make_unique<WeakestPolicy>(); }},
        {"five-box Leitner", [] { return std::make_unique<LeitnerPolicy>(); }},
    };
    constexpr std::array<int, 2> kMinutes = {5, 10};

    // Every run on its own: child × minutes × policy × seed, shared out among the threads.
    struct Job {
        std::size_t child, minutes, policy;
        int seed;
        Outcome outcome;
    };
    std::vector<Job> jobs;
    for (std::size_t c = 0; c < kChildren.size(); ++c)
        for (std::size_t m = 0; m < kMinutes.size(); ++m)
            for (std::size_t p = 0; p < policies.size(); ++p)
                for (int seed = 1; seed <= seeds; ++seed)
                    jobs.push_back({c, m, p, seed, {}});
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (std::size_t j = next++; j < jobs.size(); j = next++) {
                Job& job = jobs[j];
                auto policy = policies[job.policy].make();
                job.outcome = run(*policy, kChildren[job.child], static_cast<std::uint32_t>(job.seed), days,
                                  60.0 * kMinutes[job.minutes]);
            }
        });
    for (std::thread& worker : workers)
        worker.join();

    const auto text = [days](double day) {
        return day > days ? std::string("never") : std::to_string(static_cast<int>(std::lround(day)));
    };
    for (std::size_t c = 0; c < kChildren.size(); ++c) {
        for (std::size_t m = 0; m < kMinutes.size(); ++m) {
            std::printf("\n%s, %d minutes a day, medians of %d seeds:\n\n", kChildren[c].name, kMinutes[m], seeds);
            std::printf("| policy | automatic after day %d | after a 7-day break | after a 30-day break | first day "
                        "with 73 of 81 |\n",
                        days);
            std::printf("|---|---:|---:|---:|---:|\n");
            int reviews = 0;
            int unspread = 0;
            std::vector<double> paces;
            for (const Job& job : jobs) {
                if (job.child != c || job.minutes != m || job.policy != 0)
                    continue;
                reviews += job.outcome.reviews;
                unspread += job.outcome.unspread;
                paces.push_back(job.outcome.fadePace);
            }
            std::vector<double> weekMedians;
            std::vector<double> monthMedians;
            for (std::size_t p = 0; p < policies.size(); ++p) {
                std::vector<double> after, week, month, dayOf90;
                for (const Job& job : jobs) {
                    if (job.child != c || job.minutes != m || job.policy != p)
                        continue;
                    after.push_back(job.outcome.afterDays);
                    week.push_back(job.outcome.afterWeek);
                    month.push_back(job.outcome.afterMonth);
                    dayOf90.push_back(job.outcome.dayOf90 < 0 ? days + 1 : job.outcome.dayOf90);
                }
                std::printf("| %s | %.1f | %.1f | %.1f | %s |\n", policies[p].name, median(after), median(week),
                            median(month), text(median(dayOf90)).c_str());
                weekMedians.push_back(median(week));
                monthMedians.push_back(median(month));
            }
            // The best daily routine: a whole-table test in either order.
            const double bestWeek = std::max(weekMedians[2], weekMedians[3]);
            const double bestMonth = std::max(monthMedians[2], monthMedians[3]);
            const auto ratio = [](double ours, double best) {
                char figure[32];
                if (best > 0)
                    std::snprintf(figure, sizeof figure, "%.2f ×", ours / best);
                else
                    std::snprintf(figure, sizeof figure, "%.0f against 0", ours);
                return std::string(figure);
            };
            std::printf("\nきょうのれんしゅう against the best daily routine: %s after the week, %s after the "
                        "month (goal: ≥ %.2f ×).\n",
                        ratio(weekMedians[0], bestWeek).c_str(), ratio(monthMedians[0], bestMonth).c_str(),
                        kMinutes[m] == 5 ? 1.3 : 1.0);
            std::printf("With やすみの　まえ on the last day: %s after the week, %s after the month.\n",
                        ratio(weekMedians[1], bestWeek).c_str(), ratio(monthMedians[1], bestMonth).c_str());
            std::printf("The pace of fading きょうのれんしゅう fitted to the child: %.2f (median).\n", median(paces));
            std::printf("Review questions that asked a fact more often that day than one known at its start: %d of "
                        "%d (all seeds).\n",
                        unspread, reviews);
        }
    }
    reportCalibration(jobs, kMinutes, seeds, days);
    return 0;
}
