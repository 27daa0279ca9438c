/*
 * Reads std::chrono::steady_clock as fractional milliseconds and gives every caller the same
 * instance, built on the first call to steadyClock().
 */
#include "drill/clock.h"

#include <chrono>

namespace tamireso {

const Clock& steadyClock()
{
    class Steady final : public Clock {
    public:
        double nowMs() const override
        {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        }
    };
    static const Steady clock;
    return clock;
}

} // namespace tamireso
