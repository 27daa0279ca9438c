#pragma once

#include "app/start_options.h"

#include <QString>
#include <QStringList>

namespace tamireso {

// What the command line asks for: either start the window with these options, or
// print something and end with an exit code, without opening a window.
struct CommandLine {
    bool startWindow = true;
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
    StartOptions options;
    // The zoom and the voice were chosen on the command line: they win over what the
    // program remembers.
    bool zoomGiven = false;
    bool speakGiven = false;
    // Not empty: write the record as CSV into this file, without a window.
    QString exportRecordTo;
};

// `arguments` starts with the program's name. Qt's own options (-platform, -style, …)
// are left for QApplication.
CommandLine parseCommandLine(const QStringList& arguments);

} // namespace tamireso
