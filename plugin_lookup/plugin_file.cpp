#include "plugin_lookup/plugin_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tamireso {

QString pluginFile(const QString& name)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const QString& dir : {appDir, QDir(appDir).filePath(QStringLiteral(TAMIRESO_PLUGIN_RELDIR))}) {
        for (const QString& file : {QStringLiteral("lib%1.so").arg(name), QStringLiteral("%1.dll").arg(name),
                                    QStringLiteral("lib%1.dylib").arg(name)}) {
            const QFileInfo info(QDir(dir).filePath(file));
            if (info.exists())
                return info.absoluteFilePath();
        }
    }
    return {};
}

} // namespace tamireso
