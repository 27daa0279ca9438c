#pragma once

#include "drill/clock.h"

namespace tamireso {

// What the test window hands every page alike. The window keeps its pages in one list
// and tells them all in one loop, so that a page added is told the type scale, full
// screen and the clock by being listed, and none is forgotten.
class QuizPage {
public:
    virtual ~QuizPage() = default;
    virtual void applyTypeScale(double scale) = 0;
    // For a page laid out otherwise on the whole screen.
    virtual void setFullScreen(bool /*on*/) {}
    // For a page whose key guard or timing reads the clock; it must outlive the page.
    virtual void setClock(const Clock& /*clock*/) {}
};

} // namespace tamireso
