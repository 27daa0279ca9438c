#pragma once

#include "record/record_file.h"
#include "ui/drill_window/tform1.h"

#include <QString>

namespace tamireso {

// How the program starts, as asked on the command line: the drill window's zoom, full
// screen and voice, and where the record is kept. The defaults are the program as
// designed.
struct StartOptions : WindowStart {
    QString recordPath; // where the tests' answers are kept; empty: the user's data folder

    // The record's file: the one named, or the default one.
    QString recordFile() const { return recordPath.isEmpty() ? defaultRecordPath() : recordPath; }
};

} // namespace tamireso
