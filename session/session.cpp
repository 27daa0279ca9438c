#include "session/session.h"

namespace tamireso {

Session::Session(const WallClock& clock, std::function<void(const AnswerRow&)> record)
    : m_clock(clock), m_record(std::move(record))
{}

QDateTime Session::now() const
{
    return QDateTime::fromMSecsSinceEpoch(m_clock.msSinceEpoch(), Qt::UTC);
}

void Session::begin(const QString& learner, const Activity& activity)
{
    m_learner = learner;
    m_recordedAs = activity.recordedAs();
    m_order = activity.order();
    const QDateTime at = now();
    m_startedAt = m_startedAt.isValid() && at <= m_startedAt ? m_startedAt.addMSecs(1) : at;
}

void Session::answerGiven(const GivenAnswer& answer)
{
    AnswerRow row;
    row.answeredAt = now();
    if (!m_startedAt.isValid())
        m_startedAt = row.answeredAt;
    row.learner = m_learner;
    row.quizStartedAt = m_startedAt;
    row.fact = answer.fact;
    row.given = answer.given;
    row.correct = answer.correct;
    row.milliseconds = answer.milliseconds;
    row.order = m_order;
    row.activity = m_recordedAs;
    m_record(row);
}

} // namespace tamireso
