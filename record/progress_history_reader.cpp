#include "record/progress_history_reader.h"

#include "record/record_store.h"

#include <QDateTime>

#include <string_view>
#include <utility>

namespace tamireso {

namespace {

// The form the record writes, "2026-12-16T23:30:00.000Z", read digit by digit: Qt's
// general reader took about 20 ms for 100 000 answers, a fifth of the time the whole
// chart may take, this about 2 ms. Any other form goes to Qt's reader.
std::optional<std::int64_t> recordTimeMs(const QString& text)
{
    constexpr std::u16string_view kShape = u"dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != static_cast<qsizetype>(kShape.size()))
        return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const QChar c = text.at(static_cast<qsizetype>(i));
        if (kShape[i] == u'd' ? (c < u'0' || c > u'9') : c != QChar(kShape[i]))
            return std::nullopt;
    }
    const auto number = [&text](qsizetype from, qsizetype digits) {
        int value = 0;
        for (qsizetype i = from; i < from + digits; ++i)
            value = value * 10 + (text.at(i).unicode() - u'0');
        return value;
    };
    const std::chrono::year_month_day date{std::chrono::year{number(0, 4)},
                                           std::chrono::month{static_cast<unsigned>(number(5, 2))},
                                           std::chrono::day{static_cast<unsigned>(number(8, 2))}};
    const int hours = number(11, 2);
    const int minutes = number(14, 2);
    const int seconds = number(17, 2);
    if (!date.ok() || hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    const auto time = std::chrono::sys_days{date} + std::chrono::hours{hours} + std::chrono::minutes{minutes} +
                      std::chrono::seconds{seconds} + std::chrono::milliseconds{number(20, 3)};
    return time.time_since_epoch().count();
}

} // namespace

LocalDays::LocalDays(const QTimeZone& zone) : m_zone(zone)
{}

std::optional<std::chrono::sys_days> LocalDays::dayOf(const QString& utcText)
{
    std::int64_t ms = 0;
    if (const auto recordTime = recordTimeMs(utcText)) {
        ms = *recordTime;
    } else {
        const QDateTime time = QDateTime::fromString(utcText, Qt::ISODateWithMs);
        if (!time.isValid())
            return std::nullopt;
        ms = time.toMSecsSinceEpoch();
    }
    if (ms < m_offsetFrom || ms >= m_offsetUntil) {
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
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
    LearnerReport report;
    auto problem = readHistoryAndConfusions(store, learner, report, zone);
    if (!problem)
        history = std::move(report.history);
    return problem;
}

std::optional<RecordProblem> readHistoryAndConfusions(RecordStore& store, const QString& learner, LearnerReport& report,
                                                      const QTimeZone& zone)
{
    LocalDays days(zone);
    std::vector<DatedAnswer> answers;
    std::vector<WrongAnswer> wrong;
    GridCollector grids;
    auto problem = store.answers(learner, 0, [&](const StoredAnswer& stored) {
        grids.add(stored);
        if (const auto day = days.dayOf(stored.answeredAt))
            answers.push_back({*day, {stored.fact, stored.correct, stored.milliseconds}});
        // A question left unanswered gave no number to be confused with.
        if (!stored.correct && stored.given)
            wrong.push_back({stored.fact, *stored.given});
        return true;
    });
    if (problem && problem->kind != RecordProblem::Kind::NoRecord)
        return problem;
    report.history = progressHistory(answers);
    report.confusions = repeatedMistakesOf(wrong);
    report.gridTimes.clear();
    // A grid's time goes on the day its last cell was written, which is the day its
    // hundred answers are counted on: one begun just before midnight still has a row.
    for (const FinishedGrid& grid : grids.finishedGrids()) {
        if (const auto day = days.dayOf(grid.finishedAt))
            report.gridTimes.push_back({*day, grid.figures.milliseconds});
    }
    return std::nullopt;
}

} // namespace tamireso
