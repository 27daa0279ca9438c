#include "practice/session_plan.h"

#include "practice/teaching_order.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace tamireso {

namespace {

using Kind = SessionItem::Kind;
using Reason = SessionItem::Reason;

struct DueFact {
    Fact fact;
    bool weak = false;
    double fastChance = 0;
    double retrievability = 0;
};

bool timesZero(const Fact& fact)
{
    return fact.multiplicand == 0 || fact.multiplier == 0;
}

// Whether a ×0 fact has its rule: answered right, and not missed last. Anything times 0
// is 0: the rule gives all nineteen at once, so none needs a speed of its own kept up,
// only its recall. In the round of the minutes left they took a fifth of the questions
// that the 81 facts needed (the learning bench: a month away kept half as many).
bool zeroRuleKnown(const Fact& fact, const FactState& facts)
{
    return timesZero(fact) && !facts.lastWrong() && facts.fluency() != Fluency::NotYet;
}

// A ×0 fact whose rule is known is due once FSRS's interval for recall has passed.
bool zeroRuleDue(const FactState& facts, std::int64_t nowMs)
{
    const auto memory = facts.memory();
    const auto lastDay = facts.lastDay();
    return memory && lastDay && dayOf(nowMs) - *lastDay >= fsrs::nextIntervalDays(memory->stability);
}

// The weak first, then what fades first: the least chance of coming at once, then the
// least likely recalled.
std::vector<DueFact> dueFacts(const LearnerState& state, std::int64_t nowMs)
{
    const double pace = state.fadePace();
    std::vector<DueFact> due;
    for (const Fact& fact : teachingOrder()) {
        const FactState& facts = state.at(fact);
        if (!facts.introduced())
            continue;
        if (zeroRuleKnown(fact, facts) ? zeroRuleDue(facts, nowMs) : facts.due(nowMs, pace))
            due.push_back({fact, facts.weak(), facts.fastChance(nowMs, pace), facts.retrievability(nowMs)});
    }
    std::stable_sort(due.begin(), due.end(), [](const DueFact& a, const DueFact& b) {
        if (a.weak != b.weak)
            return a.weak;
        if (a.fastChance != b.fastChance)
            return a.fastChance < b.fastChance;
        return a.retrievability < b.retrievability;
    });
    return due;
}

// The first facts in teaching order not yet taught, up to kNewPerSession: a table does
// not wait until the ones before it are fluent.
std::vector<Fact> newFacts(const LearnerState& state)
{
    std::vector<Fact> chosen;
    for (const Fact& fact : teachingOrder()) {
        if (static_cast<int>(chosen.size()) >= kNewPerSession)
            break;
        if (!state.at(fact).introduced())
            chosen.push_back(fact);
    }
    return chosen;
}

// The known facts nearest to fading, for the minutes that due and new facts leave: those
// asked the fewest times today first, then those last asked on the earliest day, then
// the least chance of coming at once tomorrow, then the slowest. A fact left out of
// yesterday's round so comes first today: with fewer minutes than facts, nearest fading
// alone left out the same sure facts day after day, and those are the ones that could
// last a month away (the learning bench: the quick child at five minutes kept 3 more
// of 81 after a month). One session after another on the same day so goes round every known
// fact before any comes twice, and round again before any comes a third time, as a test
// of the whole table would, but the facts nearest to fading first: with few minutes those
// are the ones asked. `skip` are already in the session.
std::vector<Fact> nearestFading(const LearnerState& state, std::int64_t nowMs, std::size_t most,
                                const std::vector<Fact>& skip)
{
    const std::int64_t today = dayOf(nowMs);
    const double pace = state.fadePace();
    struct Candidate {
        Fact fact;
        int today = 0;
        std::int64_t lastDay = 0;
        double tomorrow = 0;
        std::int64_t typicalMs = 0;
    };
    std::vector<Candidate> met;
    for (const Fact& fact : teachingOrder()) {
        const FactState& facts = state.at(fact);
        if (facts.introduced() && !zeroRuleKnown(fact, facts) &&
            std::find(skip.begin(), skip.end(), fact) == skip.end())
            met.push_back({fact, facts.answersOn(today), facts.lastDay().value_or(0),
                           facts.fastChance(nowMs + kDayMs, pace), facts.typicalMs()});
    }
    std::stable_sort(met.begin(), met.end(), [](const Candidate& a, const Candidate& b) {
        if (a.today != b.today)
            return a.today < b.today;
        if (a.lastDay != b.lastDay)
            return a.lastDay < b.lastDay;
        if (a.tomorrow != b.tomorrow)
            return a.tomorrow < b.tomorrow;
        return a.typicalMs > b.typicalMs;
    });
    std::vector<Fact> facts;
    for (const Candidate& candidate : met) {
        if (facts.size() >= most)
            break;
        facts.push_back(candidate.fact);
    }
    return facts;
}
bool isAsk(const SessionItem& item)
{
    return item.kind == Kind::Ask;
}

bool droppable(const SessionItem& item)
{
    return isAsk(item) && (item.reason == Reason::Review || item.reason == Reason::Due);
}

int countQuestions(const std::vector<SessionItem>& items)
{
    return static_cast<int>(std::count_if(items.begin(), items.end(), isAsk));
}

// Removes the last question that can go, at `from` or later; false when none can.
bool dropLastPlanned(std::vector<SessionItem>& items, std::size_t from)
{
    for (std::size_t i = items.size(); i-- > from;) {
        if (droppable(items[i])) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

// New facts are shown one every other question from the start, each asked kNewAskGap
// questions after it was shown; with nothing else left to ask in between, the next new
// fact is shown first, but never more than kNewAskGap shown and not yet asked (three to
// hold in mind at once, as a teacher brings them), and a waiting one asked early only
// when nothing else remains.
std::vector<SessionItem> interleave(std::deque<SessionItem> base, const std::vector<Fact>& fresh)
{
    struct Waiting {
        Fact fact;
        int askAt = 0;
    };
    std::vector<SessionItem> items;
    std::deque<Waiting> waiting;
    std::size_t nextNew = 0;
    int asked = 0;
    auto show = [&] {
        items.push_back({fresh[nextNew], Kind::Show, Reason::New});
        waiting.push_back({fresh[nextNew], asked + kNewAskGap});
        ++nextNew;
    };
    auto ask = [&](const SessionItem& item) {
        items.push_back(item);
        ++asked;
    };
    while (asked < kMaxSessionQuestions) {
        const bool moreNew = nextNew < fresh.size();
        const bool waitingDue = !waiting.empty() && waiting.front().askAt <= asked;
        const bool roomToShow = waiting.size() < static_cast<std::size_t>(kNewAskGap);
        if (!waitingDue && moreNew && roomToShow && (asked >= 2 * static_cast<int>(nextNew) || base.empty())) {
            show();
        } else if (!waitingDue && !base.empty()) {
            ask(base.front());
            base.pop_front();
        } else if (!waiting.empty()) {
            ask({waiting.front().fact, Kind::Ask, Reason::New});
            waiting.pop_front();
        } else {
            break;
        }
    }
    return items;
}

bool isPair(const Fact& a, const Fact& b, const std::pair<Fact, Fact>& pair)
{
    return (a == pair.first && b == pair.second) || (a == pair.second && b == pair.first);
}

// Moves questions on, one place at a time, wherever the pair would follow each other at
// `from` or later.
void keepApart(std::vector<SessionItem>& items, std::size_t from, const std::pair<Fact, Fact>& pair)
{
    for (std::size_t i = from; i + 1 < items.size(); ++i) {
        if (!isPair(items[i].fact, items[i + 1].fact, pair))
            continue;
        const auto apart =
            std::find_if(items.begin() + static_cast<std::ptrdiff_t>(i) + 2, items.end(), [&](const SessionItem& item) {
                return !(item.fact == pair.first) && !(item.fact == pair.second);
            });
        if (apart != items.end())
            std::rotate(items.begin() + static_cast<std::ptrdiff_t>(i) + 1, apart, apart + 1);
    }
}

// The most frequent confusion with a fact of the session is asked side by side once (the
// other fact moved up if the session asks it anyway, else added); everywhere else the
// two are kept apart.
std::optional<std::pair<Fact, Fact>> contrastConfusion(const LearnerState& state, std::vector<SessionItem>& items)
{
    for (const Confusion& confusion : state.confusions(-1)) {
        const auto partner = confusedWith(confusion.fact, confusion.given);
        if (!partner)
            continue;
        const std::pair<Fact, Fact> pair{confusion.fact, *partner};
        const auto first = std::find_if(items.begin(), items.end(), [&](const SessionItem& item) {
            return isAsk(item) && (item.fact == pair.first || item.fact == pair.second);
        });
        if (first == items.end())
            continue;
        const Fact other = first->fact == pair.first ? pair.second : pair.first;
        const auto at = first - items.begin() + 1;
        const auto later = std::find_if(first + 1, items.end(),
                                        [&](const SessionItem& item) { return isAsk(item) && item.fact == other; });
        // Only a fact the child was taught is set beside another: one never shown would
        // be asked cold.
        if (later == items.end() && !state.at(other).introduced())
            continue;
        if (later != items.end()) {
            std::rotate(items.begin() + at, later, later + 1);
        } else {
            items.insert(items.begin() + at, {other, Kind::Ask, Reason::Contrast});
            if (countQuestions(items) > kMaxSessionQuestions &&
                !dropLastPlanned(items, static_cast<std::size_t>(at) + 1))
                items.erase(items.begin() + at);
        }
        keepApart(items, static_cast<std::size_t>(at) + 1, pair);
        return pair;
    }
    return std::nullopt;
}

} // namespace

SessionPlan planSession(const LearnerState& state, std::int64_t nowMs)
{
    const std::vector<DueFact> due = dueFacts(state, nowMs);
    const std::vector<Fact> fresh = newFacts(state);
    const std::size_t room = static_cast<std::size_t>(kMaxSessionQuestions) - fresh.size();

    std::deque<SessionItem> base;
    for (const DueFact& fact : due) {
        if (base.size() >= room)
            break;
        base.push_back({fact.fact, Kind::Ask, fact.weak ? Reason::Weak : Reason::Due});
    }
    // The room left goes to the known facts nearest to fading, not to a shorter session.
    if (base.size() < room) {
        std::vector<Fact> planned = fresh;
        for (const SessionItem& item : base)
            planned.push_back(item.fact);
        for (const Fact& fact :
             nearestFading(state, nowMs, std::min<std::size_t>(kReviewQuestions, room - base.size()), planned))
            base.push_back({fact, Kind::Ask, Reason::Review});
    }

    SessionPlan plan{interleave(std::move(base), fresh), std::nullopt};
    plan.contrasted = contrastConfusion(state, plan.items);
    return plan;
}

std::vector<Fact> questionsOf(const std::vector<SessionItem>& items)
{
    std::vector<Fact> facts;
    for (const SessionItem& item : items)
        if (isAsk(item))
            facts.push_back(item.fact);
    return facts;
}

std::vector<Fact> weakestFacts(const Progress& progress, const LearnerState* practice, int most)
{
    struct Ranked {
        Fact fact;
        bool missed = false;
        std::int64_t key = 0; // smaller first: the latest miss, or the slowest
    };
    std::vector<Ranked> ranked;
    for (const Fact& fact : teachingOrder()) {
        const FactFigures& figures = progress[fact];
        const FactState* state = practice != nullptr ? &practice->at(fact) : nullptr;
        const bool missedInPractice = state != nullptr && state->weak() && figures.standing != FactStanding::Known;
        if (!isWeakStanding(figures.standing) && !missedInPractice)
            continue;
        const bool missed = figures.standing == FactStanding::Missed || missedInPractice;
        std::int64_t key = 0;
        if (missed)
            key = -(state != nullptr ? state->lastMissMs().value_or(0) : figures.lastAnsweredAt);
        else
            key = -(state != nullptr && state->met() ? state->typicalMs() : figures.medianMilliseconds);
        ranked.push_back({fact, missed, key});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.missed != b.missed)
            return a.missed;
        return a.key < b.key;
    });
    std::vector<Fact> facts;
    for (const Ranked& entry : ranked) {
        if (std::cmp_greater_equal(facts.size(), most))
            break;
        facts.push_back(entry.fact);
    }
    return facts;
}

