#pragma once

namespace tamireso {

// Where the drill's parts take their time from: the machine's steady clock, or a
// test's that it moves by hand, so that a whole timed drill or test runs in
// microseconds. Milliseconds from any fixed start, never going back; fractions count
// where the voice fits a text into a pause.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double nowMs() const = 0;
};

// The steady clock of the machine.
const Clock& steadyClock();

} // namespace tamireso
