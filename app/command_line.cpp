#include "app/command_line.h"

#include "ui/zoom.h"

#include <QCommandLineParser>

#include <algorithm>
#include <array>
#include <optional>

namespace tamireso {

namespace {

const QString kUsageHint = QStringLiteral("Try 'tamireso --help'.");

QString zoomStepList()
{
    QStringList steps;
    for (int percent : kZoomSteps)
        steps.append(QString::number(percent));
    return steps.join(QStringLiteral(", "));
}

// The help is written out here rather than by QCommandLineParser, which needs the
// application object and so a display, and could not list the keys.
QString helpText()
{
    return QStringLiteral("Usage: tamireso [OPTION]...\n"
                          "A drill for the Japanese multiplication table and its recitation.\n"
                          "\n"
                          "Options:\n"
                          "  --zoom PERCENT   start at this size: %1\n"
                          "                   (at most what fits the screen)\n"
                          "  --full-screen    start with the question filling the screen, for a projector\n"
                          "  --speak          start with the voice on, where there is one\n"
                          "  --record FILE    keep the answers of the tests in FILE instead of\n"
                          "                   $XDG_DATA_HOME/Tamireso/record.sqlite\n"
                          "                   (by default ~/.local/share/Tamireso/record.sqlite)\n"
                          "  --export-record CSV  write every learner's answers to CSV and exit;\n"
                          "                   an existing CSV is replaced, - is standard output;\n"
                          "                   UTF-8 with a byte-order mark, as spreadsheets expect\n"
                          "  -h, --help       show this help and exit\n"
                          "  -v, --version    show the version and exit\n"
                          "\n"
                          "Keys:\n"
                          "  Enter                    one step, as \"ひとつずつ\"\n"
                          "  F5, Shift+F5             a timed drill, as \"タイマーで\"\n"
                          "  Ctrl+Q                   quit, as \"おわる\"\n"
                          "  Ctrl+R                   the voice on and off, as \"こえでよむ\",\n"
                          "                           also in full screen and in the test window\n"
                          "  Ctrl+T                   the test window, as \"テスト\", also in full screen\n"
                          "  Ctrl+Plus (or Ctrl+=), Ctrl+Minus\n"
                          "                           zoom in and out; Ctrl+0 back to 100 %\n"
                          "  F11 (or Alt+Enter)       full screen; Esc leaves it\n"
                          "  B, .                     the display black, and back; a timed drill holds\n"
                          "  in full screen, Space, Page Down and Right also take one step,\n"
                          "  and Page Up and Left one step back in the step drill; there a running\n"
                          "  timed drill goes on through every step key, Enter included\n"
                          "In the test window:\n"
                          "  F11                      full screen; there Page Down and Right press\n"
                          "                           \"つぎへ\", and B and . make it black and back\n"
                          "  Esc                      leave full screen, close the name list, or end\n"
                          "                           the test (asked first once answers were given)\n")
        .arg(zoomStepList());
}

// Options QApplication reads and removes itself; they are let through here so that
// -platform, -style and the like keep working.
constexpr std::array kQtOptionsWithValue{
    "platform",   "platformpluginpath", "platformtheme", "plugin",      "display", "style",
    "stylesheet", "qwindowgeometry",    "qwindowtitle",  "qwindowicon", "session", "name"};
constexpr std::array kQtFlags{"reverse", "widgetcount", "nograb", "dograb", "sync"};

QList<QCommandLineOption> qtOptions()
{
    QList<QCommandLineOption> options;
    for (const char* name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options.append(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options.append(option);
    }
    return options;
}

CommandLine failure(const QString& problem)
{
    CommandLine result;
    result.startWindow = false;
    result.exitCode = 2;
    result.standardError = QStringLiteral("tamireso: %1\n%2\n").arg(problem, kUsageHint);
    return result;
}

CommandLine finished(const QString& output)
{
    CommandLine result;
    result.startWindow = false;
    result.standardOutput = output;
    return result;
}

// The first mistake in the options, in the order they were given and named as they
// were typed: QCommandLineParser would name "-hv" as "--hv" and word the rest in a
// style of its own.
std::optional<QString> firstMistake(const QStringList& arguments, const QList<QCommandLineOption>& options)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break; // what follows is not an option
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            continue;
        const QString spelling = argument.section(QLatin1Char('='), 0, 0);
        const QString name = spelling.mid(spelling.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool hasValue = argument.contains(QLatin1Char('='));
        const auto known = std::ranges::find_if(
            options, [&](const QCommandLineOption& option) { return option.names().contains(name); });
        if (known == options.end())
            return QStringLiteral("unknown option '%1'").arg(spelling);
        if (known->valueName().isEmpty()) {
            if (hasValue)
                return QStringLiteral("%1: takes no value, but was given '%2'")
                    .arg(spelling, argument.section(QLatin1Char('='), 1));
        } else if (!hasValue) {
            if (i + 1 == arguments.size()) {
                if (name == QLatin1String("zoom"))
                    return QStringLiteral("%1: a percent is needed, one of %2").arg(spelling, zoomStepList());
                return QStringLiteral("%1: a value is needed").arg(spelling);
            }
            ++i; // the value
        }
    }
    return std::nullopt;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-platform xcb" as Qt spells its own options, not "-p -l -a …".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption zoom(QStringLiteral("zoom"), QString(), QStringLiteral("PERCENT"));
    const QCommandLineOption fullScreen(QStringLiteral("full-screen"), QString());
    const QCommandLineOption speak(QStringLiteral("speak"), QString());
    const QCommandLineOption record(QStringLiteral("record"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption exportRecord(QStringLiteral("export-record"), QString(), QStringLiteral("CSV"));
    const QList<QCommandLineOption> options =
        QList<QCommandLineOption>{help, version, zoom, fullScreen, speak, record, exportRecord} + qtOptions();
    parser.addOptions(options);

    if (const std::optional<QString> mistake = firstMistake(arguments, options))
        return failure(*mistake);
    if (!parser.parse(arguments))
        return failure(parser.errorText()); // a mistake firstMistake does not know of
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(help))
        return finished(helpText());
    if (parser.isSet(version))
        return finished(QStringLiteral("tamireso %1\n").arg(QStringLiteral(TAMIRESO_VERSION)));

    CommandLine result;
    if (parser.isSet(zoom)) {
        const QString value = parser.values(zoom).constLast();
        bool isNumber = false;
        // "150%" is read as 150.
        const int percent = (value.endsWith(QLatin1Char('%')) ? value.chopped(1) : value).toInt(&isNumber);
        if (!isNumber || !isZoomStep(percent))
            return failure(QStringLiteral("--zoom: '%1' is not one of %2").arg(value, zoomStepList()));
        result.options.zoomPercent = percent;
    }
    result.options.fullScreen = parser.isSet(fullScreen);
    result.options.startSpeaking = parser.isSet(speak);
    result.zoomGiven = parser.isSet(zoom);
    result.speakGiven = parser.isSet(speak);
    if (parser.isSet(record)) {
        result.options.recordPath = parser.values(record).constLast();
        if (result.options.recordPath.isEmpty())
            return failure(QStringLiteral("--record: the file's name is empty"));
    }
    if (parser.isSet(exportRecord)) {
        result.exportRecordTo = parser.values(exportRecord).constLast();
        if (result.exportRecordTo.isEmpty())
            return failure(QStringLiteral("--export-record: the file's name is empty"));
        result.startWindow = false;
    }
    return result;
}

} // namespace tamireso
