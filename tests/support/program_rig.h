#pragma once

#include "app/application.h"

#include <QTemporaryDir>

namespace tamireso::testing {

// The program as main() makes it, the drill window and the test window it asks for,
// without remembered settings and recording into a folder of its own.
struct ProgramRig {
    static CommandLine recordingInto(const QString& folder)
    {
        CommandLine commandLine;
        commandLine.options.recordPath = folder + QStringLiteral("/record.sqlite");
        return commandLine;
    }

    QTemporaryDir folder;
    Application application{recordingInto(folder.path()), nullptr};
    TForm1& form = application.drillWindow();
};

} // namespace tamireso::testing
