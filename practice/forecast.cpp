#include "practice/forecast.h"

#include "drill/recitation_table.h"
#include "practice/teaching_order.h"

#include <algorithm>
#include <cmath>

namespace tamireso {

Forecast forecast(const LearnerState& state, std::int64_t nowMs, int daysAway)
{
    const FastCurve curve = state.calibration().curve();
    const std::int64_t then = nowMs + daysAway * kDayMs;
    Forecast result;
    result.evidence = state.calibration().observations();
    double recalled = 0;
    int checked = 0;
    for (int a = 1; a <= 9; ++a) {
        for (int b = 1; b <= 9; ++b) {
            const FactState& fact = state.at({a, b});
            result.automatic += fact.foretoldFastChance(then, curve);
            if (a >= 2) {
                recalled += fact.retrievability(then);
                ++checked;
            }
        }
    }
    result.timedCheckScore = kTimedCheckQuestions * recalled / checked;
    return result;
}

std::u16string automaticText(const Forecast& week)
{
    return fullWidthNumber(static_cast<int>(std::lround(week.automatic))) + u"／８１こ";
}

std::u16string timedCheckText(const Forecast& week)
{
    return fullWidthNumber(static_cast<int>(std::lround(week.timedCheckScore))) + u"／２５てん";
}

std::u16string evidenceText(const Forecast& week)
{
    return week.evidence > 0 ? u"（こたえ　" + fullWidthNumber(week.evidence) + u"かいから）" : u"（めやす）";
}

std::u16string forecastText(const Forecast& week)
{
    return u"１しゅうかん　やすんだら　よそう：すらすら　" + automaticText(week) + u"、じかんチェック　" +
           timedCheckText(week) + evidenceText(week);
}

SessionPlan planBeforeHoliday(const LearnerState& state, std::int64_t nowMs, int days)
{
    const double pace = state.fadePace();
    const std::int64_t back = nowMs + days * kDayMs;
    const std::int64_t today = dayOf(nowMs);
    struct AtRisk {
        Fact fact;
        int today = 0;
        double chance = 0;
    };
    std::vector<AtRisk> atRisk;
    for (const Fact& fact : teachingOrder()) {
        const FactState& facts = state.at(fact);
        if (!facts.introduced() || fact.multiplicand == 0 || fact.multiplier == 0)
            continue;
        const double chance = facts.fastChance(back, pace);
        if (chance < kFastTarget)
            atRisk.push_back({fact, facts.answersOn(today), chance});
    }
    // Asked again today, a fact is only reminded: the fewest times asked today first, so
    // that one session after another goes round them all.
    std::stable_sort(atRisk.begin(), atRisk.end(), [](const AtRisk& a, const AtRisk& b) {
        if (a.today != b.today)
            return a.today < b.today;
        return a.chance < b.chance;
    });
    SessionPlan plan;
    for (const AtRisk& fact : atRisk) {
        if (static_cast<int>(plan.items.size()) >= kMaxSessionQuestions)
            break;
        plan.items.push_back({fact.fact, SessionItem::Kind::Ask, SessionItem::Reason::Due});
    }
    return plan;
}

Calibration calibrate(const std::vector<PracticeAnswer>& history, std::int64_t cutMs)
{
    LearnerState before;
    for (const PracticeAnswer& answer : history)
        if (answer.atMs < cutMs)
            before.add(answer);
    const FastCurve curve = before.calibration().curve();
    const std::int64_t cutDay = dayOf(cutMs);
    std::array<bool, 100> seen{};
    Calibration calibration;
    for (const PracticeAnswer& answer : history) {
        const Fact& fact = answer.fact;
        if (answer.atMs < cutMs || isAbsence(answer.milliseconds) || fact.multiplicand < 0 || fact.multiplicand > 9 ||
            fact.multiplier < 0 || fact.multiplier > 9)
            continue;
        const auto index = static_cast<std::size_t>(fact.multiplicand) * 10 + static_cast<std::size_t>(fact.multiplier);
        const FactState& state = before.at(fact);
        if (seen[index] || !state.introduced() || state.lastDay().value_or(cutDay) >= dayOf(answer.atMs))
            continue;
        seen[index] = true;
        const double chance = state.foretoldFastChance(answer.atMs, curve);
        const bool fast = answer.correct && answer.milliseconds <= kAutomaticMs;
        CalibrationBand& band = calibration.bands[std::min<std::size_t>(static_cast<std::size_t>(chance * 10), 9)];
        band.foretold = (band.foretold * band.answers + chance) / (band.answers + 1);
        ++band.answers;
        band.fast += fast ? 1 : 0;
        calibration.foretoldFast += chance;
        calibration.fast += fast ? 1 : 0;
        calibration.brier += (chance - (fast ? 1 : 0)) * (chance - (fast ? 1 : 0));
        ++calibration.answers;
    }
    if (calibration.answers > 0)
        calibration.brier /= calibration.answers;
    return calibration;
}

} // namespace tamireso
