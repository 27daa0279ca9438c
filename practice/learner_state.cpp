#include "practice/learner_state.h"

#include "drill/recitation_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tamireso {

namespace {

bool inGrid(const Fact& fact)
{
    return fact.multiplicand >= 0 && fact.multiplicand <= 9 && fact.multiplier >= 0 && fact.multiplier <= 9;
}

std::size_t indexOf(const Fact& fact)
{
    return static_cast<std::size_t>(fact.multiplicand) * 10 + static_cast<std::size_t>(fact.multiplier);
}

bool inOrder(AnswerOrder order)
{
    return order == AnswerOrder::Ascending || order == AnswerOrder::Descending;
}

bool outOfOrder(AnswerOrder order)
{
    return order == AnswerOrder::Random || order == AnswerOrder::FixedList || order == AnswerOrder::Practice;
}

bool fluentAnswer(bool correct, std::int64_t milliseconds)
{
    return correct && milliseconds <= kFluentMs;
}

std::optional<int> swappedDigits(int product)
{
    if (product < 10 || product % 10 == 0 || product / 10 == product % 10)
        return std::nullopt;
    return (product % 10) * 10 + product / 10;
}

} // namespace

bool isAbsence(std::int64_t milliseconds)
{
    return milliseconds > kAbsentAfterMs;
}

fsrs::Grade gradeOf(bool correct, std::int64_t milliseconds)
{
    if (!correct)
        return fsrs::Grade::Again;
    if (milliseconds <= kAutomaticMs)
        return fsrs::Grade::Easy;
    if (milliseconds <= kFluentMs)
        return fsrs::Grade::Good;
    return fsrs::Grade::Hard;
}

std::int64_t dayOf(std::int64_t atMs)
{
    // Floor, not truncation: a clock set before 1970 still changes day at midnight.
    return atMs >= 0 ? atMs / kDayMs : -((-atMs + kDayMs - 1) / kDayMs);
}

std::optional<Fact> confusedWith(const Fact& fact, int given)
{
    if (!inGrid(fact) || given == fact.multiplicand * fact.multiplier)
        return std::nullopt;
    const std::array<Fact, 4> neighbours = {
        Fact{fact.multiplicand - 1, fact.multiplier}, Fact{fact.multiplicand + 1, fact.multiplier},
        Fact{fact.multiplicand, fact.multiplier - 1}, Fact{fact.multiplicand, fact.multiplier + 1}};
    for (const Fact& neighbour : neighbours)
        if (inGrid(neighbour) && neighbour.multiplicand * neighbour.multiplier == given)
            return neighbour;
    return std::nullopt;
}

bool isConfusion(const Fact& fact, int given)
{
    if (!inGrid(fact))
        return false;
    return confusedWith(fact, given).has_value() || swappedDigits(fact.multiplicand * fact.multiplier) == given;
}

std::u16string confusionText(const Confusion& confusion)
{
    return fullWidthNumber(confusion.fact.multiplicand) + u"×" + fullWidthNumber(confusion.fact.multiplier) + u"を　" +
           fullWidthNumber(confusion.given) + u"と　まちがえる（" + fullWidthNumber(confusion.count) + u"かい）";
}

std::optional<FastObservation> FactState::Track::add(const PracticeAnswer& answer)
{
    const std::int64_t day = dayOf(answer.atMs);
    const fsrs::Grade grade = gradeOf(answer.correct, answer.milliseconds);
    const bool stillInView = answer.correct && weak && day == missDay;
    if (!memory)
        memory = fsrs::firstState(grade);
    else if (!stillInView)
        memory =
            fsrs::nextState(*memory, static_cast<int>(std::clamp<std::int64_t>(day - lastDay, 0, 1'000'000)), grade);

    if (!answer.correct) {
        weak = true;
        missDay = day;
        lastMissMs = answer.atMs;
    } else if (weak && day != missDay) {
        weak = false;
    }
    lastWrong = !answer.correct;
    lastMs = answer.atMs;
    lastDayAnswers = answers > 0 && day == lastDay ? lastDayAnswers + 1 : 1;
    lastDay = day;
    const auto slot = static_cast<std::size_t>(answers % 3);
    recentRight[slot] = answer.correct;
    recentMs[slot] = answer.milliseconds;
    times[static_cast<std::size_t>(answers % kTypicalOf)] = answer.milliseconds;
    ++answers;
    return fast.add(day, answer.correct && answer.milliseconds <= kAutomaticMs);
}

std::optional<FastObservation> FactState::add(const PracticeAnswer& answer)
{
    if (isAbsence(answer.milliseconds))
        return std::nullopt;
    if (!m_firstDay)
        m_firstDay = dayOf(answer.atMs);
    if (!m_introducedDay && answer.activity == AnswerActivity::Test)
        m_introducedDay = dayOf(answer.atMs);
    const auto observation = m_all.add(answer);
    const Last last{answer.order, answer.correct, answer.milliseconds};
    if (inOrder(answer.order))
        m_lastInOrder = last;
    if (outOfOrder(answer.order)) {
        m_lastOutOfOrder = last;
        m_outOfOrder.add(answer);
    }
    return observation;
}

