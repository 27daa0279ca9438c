#pragma once

// The record's part of the test window, as the application wires it: each answer of
// the window's activities stamped by one Session for the learner chosen on the start
// page and handed to the recorder; after a ひゃくます grid, the learner's times read
// back for its page; and the record's problems on the status line, the first said
// before a child answers in vain.

#include "drill/wall_clock.h"

#include <QString>

#include <functional>

namespace tamireso {

class QuizWindow;
class Recorder;

// `recorder` and `clock` must outlive the window; `learner` names the learner at each
// start ("" for none).
void recordWindow(QuizWindow& window, Recorder& recorder, const std::function<QString()>& learner,
                  const WallClock& clock = systemWallClock());

} // namespace tamireso
