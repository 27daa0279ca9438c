#pragma once

#include <QString>

namespace tamireso {

// How the window starts, as asked on the command line. The defaults are the window
// as designed.
struct StartOptions {
    int zoomPercent = 100; // one of kZoomSteps
    bool fullScreen = false;
    bool startSpeaking = false; // read the drill aloud from the start, where there is a voice
    QString recordPath;         // where the tests' answers are kept; empty: the user's data folder
};

} // namespace tamireso
