#include "app/command_line.h"
#include "record/record_store.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
            QVERIFY(!store.append({"はなこ, \"B\"", at, at, 7, 8, 54, false, 2345}));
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
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.start(TAMIRESO_EXECUTABLE, arguments);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QTEST(program.exitCode(), "exitCode");
        // A spreadsheet reads UTF-8 only behind a byte-order mark.
        const QByteArray expectedCsv("\xEF\xBB\xBF"
                                     "learner,answered_at,multiplicand,multiplier,answer,correct,milliseconds\r\n"
                                     "\"はなこ, \"\"B\"\"\",2026-12-17T01:02:03.456Z,7,8,54,0,2345\r\n");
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
