#pragma once

// Times on the learner's own clock, as きょうのれんしゅう counts days: milliseconds
// since 1970 in UTC plus this machine's zone offset at that moment, so that a day ends
// at the learner's midnight.

#include "drill/wall_clock.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace tamireso {

std::int64_t learnerClockMs(const QDateTime& time);
// Now, on the learner's clock.
std::int64_t learnerClockMs(const WallClock& clock);

// The same from the record's answered_at ("2026-12-01T10:00:00.000Z", as the store
// writes it). A record of years holds a hundred thousand of them and each is read once
// as the learner's state is brought up to date; QDateTime's parser and a zone look-up
// for each would take most of that, so the text is read by its fixed places and the
// zone's offset asked once an hour of answers. Any other form goes through QDateTime.
class LearnerClock {
public:
    std::int64_t fromRecordText(const QString& text);
    // The same from milliseconds since 1970 in UTC, as the class server hands them over.
    std::int64_t fromUtcMs(std::int64_t utcMs);

private:
    std::int64_t m_hour = -1; // UTC hours since 1970 that m_offsetMs belongs to
    std::int64_t m_offsetMs = 0;
};

} // namespace tamireso
