#include "app/class_settings.h"
#include "app/command_line.h"
#include "classroom/class_grants.h"
#include "classroom/server_schema.h"
#include "support/pdf_text.h"
#include "support/postgres_server.h"
#include "record/record_store.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace tamireso;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("startsWindow");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output"); // the start of standard output
        QTest::addColumn<QString>("error");  // the whole of standard error
        QTest::addColumn<int>("zoomPercent");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("speak");

        const QString hint = QStringLiteral("Try 'tamireso --help'.\n");
        QTest::newRow("no options: the window as designed") << QStringList{} << true << 0 << ""
                                                            << "" << 100 << false << false;
        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << "Usage: tamireso [OPTION]..."
                                << "" << 100 << false << false;
        QTest::newRow("-h wins over a start option")
            << QStringList{"--zoom", "200", "-h"} << false << 0 << "Usage: tamireso"
            << "" << 100 << false << false;
        QTest::newRow("--version") << QStringList{"--version"} << false << 0 << "tamireso " TAMIRESO_VERSION "\n"
                                   << "" << 100 << false << false;
        QTest::newRow("--zoom 150") << QStringList{"--zoom", "150"} << true << 0 << ""
                                    << "" << 150 << false << false;
        QTest::newRow("--zoom=400") << QStringList{"--zoom=400"} << true << 0 << ""
                                    << "" << 400 << false << false;
        QTest::newRow("--zoom 250% reads as 250") << QStringList{"--zoom", "250%"} << true << 0 << ""
                                                  << "" << 250 << false << false;
        QTest::newRow("the last --zoom counts") << QStringList{"--zoom", "300", "--zoom", "125"} << true << 0 << ""
                                                << "" << 125 << false << false;
        QTest::newRow("--full-screen") << QStringList{"--full-screen"} << true << 0 << ""
                                       << "" << 100 << true << false;
        QTest::newRow("--speak") << QStringList{"--speak"} << true << 0 << ""
                                 << "" << 100 << false << true;
        QTest::newRow("all three") << QStringList{"--speak", "--full-screen", "--zoom", "200"} << true << 0 << ""
                                   << "" << 200 << true << true;
        QTest::newRow("Qt's own -platform is left to Qt")
            << QStringList{"-platform", "offscreen", "--zoom", "175"} << true << 0 << ""
            << "" << 175 << false << false;

        QTest::newRow("--zoom between steps") << QStringList{"--zoom", "130"} << false << 2 << ""
                                              << "tamireso: --zoom: '130' is not one of 100, 125, 150, 175, 200, "
                                                 "250, 300, 400\n" +
                                                     hint
                                              << 100 << false << false;
        QTest::newRow("--zoom below the steps") << QStringList{"--zoom=50"} << false << 2 << ""
                                                << "tamireso: --zoom: '50' is not one of 100, 125, 150, 175, 200, "
                                                   "250, 300, 400\n" +
                                                       hint
                                                << 100 << false << false;
        QTest::newRow("--zoom not a number") << QStringList{"--zoom", "big"} << false << 2 << ""
                                             << "tamireso: --zoom: 'big' is not one of 100, 125, 150, 175, 200, "
                                                "250, 300, 400\n" +
                                                    hint
                                             << 100 << false << false;
        QTest::newRow("--zoom without its value")
            << QStringList{"--zoom"} << false << 2 << ""
            << "tamireso: --zoom: a percent is needed, one of 100, 125, 150, 175, 200, 250, 300, 400\n" + hint << 100
            << false << false;
        QTest::newRow("a Qt option without its value")
            << QStringList{"-platform"} << false << 2 << ""
            << "tamireso: -platform: a value is needed\n" + hint << 100 << false << false;
        QTest::newRow("short options run together are named as typed")
            << QStringList{"-hv"} << false << 2 << ""
            << "tamireso: unknown option '-hv'\n" + hint << 100 << false << false;
        QTest::newRow("the first mistake counts")
            << QStringList{"--bogus", "--zoom"} << false << 2 << ""
            << "tamireso: unknown option '--bogus'\n" + hint << 100 << false << false;
        QTest::newRow("a value that looks like an option is still the value")
            << QStringList{"--zoom", "-h"} << false << 2 << ""
            << "tamireso: --zoom: '-h' is not one of 100, 125, 150, 175, 200, 250, 300, 400\n" + hint << 100 << false
            << false;
        QTest::newRow("after --, no more options")
            << QStringList{"--", "--speak"} << false << 2 << ""
            << "tamireso: unexpected argument '--speak'\n" + hint << 100 << false << false;
        QTest::newRow("unknown long option")
            << QStringList{"--fullscreen"} << false << 2 << ""
            << "tamireso: unknown option '--fullscreen'\n" + hint << 100 << false << false;
        QTest::newRow("unknown short option") << QStringList{"-x"} << false << 2 << ""
                                              << "tamireso: unknown option '-x'\n" + hint << 100 << false << false;
        QTest::newRow("a value where none is taken")
            << QStringList{"--speak=yes"} << false << 2 << ""
            << "tamireso: --speak: takes no value, but was given 'yes'\n" + hint << 100 << false << false;
        QTest::newRow("an argument without an option")
            << QStringList{"150"} << false << 2 << ""
            << "tamireso: unexpected argument '150'\n" + hint << 100 << false << false;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        const CommandLine result = parseCommandLine(QStringList{"tamireso"} + arguments);
        QTEST(result.startWindow, "startsWindow");
        QTEST(result.exitCode, "exitCode");
        QFETCH(QString, output);
        QCOMPARE(result.standardOutput.left(output.size()), output);
        QCOMPARE(result.standardOutput.isEmpty(), output.isEmpty());
        QTEST(result.standardError, "error");
        QTEST(result.options.zoomPercent, "zoomPercent");
        QTEST(result.options.fullScreen, "fullScreen");
        QTEST(result.options.startSpeaking, "speak");
    }

    void recordOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("startsWindow");
        QTest::addColumn<QString>("recordPath");
        QTest::addColumn<QString>("exportTo");
        QTest::addColumn<QString>("error");

        QTest::newRow("no option: the user's data folder") << QStringList{} << true << ""
                                                           << ""
                                                           << "";
        QTest::newRow("--record FILE") << QStringList{"--record", "/media/usb/class.sqlite"} << true
                                       << "/media/usb/class.sqlite"
                                       << ""
                                       << "";
        QTest::newRow("--export-record CSV: no window") << QStringList{"--export-record", "out.csv"} << false << ""
                                                        << "out.csv"
                                                        << "";
        QTest::newRow("--export-record from another record")
            << QStringList{"--record=r.sqlite", "--export-record=out.csv"} << false << "r.sqlite"
            << "out.csv"
            << "";
        QTest::newRow("--record with an empty name")
            << QStringList{"--record="} << false << ""
            << ""
            << "tamireso: --record: the file's name is empty\nTry 'tamireso --help'.\n";
        QTest::newRow("--export-record without its file")
            << QStringList{"--export-record"} << false << ""
            << ""
            << "tamireso: --export-record: a value is needed\nTry 'tamireso --help'.\n";
    }
    void recordOptions()
    {
        QFETCH(QStringList, arguments);
        const CommandLine result = parseCommandLine(QStringList{"tamireso"} + arguments);
        QTEST(result.startWindow, "startsWindow");
        QTEST(result.options.recordPath, "recordPath");
        QTEST(result.exportRecordTo, "exportTo");
        QTEST(result.standardError, "error");
    }

    void classOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("startsWindow");
        QTest::addColumn<QString>("server"); // "-" for none given
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("error"); // its start

        const QString uri = QStringLiteral("postgresql://tamireso@school/kuku?sslmode=require");
        QTest::newRow("a server and a class")
            << QStringList{"--class-server", uri, "--class=3ねん1くみ"} << true << uri << "3ねん1くみ" << false << "";
        QTest::newRow("saved, without a window")
            << QStringList{"--class-server", uri, "--save-class"} << false << uri << "-" << true << "";
        QTest::newRow("a password in the address is refused")
            << QStringList{"--class-server", "postgresql://tamireso:secret@school/kuku"} << false << "-"
            << "-" << false << "tamireso: --class-server: the class server's address holds a password";
        QTest::newRow("a mistyped address")
            << QStringList{"--class-server", "postgresql://school/kuku?colour=red"} << false << "-"
            << "-" << false << "tamireso: --class-server: 'postgresql://school/kuku?colour=red' is not";
        QTest::newRow("saving nothing") << QStringList{"--save-class"} << false << "-"
                                        << "-" << false << "tamireso: --save-class: give --class-server URI";
    }
    void classOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, server);
        QFETCH(QString, className);
        QFETCH(QString, error);
        const CommandLine result = parseCommandLine(QStringList{"tamireso"} + arguments);
        QTEST(result.startWindow, "startsWindow");
        QCOMPARE(result.classServer.value_or("-"), server);
        QCOMPARE(result.className.value_or("-"), className);
        QTEST(result.saveClass, "save");
        QCOMPARE(result.standardError.left(error.size()), error);
        QCOMPARE(result.standardError.isEmpty(), error.isEmpty());
        // The refusal never repeats the password.
        QVERIFY(!result.standardError.contains("secret"));
    }

    void classSchemaIsPrinted()
    {
        const CommandLine result = parseCommandLine({"tamireso", "--class-schema"});
        QCOMPARE(result.startWindow, false);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.standardOutput.contains("CREATE TABLE tamireso_answer ("));
        QVERIFY(
            result.standardOutput.contains("INSERT INTO tamireso_schema (program, version) VALUES ('tamireso', 1)"));
    }

    // The statements that let a role into a class: printed, never run, with no password.
    void classGrantsArePrinted_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says"); // a part of the output or the error

        QTest::newRow("a PC") << QStringList{"--class-grant-pc", "pc_2_1", "--class", "2-1"} << 0
                              << "VALUES ('pc_2_1', 'send', '2-1')";
        QTest::newRow("a teacher") << QStringList{"--class-grant-teacher", "sensei", "--class", "2-1"} << 0
                                   << "VALUES ('sensei', 'read', '2-1')";
        QTest::newRow("a class that is SQL")
            << QStringList{"--class-grant-pc", "pc", "--class", "x'); DROP TABLE t; --"} << 0
            << "'x''); DROP TABLE t; --')";
        QTest::newRow("no class") << QStringList{"--class-grant-pc", "pc_2_1"} << 2
                                  << "--class-grant-pc: give the class with --class NAME";
        QTest::newRow("erasing without a class")
            << QStringList{"--class-forget", "はなこ"} << 2 << "--class-forget: give the class with --class NAME";
        QTest::newRow("exporting without a file") << QStringList{"--class-export", "はなこ", "--class", "2-1"} << 2
                                                  << "--class-export: give the file with --output FILE.csv";
        QTest::newRow("keeping without a class")
            << QStringList{"--class-keep", "30"} << 2 << "--class-keep: give the class with --class NAME";
        QTest::newRow("keeping for a week and a bit") << QStringList{"--class-keep", "7.5", "--class", "2-1"} << 2
                                                      << "--class-keep: '7.5' is not a number of days";
        QTest::newRow("--yes without an erasure") << QStringList{"--yes"} << 2 << "--yes: only with --class-forget";
        QTest::newRow("a list's change without a class")
            << QStringList{"--class-list-add", "たろう"} << 2 << "--class-list-add: give the class with --class NAME";
        QTest::newRow("a rename without the new name")
            << QStringList{"--class-list-rename", "たろ", "--class", "2-1"} << 2
            << "--class-list-rename: give the old name and the new: --class-list-rename OLD NEW";
        QTest::newRow("a merge of three")
            << QStringList{"--class-list-merge", "たろ", "たろう", "たろー", "--class", "2-1"} << 2
            << "--class-list-merge: give the name and the one its answers join";
        QTest::newRow("two changes of the list at once")
            << QStringList{"--class-list-add", "はなこ", "--class-list-remove", "たろ", "--class", "2-1"} << 2
            << "one change of the list at a time";
        QTest::newRow("a name without a change of the list")
            << QStringList{"--class", "2-1", "たろう"} << 2 << "unexpected argument 'たろう'";
        QTest::newRow("a role PostgreSQL would cut short")
            << QStringList{"--class-grant-teacher", QString(64, 'a'), "--class", "2-1"} << 2
            << "--class-grant-teacher: a role's name is 1 to 63 bytes long";
    }
    void classForgetAndExportAreRead()
    {
        CommandLine result = parseCommandLine({"tamireso", "--class-forget", "はなこ", "--class", "2-1", "--yes"});
        QCOMPARE(result.standardError, QString());
        QCOMPARE(result.startWindow, false);
        QCOMPARE(result.classForget.value_or("-"), "はなこ");
        QCOMPARE(result.className.value_or("-"), "2-1");
        QVERIFY(result.yes);
        result = parseCommandLine({"tamireso", "--class-export", "", "--class", "2-1", "--output", "x.csv"});
        QCOMPARE(result.standardError, QString());
        QCOMPARE(result.classExport.value_or("-"), "");
        QCOMPARE(result.classExportTo, "x.csv");
    }

    // The second name follows the option; more names to add may follow it too.
    void classListChangesAreRead_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("kinds"); // add, rename, merge or remove, one an edit
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("tos");
        QTest::newRow("three names added")
            << QStringList{"--class-list-add", "たろう", "はなこ", "--class", "2-1", ""}
            << QStringList{"add", "add", "add"} << QStringList{"たろう", "はなこ", ""} << QStringList{"", "", ""};
        QTest::newRow("the option given twice")
            << QStringList{"--class-list-add", "たろう", "--class-list-add", "はなこ", "--class", "2-1"}
            << QStringList{"add", "add"} << QStringList{"たろう", "はなこ"} << QStringList{"", ""};
        QTest::newRow("a rename") << QStringList{"--class", "2-1", "--class-list-rename", "たろ", "たろう"}
                                  << QStringList{"rename"} << QStringList{"たろ"} << QStringList{"たろう"};
        QTest::newRow("a merge") << QStringList{"--class-list-merge", "なし", "はなこ", "--class", "2-1"}
                                 << QStringList{"merge"} << QStringList{"なし"} << QStringList{"はなこ"};
        QTest::newRow("a name that is SQL removed")
            << QStringList{"--class-list-remove", "x'); DROP TABLE t; --", "--class", "2-1"} << QStringList{"remove"}
            << QStringList{"x'); DROP TABLE t; --"} << QStringList{""};
    }
    void classListChangesAreRead()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, names);
        QFETCH(QStringList, tos);
        const CommandLine result = parseCommandLine(QStringList{"tamireso"} + arguments);
        QCOMPARE(result.standardError, QString());
        QCOMPARE(result.startWindow, false);
        QCOMPARE(result.className.value_or("-"), "2-1");
        const QStringList kindNames{"add", "rename", "merge", "remove"};
        QStringList readKinds;
        QStringList readNames;
        QStringList readTos;
        for (const ClassListEdit& edit : result.classListEdits) {
            readKinds.append(kindNames.at(static_cast<int>(edit.kind)));
            readNames.append(edit.name);
            readTos.append(edit.to);
        }
        QCOMPARE(readKinds, kinds);
        QCOMPARE(readNames, names);
        QCOMPARE(readTos, tos);
    }

    void classGrantsArePrinted()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        const CommandLine result = parseCommandLine(QStringList{"tamireso"} + arguments);
        QCOMPARE(result.startWindow, false);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2((exitCode == 0 ? result.standardOutput : result.standardError).contains(says),
                 qPrintable(result.standardOutput + result.standardError));
        QVERIFY(!result.standardOutput.contains("PASSWORD '", Qt::CaseInsensitive));
    }

    // The command line wins over the settings file; an address with a password that
    // reached the file by hand is not used.
    void classSettingsFromTheFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fileServer");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("host"); // "-" for no sync
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("problem"); // a part of it

        QTest::newRow("nothing anywhere") << QStringList{} << ""
                                          << ""
                                          << "-"
                                          << ""
                                          << "";
        QTest::newRow("the file's") << QStringList{} << "postgresql://file-host/kuku"
                                    << "1くみ"
                                    << "file-host"
                                    << "1くみ"
                                    << "";
        QTest::newRow("the command line's server, the file's class")
            << QStringList{"--class-server", "postgresql://line-host/kuku"} << "postgresql://file-host/kuku"
            << "1くみ"
            << "line-host"
            << "1くみ"
            << "";
        QTest::newRow("the command line's class") << QStringList{"--class", "2くみ"} << "postgresql://file-host/kuku"
                                                  << "1くみ"
                                                  << "file-host"
                                                  << "2くみ"
                                                  << "";
        QTest::newRow("a password put in the file by hand") << QStringList{} << "postgresql://t:secret@file-host/kuku"
                                                            << ""
                                                            << "-"
                                                            << ""
                                                            << "holds a password";
    }
    void classSettingsFromTheFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fileServer);
        QFETCH(QString, fileName);
        QFETCH(QString, host);
        QFETCH(QString, className);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        QSettings settings(dir.filePath("Tamireso.ini"), QSettings::IniFormat);
        if (!fileServer.isEmpty())
            settings.setValue("class/server", fileServer);
        if (!fileName.isEmpty())
            settings.setValue("class/name", fileName);
        QString said;
        const auto sync = classSyncSettings(parseCommandLine(QStringList{"tamireso"} + arguments), settings, said);
        QCOMPARE(sync ? sync->server.host : QString("-"), host);
        if (sync)
            QCOMPARE(sync->className, className);
        QVERIFY2(said.contains(problem), qPrintable(said));
        QCOMPARE(said.isEmpty(), problem.isEmpty());
    }

    void savedClassIsReadBack()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("Tamireso.ini"), QSettings::IniFormat);
        QString problem;
        QVERIFY(saveClassSettings(parseCommandLine({"tamireso", "--class-server", "postgresql://school/kuku", "--class",
                                                    "3くみ", "--save-class"}),
                                  settings, problem));
        const auto sync = classSyncSettings(parseCommandLine({"tamireso"}), settings, problem);
        QVERIFY(sync);
        QCOMPARE(sync->server.uri, QString("postgresql://school/kuku"));
        QCOMPARE(sync->className, QString("3くみ"));
    }

    void practicePlanOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("plans");
        QTest::addColumn<QString>("learner");
        QTest::addColumn<QString>("at"); // UTC, ISO 8601 with ms; empty: now
        QTest::addColumn<QString>("error");

        const QString hint = QStringLiteral("\nTry 'tamireso --help'.\n");
        QTest::newRow("a learner, now") << QStringList{"--practice-plan", "はなこ"} << true << "はなこ"
                                        << ""
                                        << "";
        QTest::newRow("the unnamed learner") << QStringList{"--practice-plan="} << true << ""
                                             << ""
                                             << "";
        QTest::newRow("a name that is SQL is a name")
            << QStringList{"--practice-plan", "x'); DROP TABLE answer;--"} << true << "x'); DROP TABLE answer;--"
            << ""
            << "";
        QTest::newRow("--at in UTC") << QStringList{"--practice-plan", "a", "--at", "2026-12-18T08:00:00Z"} << true
                                     << "a"
                                     << "2026-12-18T08:00:00.000Z"
                                     << "";
        QTest::newRow("--at with an offset")
            << QStringList{"--at=2026-12-18T08:00+09:00", "--practice-plan=a"} << true << "a"
            << "2026-12-17T23:00:00.000Z"
            << "";
        QTest::newRow("--at that is no time") << QStringList{"--practice-plan", "a", "--at", "tomorrow"} << false << ""
                                              << ""
                                              << "tamireso: --at: 'tomorrow' is not a time such as "
                                                 "2026-12-18T08:00" +
                                                     hint;
        QTest::newRow("--at alone") << QStringList{"--at", "2026-12-18T08:00Z"} << false << ""
                                    << ""
                                    << "tamireso: --at: only with --practice-plan" + hint;
        QTest::newRow("--practice-plan without a learner") << QStringList{"--practice-plan"} << false << ""
                                                           << ""
                                                           << "tamireso: --practice-plan: a value is needed" + hint;
        QTest::newRow("with --export-record")
            << QStringList{"--export-record", "o.csv", "--practice-plan", "a"} << false << ""
            << ""
            << "tamireso: --practice-plan and --export-record: one at a time" + hint;
    }
    // --holiday DAYS goes with --practice-plan, a whole number of days within a year.
    void holidayOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("error");

        const QString hint = QStringLiteral("\nTry 'tamireso --help'.\n");
        QTest::newRow("a week") << QStringList{"--practice-plan", "a", "--holiday", "7"} << 7 << "";
        QTest::newRow("a year") << QStringList{"--holiday=365", "--practice-plan=a"} << 365 << "";
        QTest::newRow("no days") << QStringList{"--practice-plan", "a", "--holiday", "0"} << 0
                                 << "tamireso: --holiday: '0' is not a number of days from 1 to 365" + hint;
        QTest::newRow("not a number") << QStringList{"--practice-plan", "a", "--holiday", "7d"} << 0
                                      << "tamireso: --holiday: '7d' is not a number of days from 1 to 365" + hint;
        QTest::newRow("alone") << QStringList{"--holiday", "7"} << 0
                               << "tamireso: --holiday: only with --practice-plan" + hint;
    }
    void holidayOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, days);
        QFETCH(QString, error);
        const CommandLine result = parseCommandLine(QStringList{"tamireso"} + arguments);
        QCOMPARE(result.practiceHolidayDays, days);
        QCOMPARE(result.standardError, error);
        QCOMPARE(result.exitCode, error.isEmpty() ? 0 : 2);
    }

    void practicePlanOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, plans);
        QFETCH(QString, learner);
        QFETCH(QString, at);
        const CommandLine result = parseCommandLine(QStringList{"tamireso"} + arguments);
        QVERIFY(!result.startWindow);
        QCOMPARE(result.practicePlanFor.has_value(), plans);
        QCOMPARE(result.practicePlanFor.value_or(QString()), learner);
        QCOMPARE(result.practiceAt ? result.practiceAt->toUTC().toString(Qt::ISODateWithMs) : QString(), at);
        QTEST(result.standardError, "error");
        QCOMPARE(result.exitCode, plans ? 0 : 2);
    }

    void printSheetOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");     // the one line, without the hint; empty when it parses
        QTest::addColumn<int>("kind");          // SheetKind
        QTest::addColumn<QList<int>>("tables"); // empty: all tables
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("paper"); // PaperSize

        const int kuku = int(SheetKind::Kuku);
        const int grid = int(SheetKind::HundredGrid);
        const int a4 = int(PaperSize::A4);
        const int letter = int(PaperSize::Letter);
        const QStringList out{"--output", "s.pdf"};
        QTest::newRow("kuku: all tables, ascending, one copy, A4")
            << QStringList{"--print-sheet", "kuku"} + out << "" << kuku << QList<int>{} << "ascending" << 1 << a4;
        QTest::newRow("kuku: tables, order, copies and paper")
            << QStringList{"--print-sheet=kuku", "--tables", "3,2",     "--order", "random",
                           "--copies",           "30",       "--paper", "Letter"} +
                   out
            << "" << kuku << QList<int>{2, 3} << "random" << 30 << letter;
        QTest::newRow("kuku descending") << QStringList{"--print-sheet", "kuku", "--order=descending"} + out << ""
                                         << kuku << QList<int>{} << "descending" << 1 << a4;
        QTest::newRow("hyakumasu, a class set") << QStringList{"--print-sheet", "hyakumasu", "--copies", "500"} + out
                                                << "" << grid << QList<int>{} << "ascending" << 500 << a4;

        const auto wrong = [&](const char* name, const QStringList& arguments, const char* error) {
            QTest::newRow(name) << arguments << QString::fromUtf8(error) << kuku << QList<int>{} << "ascending" << 1
                                << a4;
        };
        wrong("an unknown kind", QStringList{"--print-sheet", "kakezan"} + out,
              "--print-sheet: 'kakezan' is not kuku, hyakumasu, record or plan");
        wrong("a record without --learner", QStringList{"--print-sheet", "record"} + out,
              "--print-sheet record: --learner NAME is needed");
        wrong("--learner for sheets", QStringList{"--print-sheet", "kuku", "--learner", "はなこ"} + out,
              "--learner: only with --print-sheet record or plan");
        wrong("copies of a record",
              QStringList{"--print-sheet", "record", "--learner", "はなこ", "--copies", "2"} + out,
              "--copies: not for a learner's record");
        wrong("a plan without --learner", QStringList{"--print-sheet", "plan"} + out,
              "--print-sheet plan: --learner NAME is needed");
        wrong("tables of a plan", QStringList{"--print-sheet", "plan", "--learner", "はなこ", "--tables", "2"} + out,
              "--tables: not for a learner's plan");
        wrong("--learner without --print-sheet", {"--learner", "はなこ"}, "--learner: only with --print-sheet");
        wrong("no --output", {"--print-sheet", "kuku"}, "--print-sheet: --output FILE.pdf is needed");
        wrong("an empty --output", {"--print-sheet", "kuku", "--output="}, "--output: the file's name is empty");
        wrong("table 0", QStringList{"--print-sheet", "kuku", "--tables", "0,2"} + out,
              "--tables: '0,2' is not a list of tables 1 to 9, such as 2,3");
        wrong("tables not numbers", QStringList{"--print-sheet", "kuku", "--tables", "2-5"} + out,
              "--tables: '2-5' is not a list of tables 1 to 9, such as 2,3");
        wrong("tables for hyakumasu", QStringList{"--print-sheet", "hyakumasu", "--tables", "2"} + out,
              "--tables: only for kuku sheets");
        wrong("no copies", QStringList{"--print-sheet", "kuku", "--copies", "0"} + out,
              "--copies: '0' is not a number from 1 to 500");
        wrong("more copies than a school", QStringList{"--print-sheet", "kuku", "--copies", "501"} + out,
              "--copies: '501' is not a number from 1 to 500");
        wrong("a paper size not offered", QStringList{"--print-sheet", "kuku", "--paper", "b5"} + out,
              "--paper: 'b5' is not a4 or letter");
        wrong("an unknown order", QStringList{"--print-sheet", "kuku", "--order", "up"} + out,
              "--order: 'up' is not ascending, descending or random");
        wrong("a sheet's option without --print-sheet", {"--copies", "3"}, "--copies: only with --print-sheet");
    }
    void printSheetOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const CommandLine result = parseCommandLine(QStringList{"tamireso"} + arguments);
        QVERIFY(!result.startWindow);
        if (!error.isEmpty()) {
            QCOMPARE(result.standardError, "tamireso: " + error + "\nTry 'tamireso --help'.\n");
            QCOMPARE(result.exitCode, 2);
            QVERIFY(result.printSheetTo.isEmpty());
            return;
        }
        QCOMPARE(result.standardError, QString());
        QCOMPARE(result.printSheetTo, QStringLiteral("s.pdf"));
        QTEST(int(result.sheets.kind), "kind");
        QFETCH(QList<int>, tables);
        QCOMPARE(result.sheets.choices.allTables, tables.isEmpty());
        for (int table = 1; table <= 9; ++table)
            QCOMPARE(result.sheets.choices.singleTable[table], tables.contains(table));
        QFETCH(QString, order);
        QCOMPARE(result.sheets.choices.ascending, order == "ascending");
        QCOMPARE(result.sheets.choices.random, order == "random");
        QTEST(result.sheets.copies, "copies");
        QTEST(int(result.sheets.paper), "paper");
        QVERIFY(!result.printRecordOf);
    }

    // The learner's page: any name, as a bound value, and the paper.
    void printRecordOptions()
    {
        const CommandLine result =
            parseCommandLine({"tamireso", "--print-sheet", "record", "--learner", "はなこ'; DROP TABLE answers; --",
                              "--paper", "letter", "--output", "r.pdf"});
        QCOMPARE(result.standardError, QString());
        QVERIFY(!result.startWindow);
        QCOMPARE(result.printRecordOf, "はなこ'; DROP TABLE answers; --");
        QCOMPARE(int(result.sheets.paper), int(PaperSize::Letter));
        QCOMPARE(result.printSheetTo, "r.pdf");
    }

    // --print-sheet through the real program, with a platform that does not exist: it
    // needs no display.
    void printSheetWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("pdf"); // below the temporary folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error"); // %1 the temporary folder
        QTest::newRow("the 7 table") << QStringList{"--print-sheet", "kuku", "--tables", "7"} << "seven.pdf" << 0 << "";
        QTest::newRow("a folder that is not there")
            << QStringList{"--print-sheet", "hyakumasu"} << "no/such/folder/grid.pdf" << 1
            << "tamireso: --print-sheet: cannot write '%1/no/such/folder/grid.pdf': ";
        QTest::newRow("はなこ's record") << QStringList{"--print-sheet", "record", "--learner", "はなこ"}
                                         << "hanako.pdf" << 0 << "";
        QTest::newRow("a learner with no answers")
            << QStringList{"--print-sheet", "record", "--learner", "じろう"} << "jiro.pdf" << 1
            << "tamireso: --print-sheet record: 'じろう' has no answers in %1/record.sqlite";
        QTest::newRow("はなこ's plan") << QStringList{"--print-sheet", "plan", "--learner", "はなこ"} << "plan.pdf" << 0
                                       << "";
        QTest::newRow("a plan from a class server that is not there")
            << QStringList{"--print-sheet", "plan", "--learner",      "はなこ",
                           "--class",       "2-1",  "--class-server", "postgresql://t@/kuku?host=/no/such/folder"}
            << "plan.pdf" << 1 << "tamireso: --print-sheet plan: the class server: ";
        // On the teacher's PC, where はなこ's record is not: her answers on the server.
        QTest::newRow("はなこ's plan from the class server")
            << QStringList{"--print-sheet", "plan", "--learner",      "はなこ",
                           "--class",       "2-1",  "--class-server", "%server"}
            << "plan.pdf" << 0 << "";
    }
    void printSheetWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, pdf);
        // A class server of the test's own, with a teacher's role for 2-1: はなこ missed
        // 3×4 there, and nothing of the 7s, which the record below holds.
        std::optional<PostgresServer> server;
        QStringList classArguments;
        if (const qsizetype at = arguments.indexOf("%server"); at >= 0) {
            if (!PostgresServer::whyNotHere().isEmpty())
                QSKIP(qPrintable(PostgresServer::whyNotHere()));
            QString error;
            QString problem;
            server.emplace();
            QVERIFY2(server->start(error) && server->execute("CREATE DATABASE kuku", error) &&
                         server->execute(classSchemaSql(), error, "kuku") &&
                         server->execute(classGrantSql(ClassGrant::Teacher, "sensei", "2-1", problem), error, "kuku") &&
                         server->execute("INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at,"
                                         " quiz_started_at, multiplicand, multiplier, answer, correct, milliseconds)"
                                         " VALUES (md5('pc')::uuid, 1, '2-1', 'はなこ', now() - interval '1 hour',"
                                         " now() - interval '1 hour', 3, 4, 13, false, 2000)",
                                         error, "kuku"),
                     qPrintable(error));
            arguments[at] = server->uri("kuku", "sensei");
            classArguments = arguments.mid(arguments.indexOf("--class"), 4);
        }
        QTemporaryDir folder;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "no-such-platform");
        environment.insert("HOME", folder.path());
        environment.insert("XDG_DATA_HOME", folder.path() + "/data");
        environment.insert("XDG_CONFIG_HOME", folder.path() + "/config");
        // As a desktop session sets it; without it Qt warns on the terminal.
        environment.insert("XDG_RUNTIME_DIR", folder.path());
        program.setProcessEnvironment(environment);
        // はなこ answered 7×8 with 63, the 7 table's last product, for the record's page.
        const QString record = folder.filePath("record.sqlite");
        const QDateTime at = QDateTime::currentDateTimeUtc();
        QVERIFY(!RecordStore(record).append({"はなこ", at, at, {7, 8}, 63, false, 2000}));
        program.start(TAMIRESO_EXECUTABLE, arguments << "--record" << record << "--output" << folder.filePath(pdf));
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QTEST(program.exitCode(), "exitCode");
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        QFETCH(QString, error);
        const QString printed = QString::fromUtf8(program.readAllStandardError());
        const QString expected = QString(error).replace("%1", folder.path());
        QVERIFY2(printed.left(expected.size()) == expected, qPrintable(printed));
        QCOMPARE(printed.count('\n'), error.isEmpty() ? 0 : 1);
        if (program.exitCode() != 0) {
            QVERIFY(!QFile::exists(folder.filePath(pdf)));
            return;
        }
        QProcess text;
        text.start("pdftotext", {folder.filePath(pdf), "-"});
        QVERIFY(text.waitForFinished(10000));
        const QString sheet = QString::fromUtf8(text.readAllStandardOutput());
        if (arguments.contains("plan")) {
            // The questions --practice-plan prints, in its order, on the sheet.
            QProcess plan;
            plan.setProcessEnvironment(environment);
            plan.start(TAMIRESO_EXECUTABLE,
                       QStringList{"--practice-plan", "はなこ", "--record", record} + classArguments);
            QVERIFY(plan.waitForFinished(30000));
            const QStringList questions =
                QString::fromUtf8(plan.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            QVERIFY(!questions.isEmpty());
            // From the server: the fact missed there, which the record never asked.
            if (server)
                QVERIFY2(questions.contains("3x4"), qPrintable(questions.join(' ')));
            QVERIFY2(sheet.contains(QStringLiteral("はなこ")) && sheet.contains(QStringLiteral("きょうのれんしゅう")),
                     qPrintable(sheet));
            qsizetype from = 0;
            for (const QString& question : questions) {
                const QStringList numbers = question.split('x');
                const QString written = QStringLiteral("%1×%2＝").arg(QChar(u'０' + numbers.at(0).toInt()),
                                                                      QChar(u'０' + numbers.at(1).toInt()));
                from = sheet.indexOf(written, from);
                QVERIFY2(from >= 0, qPrintable(question + " not in order on\n" + sheet));
            }
            return;
        }
        if (arguments.contains("record")) {
            QVERIFY2(testing::squeezed(sheet).contains(QStringLiteral("はなこのきろく")), qPrintable(sheet));
            QVERIFY2(sheet.contains(QStringLiteral("７×８＝５６")), qPrintable(sheet));
            return;
        }
        for (int multiplier = 1; multiplier <= 9; ++multiplier)
            QVERIFY2(sheet.contains(QStringLiteral("７×%1＝").arg(QChar(u'０' + multiplier))), qPrintable(sheet));
        QVERIFY(sheet.contains(QStringLiteral("６３")));
    }

    // --export-record through the real program, with private folders and a platform
    // that does not exist: no window is opened.
    void exportRecordWithoutAWindow_data()
    {
        QTest::addColumn<QString>("record"); // "default", "given" or "missing"
        QTest::addColumn<QString>("csv");    // below the temporary folder; "-" standard output
        QTest::addColumn<bool>("existing");  // a file of that name is there before
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error"); // %1 the temporary folder

        QTest::newRow("the default record") << "default"
                                            << "out.csv" << false << 0 << "";
        QTest::newRow("--record") << "given"
                                  << "out.csv" << false << 0 << "";
        QTest::newRow("an existing CSV is replaced") << "given"
                                                     << "out.csv" << true << 0 << "";
        QTest::newRow("- writes to standard output") << "given"
                                                     << "-" << false << 0 << "";
        QTest::newRow("no record yet")
            << "missing"
            << "out.csv" << false << 1
            << "tamireso: --export-record: there is no record at %1/data/Tamireso/record.sqlite\n";
        QTest::newRow("a CSV that cannot be written")
            << "given"
            << "no/such/folder/out.csv" << false << 1
            << "tamireso: --export-record: there is no folder %1/no/such/folder\n";
    }
    void exportRecordWithoutAWindow()
    {
        QFETCH(QString, record);
        QFETCH(QString, csv);
        QTemporaryDir home;
        const QString defaultRecord = home.path() + "/data/Tamireso/record.sqlite";
        const QString givenRecord = home.path() + "/class, 2.sqlite";
        const QString recordPath = record == "given" ? givenRecord : defaultRecord;
        if (record != "missing") {
            RecordStore store(recordPath);
            const QDateTime at = QDateTime::fromString("2026-12-17T01:02:03.456Z", Qt::ISODateWithMs);
            QVERIFY(!store.append({"はなこ, \"B\"", at, at, {7, 8}, 54, false, 2345}));
        }
        QFETCH(bool, existing);
        const QString csvPath = home.path() + "/" + csv;
        if (existing) {
            QFile before(csvPath);
            QVERIFY(before.open(QIODevice::WriteOnly));
            before.write("an older export, longer than the new one\n" + QByteArray(200, 'x'));
        }
        QStringList arguments{"--export-record", csv == "-" ? csv : csvPath};
        if (record == "given")
            arguments << "--record" << givenRecord;

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "no-such-platform");
        environment.insert("HOME", home.path());
        environment.insert("XDG_DATA_HOME", home.path() + "/data");
        environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
        environment.insert("TZ", "Asia/Tokyo"); // the local time column's offset
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.start(TAMIRESO_EXECUTABLE, arguments);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QTEST(program.exitCode(), "exitCode");
        // A spreadsheet reads UTF-8 only behind a byte-order mark.
        const QByteArray expectedCsv(
            "\xEF\xBB\xBF"
            "learner,answered_at,answered_at_local,multiplicand,multiplier,answer,correct,milliseconds,activity\r\n"
            "\"はなこ, \"\"B\"\"\",2026-12-17T01:02:03.456Z,2026-12-17T10:02:03.456+09:00,7,8,54,0,2345,test\r\n");
        QCOMPARE(program.readAllStandardOutput(), csv == "-" ? expectedCsv : QByteArray());
        const QString printed = QString::fromUtf8(program.readAllStandardError());
        QFETCH(QString, error);
        const QString expected = QString(error).replace("%1", home.path());
        QCOMPARE(printed.left(expected.size()), expected);
        QCOMPARE(printed.count('\n'), error.isEmpty() ? 0 : 1);
        QFile written(csvPath);
        if (program.exitCode() == 0 && csv != "-") {
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), expectedCsv);
        } else {
            QVERIFY(!written.exists());
        }
        QVERIFY(record != "missing" || !QFile::exists(defaultRecord));
    }

    // --practice-plan through the real program: the learner's answers, and theirs only,
    // decide the plan, whatever the name; the day ends at the local midnight (TZ).
    void practicePlanWithoutAWindow_data()
    {
        QTest::addColumn<QString>("learner");
        QTest::addColumn<QString>("timeZone");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("record"); // "written", "missing" or "not a record"
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error"); // the start of the one line; %1 the temporary folder

        // Each learner answered ６×６ in 3.5 s at 23:29 in Tokyo (14:29 UTC), then ７×８ in
        // 5 s a minute later: neither yet automatic.
        const QString sameDay =
            "7x8\n6x6\n5x1\n5x2\n5x3\n5x4\n5x5\n5x6\n5x7\n5x8\n5x9\n2x1\n"; // nothing due: the slowest first
        const QString nextDay =
            "6x6\n7x8\n5x1\n5x2\n5x3\n5x4\n5x5\n5x6\n5x7\n5x8\n5x9\n2x1\n"; // both due: the longest unseen first
        QTest::newRow("a quarter of an hour later") << "はなこ"
                                                    << "Asia/Tokyo"
                                                    << "2026-12-17T14:45:00Z"
                                                    << "written" << 0 << sameDay << "";
        QTest::newRow("after midnight in Tokyo: the next day") << "はなこ"
                                                               << "Asia/Tokyo"
                                                               << "2026-12-17T15:30:00Z"
                                                               << "written" << 0 << nextDay << "";
        QTest::newRow("the same hour in London is still the same day") << "はなこ"
                                                                       << "Europe/London"
                                                                       << "2026-12-17T15:30:00Z"
                                                                       << "written" << 0 << sameDay << "";
        QTest::newRow("a name that is SQL") << "x'); DROP TABLE answer;--"
                                            << "Asia/Tokyo"
                                            << "2026-12-17T15:30:00Z"
                                            << "written" << 0 << nextDay << "";
        QTest::newRow("no name") << ""
                                 << "Asia/Tokyo"
                                 << "2026-12-17T15:30:00Z"
                                 << "written" << 0 << nextDay << "";
        QTest::newRow("a name of 200 characters") << QString(200, QChar(u'あ')) << "Asia/Tokyo"
                                                  << "2026-12-17T15:30:00Z"
                                                  << "written" << 0 << nextDay << "";
        QTest::newRow("a learner with no answers starts at the ５ table, and the ２ table follows")
            << "まだいない"
            << "Asia/Tokyo"
            << "2026-12-17T15:30:00Z"
            << "written" << 0 << "5x1\n5x2\n5x3\n5x4\n5x5\n5x6\n5x7\n5x8\n5x9\n2x1\n"
            << "";
        QTest::newRow("no record at the file: a learner with no answers, and no file made")
            << "はなこ"
            << "Asia/Tokyo"
            << "2026-12-17T15:30:00Z"
            << "missing" << 0 << "5x1\n5x2\n5x3\n5x4\n5x5\n5x6\n5x7\n5x8\n5x9\n2x1\n"
            << "";
        QTest::newRow("a file that is not a record") << "はなこ"
                                                     << "Asia/Tokyo"
                                                     << "2026-12-17T15:30:00Z"
                                                     << "not a record" << 1 << ""
                                                     << "tamireso: --practice-plan: %1/r.sqlite ";
    }
    void practicePlanWithoutAWindow()
    {
        QFETCH(QString, learner);
        QFETCH(QString, timeZone);
        QFETCH(QString, at);
        QFETCH(QString, record);
        QTemporaryDir home;
        const QString recordPath = home.path() + "/r.sqlite";
        if (record == "written") {
            RecordStore store(recordPath);
            const QDateTime late = QDateTime::fromString("2026-12-17T14:30:00.000Z", Qt::ISODateWithMs);
            // Another learner's misses must not reach the plan; "まだいない" has no answers.
            for (const QString& name : {learner, QStringLiteral("たろう")}) {
                if (name == "まだいない")
                    continue;
                const bool other = name == "たろう";
                QVERIFY(!store.append(
                    {name, late.addSecs(-60), late, {other ? 4 : 6, other ? 4 : 6}, other ? 15 : 36, !other, 3500}));
                QVERIFY(
                    !store.append({name, late, late, {other ? 3 : 7, other ? 3 : 8}, other ? 8 : 56, !other, 5000}));
            }
        } else if (record == "not a record") {
            QFile file(recordPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "no-such-platform");
        environment.insert("HOME", home.path());
        environment.insert("XDG_DATA_HOME", home.path() + "/data");
        environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
        environment.insert("TZ", timeZone);
        program.setProcessEnvironment(environment);
        program.start(TAMIRESO_EXECUTABLE, {"--practice-plan", learner, "--record", recordPath, "--at", at});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QTEST(program.exitCode(), "exitCode");
        QTEST(QString::fromUtf8(program.readAllStandardOutput()), "output");
        const QString printed = QString::fromUtf8(program.readAllStandardError());
        QFETCH(QString, error);
        const QString expected = QString(error).replace("%1", home.path());
        QCOMPARE(printed.left(expected.size()), expected);
        QCOMPARE(printed.count('\n'), error.isEmpty() ? 0 : 1);
        QCOMPARE(QFileInfo::exists(recordPath), record != "missing");
    }

    // やすみの　まえ from the command line: the facts that would fade, those never fast
    // first; a new learner has none.
    void practicePlanBeforeAHoliday()
    {
        QTemporaryDir home;
        const QString recordPath = home.path() + "/r.sqlite";
        {
            RecordStore store(recordPath);
            const QDateTime at = QDateTime::fromString("2026-12-17T14:30:00.000Z", Qt::ISODateWithMs);
            QVERIFY(!store.append({"はなこ", at, at, {7, 8}, 56, true, 5000}));
            QVERIFY(!store.append({"はなこ", at, at, {6, 6}, 36, true, 3500}));
        }
        for (const auto& [learner, output] : {std::pair{QStringLiteral("はなこ"), QStringLiteral("6x6\n7x8\n")},
                                              std::pair{QStringLiteral("まだいない"), QString()}}) {
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_QPA_PLATFORM", "no-such-platform");
            environment.insert("HOME", home.path());
            environment.insert("XDG_DATA_HOME", home.path() + "/data");
            environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
            program.setProcessEnvironment(environment);
            program.start(TAMIRESO_EXECUTABLE, {"--practice-plan", learner, "--record", recordPath, "--holiday", "7",
                                                "--at", "2026-12-18T08:00:00Z"});
            QVERIFY(program.waitForFinished(10000));
            QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), output);
            QCOMPARE(program.exitCode(), output.isEmpty() ? 1 : 0);
        }
    }

    // The real program answers before it needs a display: with a platform that does
    // not exist, creating the application object would abort.
    void realProgramAnswersWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "tamireso " TAMIRESO_VERSION "\n"
                                   << "";
        QTest::newRow("--help lists the keys") << QStringList{"--help"} << 0 << "F11"
                                               << "";
        QTest::newRow("unknown option") << QStringList{"--zoom", "200", "--bogus"} << 2 << ""
                                        << "tamireso: unknown option '--bogus'\nTry 'tamireso --help'.\n";
        QTest::newRow("bad zoom") << QStringList{"--zoom", "99"} << 2 << ""
                                  << "tamireso: --zoom: '99' is not one of 100, 125, 150, 175, 200, 250, 300, "
                                     "400\nTry 'tamireso --help'.\n";
    }

    void realProgramAnswersWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "no-such-platform");
        program.setProcessEnvironment(environment);
        program.start(TAMIRESO_EXECUTABLE, arguments);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QTEST(program.exitCode(), "exitCode");
        const QString printed = QString::fromUtf8(program.readAllStandardOutput());
        QFETCH(QString, output);
        QVERIFY2(printed.contains(output), qPrintable(printed));
        QCOMPARE(printed.isEmpty(), output.isEmpty());
        QTEST(QString::fromUtf8(program.readAllStandardError()), "error");
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
