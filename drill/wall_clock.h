#pragma once

#include <cstdint>

namespace tamireso {

// The time of day, for what is dated rather than timed: an answer's stamp, the day a
// practice is planned for, the class's week. It may jump (the clock set, a zone
// changed), so nothing is timed by it (that is Clock's job); a test sets it to the day
// it wants.
class WallClock {
public:
    virtual ~WallClock() = default;
    // Milliseconds since 1970-01-01 in UTC.
    virtual std::int64_t msSinceEpoch() const = 0;
};

// The machine's clock of the day.
const WallClock& systemWallClock();

} // namespace tamireso
