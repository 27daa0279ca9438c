#pragma once

#include "app/start_options.h"
#include "classroom/class_list.h"
#include "paper/sheets.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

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
    // The class server's address (checked: no password in it) and the class's name,
    // where given; they win over the settings file's.
    std::optional<QString> classServer;
    std::optional<QString> className;
    // Keep the class server and name given with them in the settings file, and exit.
    bool saveClass = false;
    // Erase this learner of --class from the class server, or write their answers on it
    // into `classExportTo` as CSV, without a window. `yes`: erase without asking.
    std::optional<QString> classForget;
    std::optional<QString> classExport;
    QString classExportTo;
    bool yes = false;
    // Keep --class's answers this many days on the server (0: for good); remove every
    // class's answers older than it keeps them.
    std::optional<int> classKeep;
    bool classExpire = false;
    // Change --class's list of names on the class server, in this order, without a
    // window (--class-list-add, -rename, -merge, -remove).
    std::vector<ClassListEdit> classListEdits;
    // Print the questions of this learner's next きょうのれんしゅう ('' is the unnamed
    // learner), as planned at `practiceAt` (now when not given), without a window.
    std::optional<QString> practicePlanFor;
    std::optional<QDateTime> practiceAt;
    // More than 0: plan やすみの　まえ instead, for a holiday of so many days.
    int practiceHolidayDays = 0;
    // Not empty: write these sheets as PDF into this file, without a window.
    QString printSheetTo;
    SheetRequest sheets;
    // With it: the learner's page for a parent (--print-sheet record --learner NAME)
    // rather than sheets; '' is the learner without a name.
    std::optional<QString> printRecordOf;
    // With it: the questions of the learner's next きょうのれんしゅう as a 九九 sheet
    // (--print-sheet plan --learner NAME), as --practice-plan would print them.
    std::optional<QString> printPlanOf;
};

// `arguments` starts with the program's name. Qt's own options (-platform, -style, …)
// are left for QApplication.
CommandLine parseCommandLine(const QStringList& arguments);

} // namespace tamireso
