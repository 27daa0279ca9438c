#pragma once

// A learner's day-by-day history read from the record: each answer's UTC time turned
// into the calendar day it was in the learner's time zone, then handed to
// progressHistory().

#include "progress/learner_report.h"
#include "progress/progress_history.h"
#include "record/record_problem.h"

#include <QString>
#include <QTimeZone>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tamireso {

class RecordStore;

// The local calendar day of a time as the record writes it ("2026-12-16T23:30:00.000Z").
// Answers come oldest first, so the zone's offset is looked up again only when a time
// passes the zone's next change (summer time), not for each of a long record's answers.
class LocalDays {
public:
    explicit LocalDays(const QTimeZone& zone = QTimeZone::systemTimeZone());
    // nullopt for a time the record should never hold (a file may hold anything).
    std::optional<std::chrono::sys_days> dayOf(const QString& utcText);

private:
    QTimeZone m_zone;
    std::int64_t m_offsetFrom = std::numeric_limits<std::int64_t>::max(); // UTC ms
    std::int64_t m_offsetUntil = std::numeric_limits<std::int64_t>::min();
    std::int64_t m_offsetMs = 0;
};

// The history of `learner` in `zone`; answers whose time cannot be read are left out.
std::optional<RecordProblem> readProgressHistory(RecordStore& store, const QString& learner,
                                                 std::vector<DayFigures>& history,
                                                 const QTimeZone& zone = QTimeZone::systemTimeZone());

// The history, the confusions and the ひゃくます times of `learner`, read in one pass
// over the answers; the report's grid figures are left as they were, for the caller who
// keeps them.
std::optional<RecordProblem> readHistoryAndConfusions(RecordStore& store, const QString& learner, LearnerReport& report,
                                                      const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace tamireso
