#include "app/platform_failure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace tamireso {

namespace {

// One message of the start, kept until the start is known to have succeeded. Qt's
// log context cannot be copied; its strings are static, so their pointers are kept.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

// The message handler is a plain function: what it needs lives here while the guard does.
struct StartState {
    QtMessageHandler previous = nullptr;
    QString platform; // from -platform or QT_QPA_PLATFORM; empty for Qt's default
    QList<HeldMessage> held;
};
std::optional<StartState> g_start;

QString platformArgument(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform")
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

// The plugins that draw on a desktop's display server: the ones a missing DISPLAY or
// WAYLAND_DISPLAY stops.
bool needsADisplay(const QString& platform)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    return platform.isEmpty() || platform.startsWith(QLatin1String("xcb")) ||
           platform.startsWith(QLatin1String("wayland"));
#else
    Q_UNUSED(platform);
    return false;
#endif
}

QString availablePlugins(const QString& fatalText)
{
    const QLatin1String marker("Available platform plugins are: ");
    const qsizetype at = fatalText.indexOf(marker);
    if (at < 0)
        return {};
    const QString list = fatalText.mid(at + marker.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    return list.endsWith(QLatin1Char('.')) ? list.chopped(1) : list;
}

QString failureLine(const StartState& start, const QString& fatalText)
{
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (needsADisplay(start.platform) && noDisplay)
        return QStringLiteral("tamireso: no display to show the window on: run it in a desktop session, "
                              "or set DISPLAY or WAYLAND_DISPLAY");
    const QString available = availablePlugins(fatalText);
    for (const HeldMessage& message : start.held) {
        const QLatin1String noConnection("could not connect to display");
        const qsizetype at = message.text.indexOf(noConnection);
        if (at < 0)
            continue;
        // The display X was asked for, from DISPLAY or -display.
        const QString display = message.text.mid(at + noConnection.size()).trimmed();
        if (!display.isEmpty())
            return QStringLiteral("tamireso: cannot reach the display \"%1\": run it in a desktop session, "
                                  "or set DISPLAY or WAYLAND_DISPLAY to a running one")
                .arg(display);
        // Only a Wayland display is set, and X was tried: Qt's Wayland plugin is
        // missing or not chosen.
        const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
        if (available.split(QLatin1String(", ")).contains(QLatin1String("wayland")))
            return QStringLiteral("tamireso: no X display (DISPLAY is not set): for the Wayland display \"%1\", "
                                  "set QT_QPA_PLATFORM=wayland")
                .arg(wayland);
        return QStringLiteral("tamireso: no X display (DISPLAY is not set), and the Wayland display \"%1\" needs "
                              "Qt's Wayland plugin: install qt6-wayland, or set DISPLAY")
            .arg(wayland);
    }
    const QString name = start.platform.isEmpty() ? QStringLiteral("default") : start.platform;
    QString line = QStringLiteral("tamireso: the window system plugin \"%1\" cannot be loaded: "
                                  "install Qt's platform plugins (qt6-qpa-plugins) or set QT_QPA_PLATFORM "
                                  "to one that loads")
                       .arg(name);
    if (!available.isEmpty())
        line += QStringLiteral(" (installed: %1)").arg(available);
    return line;
}

void holdOrReport(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Qt would abort next. Without a window there is nothing else to show.
        std::fprintf(stderr, "%s\n", qPrintable(failureLine(*g_start, text)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_start->held.append({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

PlatformFailureGuard::PlatformFailureGuard(int argc, char** argv)
{
    g_start.emplace(StartState{nullptr, platformArgument(argc, argv), {}});
    g_start->previous = qInstallMessageHandler(holdOrReport);
}

PlatformFailureGuard::~PlatformFailureGuard()
{
    qInstallMessageHandler(g_start->previous);
    const QList<HeldMessage> held = std::move(g_start->held);
    g_start.reset();
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file, message.line, message.function, message.category);
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace tamireso
