#include "practice/learner_days.h"

namespace tamireso {

void LearnerDays::add(const PracticeAnswer& answer)
{
    const std::int64_t day = dayOf(answer.atMs);
    if (!m_latestDay || day > *m_latestDay) {
        m_beforeLatestDay = m_now;
        m_latestDay = day;
    }
    m_now.add(answer);
}

const LearnerState& LearnerDays::startOfDay(std::int64_t nowMs) const
{
    return m_latestDay && *m_latestDay == dayOf(nowMs) ? m_beforeLatestDay : m_now;
}

} // namespace tamireso
