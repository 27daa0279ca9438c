#include "ui/on_demand/on_demand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace tamireso {

namespace {

// A plug-in sits beside the program in the build tree, on Windows and in a macOS
// bundle, and in the program's plug-in folder under the library directory once
// installed.
QString findPlugin(const QString& name)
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

template <typename Interface> Interface* load(const QString& name, const QString& what, QString* why)
{
    // Never unloaded: the widgets and the printer it made run its code until the end.
    static QPluginLoader loader;
    if (auto* loaded = qobject_cast<Interface*>(loader.instance()))
        return loaded;
    const QString file = findPlugin(name);
    if (file.isEmpty()) {
        *why = QStringLiteral("%1が　ありません：Tamireso の %2 が　みつかりません。Tamireso を　いれなおしてください")
                   .arg(what, name);
        return nullptr;
    }
    loader.setFileName(file);
    auto* loaded = qobject_cast<Interface*>(loader.instance());
    if (!loaded)
        *why = QStringLiteral("%1を　よみこめません（%2）").arg(what, loader.errorString());
    return loaded;
}

} // namespace

ChartFactory* chartFactory(QString* why)
{
    return load<ChartFactory>(QStringLiteral("tamireso_chart"), QStringLiteral("グラフ"), why);
}

PrintFactory* printFactory(QString* why)
{
    return load<PrintFactory>(QStringLiteral("tamireso_print"), QStringLiteral("いんさつ"), why);
}

} // namespace tamireso
