#include "practice/fast_memory.h"

#include <algorithm>
#include <cmath>

namespace tamireso {

namespace {

constexpr double kFirstSpanDays = 1;
constexpr double kLapse = 0.25;
// A chance is never quite 0 or 1 in the fit, so that one surprise cannot rule a pace out.
constexpr double kSurest = 0.999;

} // namespace

double fastChance(double spanDays, double gapDays, double pace)
{
    if (spanDays <= 0)
        return 0;
    return std::pow(kFastTarget, std::max(gapDays, 0.0) * pace / spanDays);
}

std::optional<FastObservation> FastMemory::add(std::int64_t day, bool fast)
{
    if (m_lastDay && day <= *m_lastDay) {
        // Not the first answer of its day (or a clock set back): a reminder, not a test.
        m_lastDay = std::max(*m_lastDay, day);
        return std::nullopt;
    }
    std::optional<FastObservation> observation;
    const double gap = m_lastDay ? static_cast<double>(day - *m_lastDay) : 0;
    if (m_lastDay)
        observation = FastObservation{m_span, gap, fast, day};
    if (fast) {
        m_span = m_span > 0 ? m_span + gap : kFirstSpanDays;
        if (m_fastDays == 0)
            m_firstFastDay = day;
        ++m_fastDays;
        m_lastFastDay = day;
    } else {
        m_span *= kLapse;
        m_fastDays = 0;
    }
    m_lastDay = day;
    return observation;
}

double FastMemory::chanceOn(std::int64_t day, double pace) const
{
    if (!m_lastDay)
        return 0;
    return fastChance(m_span, static_cast<double>(std::max<std::int64_t>(day - *m_lastDay, 0)), pace);
}

double FastMemory::daysLeft(double pace) const
{
    // 0.9^(g·k/S) = 0.9 at g = S/k.
    return m_span / pace;
}

bool FastMemory::kept() const
{
    return m_fastDays >= kKeptDays && m_lastFastDay - m_firstFastDay >= kKeptSpanDays;
}

void FadePaceFit::add(const FastObservation& observation)
{
    // A fact never fast has no span to fade: every pace gives it the same chance.
    if (observation.spanDays <= 0)
        return;
    for (std::size_t i = 0; i < kFadePaces.size(); ++i) {
        const double p =
            std::clamp(fastChance(observation.spanDays, observation.gapDays, kFadePaces[i]), 1 - kSurest, kSurest);
        m_logLikelihood[i] += std::log(observation.fast ? p : 1 - p);
    }
    ++m_count;
}

double FadePaceFit::pace() const
{
    if (m_count < kFitAfter)
        return kDefaultFadePace;
    const auto best = std::max_element(m_logLikelihood.begin(), m_logLikelihood.end());
    return kFadePaces[static_cast<std::size_t>(best - m_logLikelihood.begin())];
}

} // namespace tamireso
