#include "app/class_settings.h"

#include "app/command_line.h"

namespace tamireso {

namespace {

const QString kServerKey = QStringLiteral("class/server");
const QString kNameKey = QStringLiteral("class/name");

} // namespace

std::optional<ClassSyncSettings> classSyncSettings(const CommandLine& commandLine, const QSettings& settings,
                                                   QString& problem)
{
    problem.clear();
    const QString uri = commandLine.classServer.value_or(settings.value(kServerKey).toString());
    if (uri.isEmpty())
        return std::nullopt;
    ClassSyncSettings sync;
    sync.server = parseClassServer(uri, problem);
    if (!problem.isEmpty()) {
        problem = QStringLiteral("the class server in %1: %2").arg(settings.fileName(), problem);
        return std::nullopt;
    }
    sync.className = commandLine.className.value_or(settings.value(kNameKey).toString());
    return sync;
}

bool saveClassSettings(const CommandLine& commandLine, QSettings& settings, QString& problem)
{
    if (commandLine.classServer)
        settings.setValue(kServerKey, *commandLine.classServer);
    if (commandLine.className)
        settings.setValue(kNameKey, *commandLine.className);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        problem = QStringLiteral("cannot write %1").arg(settings.fileName());
        return false;
    }
    return true;
}

} // namespace tamireso