std::optional<AnswerOrder> FactState::chain() const
{
    if (!m_lastInOrder || !m_lastOutOfOrder)
        return std::nullopt;
    if (fluentAnswer(m_lastInOrder->correct, m_lastInOrder->milliseconds) &&
        !fluentAnswer(m_lastOutOfOrder->correct, m_lastOutOfOrder->milliseconds))
        return m_lastInOrder->order;
    return std::nullopt;
}

std::u16string FactState::chainText() const
{
    const auto order = chain();
    if (!order)
        return {};
    return *order == AnswerOrder::Ascending ? u"のぼりなら　できる" : u"くだりなら　できる";
}

Fluency FactState::fluency() const
{
    const Track& track = schedule();
    if (track.answers == 0)
        return Fluency::NotYet;
    const auto newest = static_cast<std::size_t>((track.answers - 1) % 3);
    if (!fluentAnswer(track.recentRight[newest], track.recentMs[newest]))
        return Fluency::NotYet;
    if (track.answers >= 3) {
        bool automatic = true;
        for (std::size_t i = 0; i < 3; ++i)
            automatic = automatic && track.recentRight[i] && track.recentMs[i] <= kAutomaticMs;
        if (automatic)
            return Fluency::Automatic;
    }
    return Fluency::Fluent;
}

bool FactState::due(std::int64_t nowMs, double pace) const
{
    const Track& track = schedule();
    if (!track.memory)
        return false;
    if (track.lastWrong)
        return true;
    const std::int64_t elapsed = std::max<std::int64_t>(dayOf(nowMs) - track.lastDay, 0);
    // FSRS aims at recall; the drill aims at recall within 3 s, so a fact not yet
    // automatic comes back every day, however stable its memory.
    if (elapsed > 0 && fluency() != Fluency::Automatic)
        return true;
    // Recall is not enough: a fact comes back before it would stop coming at once, and
    // keeps coming back until it has lasted.
    if (elapsed > 0 && track.fast.chanceOn(dayOf(nowMs), pace) < kFastTarget)
        return true;
    if (!track.fast.kept() && elapsed >= kUnkeptGapDays)
        return true;
    return elapsed >= fsrs::nextIntervalDays(track.memory->stability);
}

std::optional<std::int64_t> FactState::lastMissMs() const
{
    return schedule().lastMissMs;
}

std::optional<std::int64_t> FactState::lastDay() const
{
    const Track& track = schedule();
    if (!track.memory)
        return std::nullopt;
    return track.lastDay;
}

int FactState::answersOn(std::int64_t day) const
{
    const Track& track = schedule();
    return track.memory && track.lastDay == day ? track.lastDayAnswers : 0;
}

double FactState::retrievability(std::int64_t nowMs) const
{
    const Track& track = schedule();
    if (!track.memory)
        return 0;
    const double elapsedDays = static_cast<double>(std::max<std::int64_t>(nowMs - track.lastMs, 0)) / kDayMs;
    return fsrs::retrievability(elapsedDays, track.memory->stability);
}

double FactState::fastChance(std::int64_t nowMs, double pace) const
{
    return schedule().fast.chanceOn(dayOf(nowMs), pace);
}

double FactState::foretoldFastChance(std::int64_t nowMs, const FastCurve& curve) const
{
    const FastMemory& fast = schedule().fast;
    if (!fast.lastDay())
        return 0;
    return curve.chance(fast.spanDays(), static_cast<double>(dayOf(nowMs) - *fast.lastDay()));
}

std::int64_t FactState::typicalMs() const
{
    const Track& track = schedule();
    const int count = std::min(track.answers, kTypicalOf);
    if (count == 0)
        return 0;
    // Five values at most: an insertion sort (std::sort's unrolled start trips GCC 12's
    // bounds warning on so short an array).
    std::array<std::int64_t, kTypicalOf> times = track.times;
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && times[static_cast<std::size_t>(j - 1)] > times[static_cast<std::size_t>(j)]; --j)
            std::swap(times[static_cast<std::size_t>(j - 1)], times[static_cast<std::size_t>(j)]);
    const auto half = static_cast<std::size_t>(count / 2);
    return count % 2 == 1 ? times[half] : (times[half - 1] + times[half]) / 2;
}

void LearnerState::add(const PracticeAnswer& answer)
{
    if (!inGrid(answer.fact))
        return;
    ++m_answers;
    if (const auto observation = m_facts[indexOf(answer.fact)].add(answer)) {
        m_fit.add(*observation);
        m_calibration.add(*observation);
    }
    if (!answer.correct && !isAbsence(answer.milliseconds) && answer.given >= 0 && answer.given <= 99 &&
        isConfusion(answer.fact, answer.given))
        ++m_confusions[indexOf(answer.fact) * 100 + static_cast<std::size_t>(answer.given)];
}

const FactState& LearnerState::at(const Fact& fact) const
{
    return m_facts.at(indexOf(fact));
}

std::vector<Confusion> LearnerState::confusions(int most) const
{
    std::vector<Confusion> found;
    for (std::size_t i = 0; i < m_confusions.size(); ++i)
        if (m_confusions[i] > 0)
            found.push_back({Fact{static_cast<int>(i / 1000), static_cast<int>(i / 100 % 10)},
                             static_cast<int>(i % 100), m_confusions[i]});
    std::stable_sort(found.begin(), found.end(),
                     [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
    if (most >= 0 && found.size() > static_cast<std::size_t>(most))
        found.resize(static_cast<std::size_t>(most));
    return found;
}

} // namespace tamireso
