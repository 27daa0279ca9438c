#pragma once

// The class server a PC sends its answers to, and its class: from the command line,
// else from the settings file, where `--save-class` keeps them ([class] server=…,
// name=…) so that a teacher sets a PC up once. The file never holds a password.

#include "classroom/class_sync.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

namespace tamireso {

struct CommandLine;

// The sync's settings, or nothing where no class server is set. An address with a
// password in the settings file is not used: `problem` says why.
std::optional<ClassSyncSettings> classSyncSettings(const CommandLine& commandLine, const QSettings& settings,
                                                   QString& problem);

// Keeps what the command line gave; false with `problem` where the file cannot be written.
bool saveClassSettings(const CommandLine& commandLine, QSettings& settings, QString& problem);

// The class's list of names as last read from its server, for a start page opened
// while the server is away; empty where none was kept for this class on this server.
// Kept with the server and class it came from (no password), so that a PC moved to
// another class never offers the last one's names.
QStringList keptClassList(const QSettings& settings, const ClassSyncSettings& sync);
void keepClassList(QSettings& settings, const ClassSyncSettings& sync, const QStringList& names);

} // namespace tamireso
