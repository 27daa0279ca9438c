#include "app/command_line.h"

#include "classroom/class_address.h"
#include "classroom/class_grants.h"
#include "classroom/server_schema.h"
#include "platform/platform.h"
#include "ui/drill_window/zoom.h"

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
                          "  --class-server URI   also send the answers to this PostgreSQL server, a\n"
                          "                   libpq URI (postgresql://tamireso@school/kuku?sslmode=require);\n"
                          "                   its password goes in ~/.pgpass or PGPASSFILE, never here\n"
                          "  --class NAME     the class these answers belong to on the server\n"
                          "  --save-class     keep --class-server and --class in the settings file, so\n"
                          "                   that this PC needs neither again, and exit\n"
                          "  --class-schema   print the SQL that makes the class server's tables and exit\n"
                          "  --class-forget LEARNER --class NAME  erase LEARNER's answers and figures\n"
                          "                   in class NAME from the class server, after asking (--yes:\n"
                          "                   without), and exit; a note of the erasure stays\n"
                          "  --class-export LEARNER --class NAME --output FILE.csv\n"
                          "                   write LEARNER's answers on the class server as CSV and exit\n"
                          "  --class-keep DAYS --class NAME  keep the class's answers on the server\n"
                          "                   DAYS days (0: for good), and exit\n"
                          "  --class-expire   remove the answers older than their class keeps them, with\n"
                          "                   the figures they alone made, and exit (for cron)\n"
                          "  --class-list-add NAME [NAME...] --class C  add the names to the list of\n"
                          "                   class C on the class server, and exit (the teacher's role)\n"
                          "  --class-list-rename OLD NEW --class C  rename a child of class C, with\n"
                          "                   their answers and figures, and exit\n"
                          "  --class-list-merge NAME INTO --class C  join NAME's answers to INTO's,\n"
                          "                   and exit\n"
                          "  --class-list-remove NAME --class C  take NAME off the list of class C,\n"
                          "                   keeping their answers, and exit\n"
                          "  --class-grant-pc ROLE --class NAME\n"
                          "                   print the SQL that lets the login role ROLE add the\n"
                          "                   answers of class NAME, and read none, and exit\n"
                          "  --class-grant-teacher ROLE --class NAME\n"
                          "                   print the SQL that lets ROLE read class NAME and erase\n"
                          "                   a child of it, and exit (run either as the tables' owner)\n"
                          "  --practice-plan LEARNER  print the questions of LEARNER's next\n"
                          "                   きょうのれんしゅう, one a line (7x8), and exit; with\n"
                          "                   --class NAME from LEARNER's answers on the class server\n"
                          "  --holiday DAYS   with --practice-plan: plan やすみの　まえ instead, the\n"
                          "                   facts that would fade in a holiday of DAYS (1 to 365)\n"
                          "  --at TIME        with --practice-plan: plan as if it were TIME\n"
                          "                   (ISO 8601: 2026-12-18T08:00, local time unless it\n"
                          "                   ends in Z or an offset such as +09:00)\n"
                          "  --print-sheet kuku|hyakumasu --output FILE.pdf\n"
                          "                   write sheets to print as PDF and exit: kuku, the\n"
                          "                   questions of the step drill; hyakumasu, a 10 x 10 grid;\n"
                          "                   the answer pages after the sheets\n"
                          "    --tables 2,3   the tables of a kuku sheet (default: all, 1 to 9)\n"
                          "    --order ascending|descending|random\n"
                          "                   the order of a kuku sheet (default: ascending);\n"
                          "                   random shuffles every copy on its own\n"
                          "    --copies N     this many sheets, 1 to %2 (default: 1)\n"
                          "    --paper a4|letter  the paper's size (default: a4)\n"
                          "  --print-sheet record --learner NAME --output FILE.pdf\n"
                          "                   write NAME's record on one page for a parent as PDF\n"
                          "                   and exit: the grid, the days as a chart, the weakest\n"
                          "                   facts and the wrong answers given again and again;\n"
                          "                   with --class C from NAME's answers on the class server\n"
                          "  --print-sheet plan --learner NAME --output FILE.pdf\n"
                          "                   write the questions of NAME's next きょうのれんしゅう\n"
                          "                   (those --practice-plan prints) as a sheet with its\n"
                          "                   answer page; with --class C from the class server\n"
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
                          "                           the test (asked first once answers were given)\n"
                          "In the きろく view (\"きろく\" on the test's start page):\n"
                          "  Tab, Shift+Tab           from fact to fact; the fact's figures (asked,\n"
                          "                           right, median time, last day) show under the grid\n"
                          "  \"なまえを　かえる\", \"けす\"  rename or remove the learner, asked first;\n"
                          "                           answers already sent to a class server keep\n"
                          "                           their name there, so such a learner keeps it here\n"
                          "  Esc                      close it\n")
        .arg(zoomStepList())
        .arg(kMostCopies);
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

