#include "app/command_line.h"

#include <QProcess>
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
