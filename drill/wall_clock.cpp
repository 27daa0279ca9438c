/*
 * Reads the system clock in whole milliseconds behind the WallClock interface.
 */
#include "drill/wall_clock.h"

#include <chrono>

namespace tamireso {

const WallClock& systemWallClock()
{
    class System final : public WallClock {
    public:
        std::int64_t msSinceEpoch() const override
        {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        }
    };
    // Static, so the returned reference stays valid after the call.
    static const System clock;
    return clock;
}

} // namespace tamireso
