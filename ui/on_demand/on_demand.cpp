#include "ui/on_demand/on_demand.h"

#include "plugin_lookup/plugin_file.h"

#include <QPluginLoader>

namespace tamireso {

namespace {

template <typename Interface> Interface* load(const QString& name, const QString& what, QString* why)
{
    // Never unloaded: the widgets and the printer it made run its code until the end.
    static QPluginLoader loader;
    if (auto* loaded = qobject_cast<Interface*>(loader.instance()))
        return loaded;
    const QString file = pluginFile(name);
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