PracticeSession::PracticeSession(SessionPlan plan) : m_items(std::move(plan.items)), m_apart(plan.contrasted)
{}

int PracticeSession::questionCount() const
{
    return countQuestions(m_items);
}

void PracticeSession::shown()
{
    if (!finished())
        ++m_next;
}

void PracticeSession::answered(bool correct)
{
    if (finished())
        return;
    // A fact shown has nothing to answer: a caller that answers it has only seen it.
    if (!isAsk(current())) {
        shown();
        return;
    }
    const Fact fact = current().fact;
    ++m_next;
    if (correct)
        return;
    if (std::find(m_missed.begin(), m_missed.end(), fact) != m_missed.end()) {
        // Its other questions planned later go too: the next session starts with it.
        for (std::size_t i = m_items.size(); i-- > m_next;)
            if (isAsk(m_items[i]) && m_items[i].fact == fact)
                m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(m_next), {fact, Kind::Show, Reason::Again});
        return;
    }
    m_missed.push_back(fact);
    // At the end of the session, not a few questions on: a retrieval after a longer lag
    // is harder and lasts longer (Pyc and Rawson, 2009, "Testing the retrieval effort
    // hypothesis", J. Memory and Language 60, 437–447: 34 items between retrievals left
    // more recalled a week later than 6). Not beside the fact it is confused with: a
    // question or more before the end, or at the end if nowhere else will do.
    std::size_t at = m_items.size();
    if (m_apart) {
        const auto besidePartner = [&](std::size_t i) {
            return (i > m_next && isPair(fact, m_items[i - 1].fact, *m_apart)) ||
                   (i < m_items.size() && isPair(fact, m_items[i].fact, *m_apart));
        };
        while (at > m_next && besidePartner(at))
            --at;
        if (besidePartner(at))
            at = m_items.size();
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), {fact, Kind::Ask, Reason::Again});
    if (questionCount() <= kMaxSessionQuestions)
        return;
    if (dropLastPlanned(m_items, m_next))
        return;
    // Nothing planned is left to give way: the session grows, but only so far; a fact
    // still missed then is due first in the next session.
    if (questionCount() > kMaxSessionQuestions + kMaxExtraQuestions)
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace tamireso
