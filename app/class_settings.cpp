#include "app/class_settings.h"

#include "app/command_line.h"

namespace tamireso {

namespace {

const QString kServerKey = QStringLiteral("class/server");
const QString kNameKey = QStringLiteral("class/name");
const QString kListKey = QStringLiteral("class/list");
const QString kListOfKey = QStringLiteral("class/listOf");

// Whose list it is: the address's parts without its password, and the class.
QStringList listOwner(const ClassSyncSettings& sync)
{
    return {sync.server.host, QString::number(sync.server.port), sync.server.database, sync.server.user,
            sync.className};
}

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

QStringList keptClassList(const QSettings& settings, const ClassSyncSettings& sync)
{
    if (settings.value(kListOfKey).toStringList() != listOwner(sync))
        return {};
    return settings.value(kListKey).toStringList();
}

void keepClassList(QSettings& settings, const ClassSyncSettings& sync, const QStringList& names)
{
    // Written only when it changes: a PC that is only started leaves its file as it was.
    if (keptClassList(settings, sync) == names && settings.contains(kListOfKey))
        return;
    settings.setValue(kListOfKey, listOwner(sync));
    settings.setValue(kListKey, names);
}

} // namespace tamireso
