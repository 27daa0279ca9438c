#include "record/progress_history_reader.h"

#include "record/record_store.h"

#include <QDateTime>

#include <utility>

namespace tamireso {

LocalDays::LocalDays(QTimeZone zone) : m_zone(std::move(zone))
{}

std::optional<std::chrono::sys_days> LocalDays::dayOf(const QString& utcText)
{
    const QDateTime time = QDateTime::fromString(utcText, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    const std::int64_t ms = time.toMSecsSinceEpoch();
    if (ms < m_offsetFrom || ms >= m_offsetUntil) {
        m_offsetMs = std::int64_t{m_zone.offsetFromUtc(time)} * 1000;
        // From this answer on, up to the zone's next change: an earlier answer (a clock
        // set back) looks the offset up again rather than trust a change it has not seen.
        m_offsetFrom = ms;
        const QTimeZone::OffsetData next = m_zone.nextTransition(time);
        m_offsetUntil =
            next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : std::numeric_limits<std::int64_t>::max();
    }
    return std::chrono::floor<std::chrono::days>(
        std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(ms + m_offsetMs)));
}

std::optional<RecordProblem> readProgressHistory(RecordStore& store, const QString& learner,
                                                 std::vector<DayFigures>& history, const QTimeZone& zone)
{
    LocalDays days(zone);
    std::vector<DatedAnswer> answers;
    auto problem = store.answers(learner, 0, [&](const StoredAnswer& stored) {
        if (const auto day = days.dayOf(stored.answeredAt))
            answers.push_back({*day, {stored.fact, stored.correct, stored.milliseconds}});
        return true;
    });
    if (problem && problem->kind != RecordProblem::Kind::NoRecord)
        return problem;
    history = progressHistory(answers);
    return std::nullopt;
}

} // namespace tamireso
