#include "quiz/timed_check.h"

#include "drill/checked.h"

#include <algorithm>
#include <string>

namespace tamireso {

namespace {

std::vector<int> checkTables(const TableChoices& choices)
{
    std::vector<int> tables;
    const bool all = choices.allTables || choices.allTablesWithZero;
    for (int table = all ? 2 : 1; table <= 9; ++table) {
        if (all || choices.singleTable[table])
            tables.push_back(table);
    }
    return tables;
}

template <typename T> void shuffleAll(std::vector<T>& items, RandomSource& random)
{
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
        std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(random.uniformBelow(i + 1))]);
}

// Whether the fact at position i differs from both its neighbours.
bool standsAlone(const std::vector<Fact>& facts, std::size_t i)
{
    return (i == 0 || !(facts[i - 1] == facts[i])) && (i + 1 == facts.size() || !(facts[i + 1] == facts[i]));
}

// A fact that follows itself is swapped with one from further away where both then
// stand alone. Only a table chosen alone repeats its facts, three times at most over
// 25 questions, so such a place is always there.
void separateRepeats(std::vector<Fact>& facts)
{
    for (std::size_t i = 1; i < facts.size(); ++i) {
        if (!(facts[i] == facts[i - 1]))
            continue;
        for (std::size_t j = 0; j < facts.size(); ++j) {
            if (j + 1 >= i && j <= i + 1)
                continue; // i itself and its neighbours
            std::swap(facts[i], facts[j]);
            if (standsAlone(facts, i) && standsAlone(facts, j))
                break;
            std::swap(facts[i], facts[j]);
        }
    }
}

} // namespace

std::vector<Fact> dealCheck(const TableChoices& choices, RandomSource& random)
{
    random.reseedFromClock();
    std::vector<int> tables = checkTables(choices);
    if (tables.empty())
        return {};
    const int lowestMultiplier = choices.multiplierZero ? 0 : 1;

    // Which tables get one question more than the others is drawn too, so that over
    // many checks no table is favoured.
    shuffleAll(tables, random);
    const int tableCount = static_cast<int>(tables.size());
    std::vector<Fact> facts;
    facts.reserve(kCheckQuestionCount);
    for (int t = 0; t < tableCount; ++t) {
        const int questions = kCheckQuestionCount / tableCount + (t < kCheckQuestionCount % tableCount ? 1 : 0);
        std::vector<int> multipliers;
        for (int q = 0; q < questions; ++q) {
            if (multipliers.empty()) {
                for (int b = lowestMultiplier; b <= 9; ++b)
                    multipliers.push_back(b);
                shuffleAll(multipliers, random);
            }
            facts.push_back({tables[static_cast<std::size_t>(t)], multipliers.back()});
            multipliers.pop_back();
        }
    }
    shuffleAll(facts, random);
    separateRepeats(facts);
    return facts;
}

TimedCheck::TimedCheck(const std::vector<Fact>& facts, const Clock& clock) : m_clock(clock)
{
    m_items.reserve(facts.size());
    for (const Fact& fact : facts) {
        if (fact.multiplicand < 0 || fact.multiplicand > 9 || fact.multiplier < 0 || fact.multiplier > 9)
            throw DrillCheckFailed("a check's fact outside the table: " + std::to_string(fact.multiplicand) + " × " +
                                   std::to_string(fact.multiplier));
        m_items.push_back({fact, CheckOutcome::NotAsked, std::nullopt, 0});
    }
    m_phase = m_items.empty() ? CheckPhase::Finished : CheckPhase::Showing;
    m_openedAt = nowMs();
}

const Fact& TimedCheck::fact() const
{
    if (m_phase != CheckPhase::Showing)
        throw DrillCheckFailed("the check shows no question now");
    return m_items[static_cast<std::size_t>(m_index)].fact;
}

std::int64_t TimedCheck::shownAt() const
{
    return m_shownAt.value_or(m_openedAt);
}

void TimedCheck::questionShown()
{
    update();
    if (m_phase == CheckPhase::Showing && !m_shownAt)
        m_shownAt = nowMs();
}

void TimedCheck::setEntry(std::optional<int> value)
{
    if (value && (*value < 0 || *value > 99))
        throw DrillCheckFailed("an answer of " + std::to_string(*value) + ": the field takes two digits at most");
    if (m_phase == CheckPhase::Showing)
        m_entry = value;
}

void TimedCheck::submit()
{
    // The time may have run out before the key was handled: then the time's end, not
    // the key, ended the question.
    update();
    if (m_phase == CheckPhase::Showing && m_entry)
        endQuestion(m_entry, nowMs());
}

void TimedCheck::update()
{
    const std::int64_t now = nowMs();
    for (;;) {
        if (m_phase == CheckPhase::Showing && now >= shownAt() + kCheckShowMs) {
            endQuestion(m_entry, shownAt() + kCheckShowMs);
        } else if (m_phase == CheckPhase::Resting && now >= m_restEndsAt) {
            startQuestion(m_restEndsAt);
        } else {
            return;
        }
    }
}

void TimedCheck::stop()
{
    if (m_phase == CheckPhase::Finished)
        return;
    m_stopped = true;
    m_phase = CheckPhase::Finished;
    m_entry.reset();
}

void TimedCheck::endQuestion(std::optional<int> given, std::int64_t at)
{
    CheckItem& item = m_items[static_cast<std::size_t>(m_index)];
    item.given = given;
    if (!given)
        item.outcome = CheckOutcome::Unanswered;
    else
        item.outcome = *given == item.fact.product() ? CheckOutcome::Right : CheckOutcome::Wrong;
    item.milliseconds = std::clamp<std::int64_t>(at - shownAt(), 0, kCheckShowMs);
    m_entry.reset();
    // The last question needs no rest after it: the results come at once.
    if (m_index + 1 == questionCount()) {
        m_phase = CheckPhase::Finished;
        return;
    }
    m_phase = CheckPhase::Resting;
    m_restEndsAt = at + kCheckRestMs;
}

void TimedCheck::startQuestion(std::int64_t at)
{
    ++m_index;
    m_openedAt = at;
    m_shownAt.reset();
    m_phase = CheckPhase::Showing;
}

std::optional<std::int64_t> TimedCheck::msUntilChange() const
{
    const std::int64_t now = nowMs();
    switch (m_phase) {
    case CheckPhase::Showing: return std::max<std::int64_t>(0, shownAt() + kCheckShowMs - now);
    case CheckPhase::Resting: return std::max<std::int64_t>(0, m_restEndsAt - now);
    case CheckPhase::Finished: break;
    }
    return std::nullopt;
}

std::int64_t TimedCheck::remainingMs() const
{
    if (m_phase != CheckPhase::Showing)
        return 0;
    return std::clamp<std::int64_t>(shownAt() + kCheckShowMs - nowMs(), 0, kCheckShowMs);
}

CheckResults TimedCheck::results() const
{
    CheckResults results;
    results.questionCount = questionCount();
    results.stopped = m_stopped;
    for (const CheckItem& item : m_items) {
        switch (item.outcome) {
        case CheckOutcome::Right:
            ++results.right;
            if (!m_stopped)
                results.passed.push_back(item.fact);
            break;
        case CheckOutcome::Wrong: results.wrong.push_back(item); break;
        case CheckOutcome::Unanswered: results.unanswered.push_back(item); break;
        case CheckOutcome::NotAsked: break;
        }
    }
    return results;
}

} // namespace tamireso
