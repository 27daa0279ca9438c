#pragma once

namespace tamireso {

// Qt cannot open a window without a display or without a platform plugin that loads,
// and then ends the program with abort() (exit code 134) and the advice to reinstall
// it. While one of these guards lives, that failure becomes one line on stderr that
// says what is wrong and what to do, and exit code 1, as for every other start-up
// failure. Qt's own messages of the start are held back meanwhile; where the start
// succeeds, they are passed on when the guard ends.
class PlatformFailureGuard {
public:
    // argc and argv as the application object will see them: a -platform argument
    // names the plugin the report speaks of.
    PlatformFailureGuard(int argc, char** argv);
    ~PlatformFailureGuard();

    PlatformFailureGuard(const PlatformFailureGuard&) = delete;
    PlatformFailureGuard& operator=(const PlatformFailureGuard&) = delete;
};

} // namespace tamireso
