#include "record/learner_clock.h"

#include <optional>

namespace tamireso {

namespace {

constexpr std::int64_t kHourMs = 60LL * 60 * 1000;

std::int64_t zoneOffsetMs(std::int64_t utcMs)
{
    return static_cast<std::int64_t>(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc()) * 1000;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar (Howard
// Hinnant's days_from_civil).
std::int64_t daysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

// "YYYY-MM-DDTHH:MM:SS.mmmZ", or nothing.
std::optional<std::int64_t> utcMsOfRecordText(const QString& text)
{
    if (text.size() != 24 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
        text[16] != u':' || text[19] != u'.' || text[23] != u'Z')
        return std::nullopt;
    bool digits = true;
    const auto number = [&text, &digits](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            const char16_t c = text[i].unicode();
            digits = digits && c >= u'0' && c <= u'9';
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    const int millisecond = number(20, 3);
    if (!digits || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    return ((daysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL + millisecond;
}

} // namespace

std::int64_t learnerClockMs(const QDateTime& time)
{
    const std::int64_t utcMs = time.toMSecsSinceEpoch();
    return utcMs + zoneOffsetMs(utcMs);
}

std::int64_t learnerClockMs(const WallClock& clock)
{
    const std::int64_t utcMs = clock.msSinceEpoch();
    return utcMs + zoneOffsetMs(utcMs);
}

std::int64_t LearnerClock::fromRecordText(const QString& text)
{
    const std::optional<std::int64_t> fast = utcMsOfRecordText(text);
    if (!fast)
        return learnerClockMs(QDateTime::fromString(text, Qt::ISODateWithMs));
    return fromUtcMs(*fast);
}

std::int64_t LearnerClock::fromUtcMs(std::int64_t utcMs)
{
    const std::int64_t hour = utcMs >= 0 ? utcMs / kHourMs : -((-utcMs + kHourMs - 1) / kHourMs);
    if (hour != m_hour) {
        m_hour = hour;
        m_offsetMs = zoneOffsetMs(utcMs);
    }
    return utcMs + m_offsetMs;
}

} // namespace tamireso
