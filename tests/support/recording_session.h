#pragma once

// The record filled as the test window fills it: a Session stamps each answer and hands
// it to the recorder whole. Header-only: the tests that use it link the record and the
// session, the test support links neither.

#include "record/recorder.h"
#include "session/session.h"

namespace tamireso::testing {

inline Session sessionInto(Recorder& recorder, const WallClock& clock = systemWallClock())
{
    return Session(clock, [&recorder](const AnswerRow& row) { recorder.append(row); });
}

} // namespace tamireso::testing