// "2,3" → tables 2 and 3; each of 1 to 9, at least one.
std::optional<TableChoices> tableList(const QString& list)
{
    TableChoices choices;
    for (const QString& item : list.split(QLatin1Char(','))) {
        bool isNumber = false;
        const int table = item.trimmed().toInt(&isNumber);
        if (!isNumber || table < 1 || table > 9)
            return std::nullopt;
        choices.singleTable[static_cast<std::size_t>(table)] = true;
    }
    return choices;
}

std::optional<QString> readSheetOptions(const QCommandLineParser& parser, SheetRequest& sheets,
                                        std::optional<QString>& recordOf, std::optional<QString>& planOf)
{
    const auto last = [&parser](const QString& name) { return parser.values(name).constLast(); };
    const QString kind = last(QStringLiteral("print-sheet"));
    const bool record = kind == QLatin1String("record");
    const bool plan = kind == QLatin1String("plan");
    if (parser.isSet(QStringLiteral("learner")) != (record || plan))
        return record || plan ? QStringLiteral("--print-sheet %1: --learner NAME is needed").arg(kind)
                              : QStringLiteral("--learner: only with --print-sheet record or plan");
    if (record || plan) {
        for (const char* sheetOnly : {"tables", "order", "copies"}) {
            if (parser.isSet(QLatin1String(sheetOnly)))
                return QStringLiteral("--%1: not for a learner's %2")
                    .arg(QLatin1String(sheetOnly), record ? QStringLiteral("record") : QStringLiteral("plan"));
        }
        // Any name, empty too: it is only ever a bound value.
        (record ? recordOf : planOf) = last(QStringLiteral("learner"));
    } else if (kind == QLatin1String("kuku"))
        sheets.kind = SheetKind::Kuku;
    else if (kind == QLatin1String("hyakumasu"))
        sheets.kind = SheetKind::HundredGrid;
    else
        return QStringLiteral("--print-sheet: '%1' is not kuku, hyakumasu, record or plan").arg(kind);

    if (!parser.isSet(QStringLiteral("output")))
        return QStringLiteral("--print-sheet: --output FILE.pdf is needed");
    if (last(QStringLiteral("output")).isEmpty())
        return QStringLiteral("--output: the file's name is empty");

    // Without --tables, all tables, as the window starts.
    sheets.choices.allTables = true;
    if (parser.isSet(QStringLiteral("tables"))) {
        if (sheets.kind != SheetKind::Kuku)
            return QStringLiteral("--tables: only for kuku sheets");
        const QString list = last(QStringLiteral("tables"));
        const std::optional<TableChoices> chosen = tableList(list);
        if (!chosen)
            return QStringLiteral("--tables: '%1' is not a list of tables 1 to 9, such as 2,3").arg(list);
        sheets.choices = *chosen;
    }
    if (parser.isSet(QStringLiteral("order"))) {
        if (sheets.kind != SheetKind::Kuku)
            return QStringLiteral("--order: only for kuku sheets");
        const QString value = last(QStringLiteral("order"));
        if (value == QLatin1String("ascending") || value == QLatin1String("descending") ||
            value == QLatin1String("random")) {
            sheets.choices.ascending = value == QLatin1String("ascending");
            sheets.choices.random = value == QLatin1String("random");
        } else {
            return QStringLiteral("--order: '%1' is not ascending, descending or random").arg(value);
        }
    }
    if (parser.isSet(QStringLiteral("copies"))) {
        const QString value = last(QStringLiteral("copies"));
        bool isNumber = false;
        sheets.copies = value.toInt(&isNumber);
        if (!isNumber || sheets.copies < 1 || sheets.copies > kMostCopies)
            return QStringLiteral("--copies: '%1' is not a number from 1 to %2").arg(value).arg(kMostCopies);
    }
    if (parser.isSet(QStringLiteral("paper"))) {
        const QString value = last(QStringLiteral("paper")).toLower();
        if (value == QLatin1String("a4"))
            sheets.paper = PaperSize::A4;
        else if (value == QLatin1String("letter"))
            sheets.paper = PaperSize::Letter;
        else
            return QStringLiteral("--paper: '%1' is not a4 or letter").arg(last(QStringLiteral("paper")));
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
    const QCommandLineOption classServer(QStringLiteral("class-server"), QString(), QStringLiteral("URI"));
    const QCommandLineOption className(QStringLiteral("class"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption saveClass(QStringLiteral("save-class"), QString());
    const QCommandLineOption classSchema(QStringLiteral("class-schema"), QString());
    const QCommandLineOption classForget(QStringLiteral("class-forget"), QString(), QStringLiteral("LEARNER"));
    const QCommandLineOption classExport(QStringLiteral("class-export"), QString(), QStringLiteral("LEARNER"));
    const QCommandLineOption yes(QStringLiteral("yes"), QString());
    const QCommandLineOption classKeep(QStringLiteral("class-keep"), QString(), QStringLiteral("DAYS"));
    const QCommandLineOption classExpire(QStringLiteral("class-expire"), QString());
    const QCommandLineOption listAdd(QStringLiteral("class-list-add"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption listRename(QStringLiteral("class-list-rename"), QString(), QStringLiteral("OLD"));
    const QCommandLineOption listMerge(QStringLiteral("class-list-merge"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption listRemove(QStringLiteral("class-list-remove"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption grantPc(QStringLiteral("class-grant-pc"), QString(), QStringLiteral("ROLE"));
    const QCommandLineOption grantTeacher(QStringLiteral("class-grant-teacher"), QString(), QStringLiteral("ROLE"));
    const QCommandLineOption practicePlan(QStringLiteral("practice-plan"), QString(), QStringLiteral("LEARNER"));
    const QCommandLineOption at(QStringLiteral("at"), QString(), QStringLiteral("TIME"));
    const QCommandLineOption holiday(QStringLiteral("holiday"), QString(), QStringLiteral("DAYS"));
    const QCommandLineOption printSheet(QStringLiteral("print-sheet"), QString(), QStringLiteral("KIND"));
    const QCommandLineOption output(QStringLiteral("output"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption tables(QStringLiteral("tables"), QString(), QStringLiteral("LIST"));
    const QCommandLineOption order(QStringLiteral("order"), QString(), QStringLiteral("ORDER"));
    const QCommandLineOption copies(QStringLiteral("copies"), QString(), QStringLiteral("N"));
    const QCommandLineOption paper(QStringLiteral("paper"), QString(), QStringLiteral("SIZE"));
    const QCommandLineOption learner(QStringLiteral("learner"), QString(), QStringLiteral("NAME"));
    const QList<QCommandLineOption> options =
        QList<QCommandLineOption>{
            help,      version,   zoom,        fullScreen,   speak,   record,       exportRecord, classServer,
            className, saveClass, classSchema, practicePlan, at,      printSheet,   output,       tables,
            order,     copies,    paper,       learner,      grantPc, grantTeacher, classForget,  classExport,
            yes,       classKeep, classExpire, holiday,      listAdd, listRename,   listMerge,    listRemove} +
        qtOptions();
    parser.addOptions(options);

    if (const std::optional<QString> mistake = firstMistake(arguments, options))
        return failure(*mistake);
    if (!parser.parse(arguments))
        return failure(parser.errorText()); // a mistake firstMistake does not know of
    // The second name of a rename or a merge, and more names to add, follow the option.
    const QStringList names = parser.positionalArguments();
    const bool takesNames = parser.isSet(listAdd) || parser.isSet(listRename) || parser.isSet(listMerge);
    if (!names.isEmpty() && !takesNames)
        return failure(QStringLiteral("unexpected argument '%1'").arg(names.first()));
    if (parser.isSet(help))
        return finished(helpText());
    if (parser.isSet(version))
        return finished(QStringLiteral("tamireso %1\n").arg(QStringLiteral(TAMIRESO_VERSION)));
    if (parser.isSet(classSchema))
        return finished(classSchemaSql());
    for (const auto& [option, kind] :
         {std::pair(&grantPc, ClassGrant::Pc), std::pair(&grantTeacher, ClassGrant::Teacher)}) {
        if (!parser.isSet(*option))
            continue;
        const QString flag = QStringLiteral("--") + option->names().constFirst();
        if (!parser.isSet(className))
            return failure(QStringLiteral("%1: give the class with --class NAME").arg(flag));
        QString problem;
        const QString sql =
            classGrantSql(kind, parser.values(*option).constLast(), parser.values(className).constLast(), problem);
        if (!problem.isEmpty())
            return failure(QStringLiteral("%1: %2").arg(flag, problem));
        return finished(sql);
    }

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
    if (parser.isSet(classServer) || parser.isSet(className) || parser.isSet(saveClass)) {
        // Not a mistake in the command line: no usage hint, just why.
        if (const QString missing = platform::classServerMissing(); !missing.isEmpty()) {
            CommandLine result;
            result.startWindow = false;
            result.exitCode = 2;
            result.standardError = QStringLiteral("tamireso: %1\n").arg(missing);
            return result;
        }
    }
    if (parser.isSet(classServer)) {
        const QString uri = parser.values(classServer).constLast();
        QString problem;
        parseClassServer(uri, problem);
        if (!problem.isEmpty())
            return failure(QStringLiteral("--class-server: %1").arg(problem));
        result.classServer = uri;
    }
    if (parser.isSet(className))
        result.className = parser.values(className).constLast();
    if (parser.isSet(saveClass)) {
        if (!result.classServer && !result.className)
            return failure(QStringLiteral("--save-class: give --class-server URI, --class NAME or both"));
        result.saveClass = true;
        result.startWindow = false;
    }
    if (parser.isSet(classForget) || parser.isSet(classExport)) {
        const bool forget = parser.isSet(classForget);
        const QString flag = forget ? QStringLiteral("--class-forget") : QStringLiteral("--class-export");
        if (parser.isSet(classForget) && parser.isSet(classExport))
            return failure(QStringLiteral("--class-forget and --class-export: one at a time"));
        if (!result.className)
            return failure(QStringLiteral("%1: give the class with --class NAME").arg(flag));
        if (forget) {
            result.classForget = parser.values(classForget).constLast();
        } else {
            result.classExport = parser.values(classExport).constLast();
            result.classExportTo = parser.isSet(output) ? parser.values(output).constLast() : QString();
            if (result.classExportTo.isEmpty())
                return failure(QStringLiteral("--class-export: give the file with --output FILE.csv"));
        }
        result.startWindow = false;
    }
    if (parser.isSet(classKeep)) {
        bool isNumber = false;
        const int days = parser.values(classKeep).constLast().toInt(&isNumber);
        if (!isNumber || days < 0)
            return failure(QStringLiteral("--class-keep: '%1' is not a number of days (0: for good)")
                               .arg(parser.values(classKeep).constLast()));
        if (!result.className)
            return failure(QStringLiteral("--class-keep: give the class with --class NAME"));
        result.classKeep = days;
        result.startWindow = false;
    }
    if (parser.isSet(classExpire)) {
        result.classExpire = true;
        result.startWindow = false;
    }
    if (const int given = static_cast<int>(parser.isSet(listAdd)) + static_cast<int>(parser.isSet(listRename)) +
                          static_cast<int>(parser.isSet(listMerge)) + static_cast<int>(parser.isSet(listRemove));
        given > 0) {
        const QString flag = parser.isSet(listAdd)      ? QStringLiteral("--class-list-add")
                             : parser.isSet(listRename) ? QStringLiteral("--class-list-rename")
                             : parser.isSet(listMerge)  ? QStringLiteral("--class-list-merge")
                                                        : QStringLiteral("--class-list-remove");
        if (given > 1 || parser.values(listRename).size() + parser.values(listMerge).size() > 1)
            return failure(QStringLiteral("%1: one change of the list at a time").arg(flag));
        if (!result.className)
            return failure(QStringLiteral("%1: give the class with --class NAME").arg(flag));
        if (parser.isSet(listAdd)) {
            for (const QString& name : parser.values(listAdd) + names)
                result.classListEdits.push_back({ClassListEdit::Kind::Add, name, {}});
        } else if (parser.isSet(listRemove)) {
            for (const QString& name : parser.values(listRemove))
                result.classListEdits.push_back({ClassListEdit::Kind::Remove, name, {}});
        } else {
            const bool rename = parser.isSet(listRename);
            if (names.size() != 1)
                return failure(rename ? QStringLiteral("--class-list-rename: give the old name and the new: "
                                                       "--class-list-rename OLD NEW")
                                      : QStringLiteral("--class-list-merge: give the name and the one its answers "
                                                       "join: --class-list-merge NAME INTO"));
            result.classListEdits.push_back({rename ? ClassListEdit::Kind::Rename : ClassListEdit::Kind::Merge,
                                             parser.values(rename ? listRename : listMerge).constLast(),
                                             names.constFirst()});
        }
        result.startWindow = false;
    }
    if (parser.isSet(yes)) {
        if (!result.classForget)
            return failure(QStringLiteral("--yes: only with --class-forget"));
        result.yes = true;
    }
    if (parser.isSet(practicePlan)) {
        if (!result.exportRecordTo.isEmpty())
            return failure(QStringLiteral("--practice-plan and --export-record: one at a time"));
        // Any name, empty too: it is only ever a bound value.
        result.practicePlanFor = parser.values(practicePlan).constLast();
        result.startWindow = false;
    }
    if (parser.isSet(at)) {
        const QString value = parser.values(at).constLast();
        if (!result.practicePlanFor)
            return failure(QStringLiteral("--at: only with --practice-plan"));
        const QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (!time.isValid())
            return failure(QStringLiteral("--at: '%1' is not a time such as 2026-12-18T08:00").arg(value));
        result.practiceAt = time;
    }
    if (parser.isSet(holiday)) {
        const QString value = parser.values(holiday).constLast();
        if (!result.practicePlanFor)
            return failure(QStringLiteral("--holiday: only with --practice-plan"));
        bool ok = false;
        const int days = value.toInt(&ok);
        if (!ok || days < 1 || days > 365)
            return failure(QStringLiteral("--holiday: '%1' is not a number of days from 1 to 365").arg(value));
        result.practiceHolidayDays = days;
    }
    if (parser.isSet(printSheet)) {
        if (const std::optional<QString> problem =
                readSheetOptions(parser, result.sheets, result.printRecordOf, result.printPlanOf))
            return failure(*problem);
        result.printSheetTo = parser.values(output).constLast();
        result.startWindow = false;
    } else {
        for (const QCommandLineOption& sheetOption : {output, tables, order, copies, paper, learner}) {
            const bool exportsTo = result.classExport && sheetOption.names() == output.names();
            if (parser.isSet(sheetOption) && !exportsTo)
                return failure(QStringLiteral("--%1: only with --print-sheet").arg(sheetOption.names().constFirst()));
        }
    }
    return result;
}

} // namespace tamireso
