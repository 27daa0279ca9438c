// How the real program starts: without a display or a platform plugin it says so in
// one line and ends with 1; with a window, the window carries the program's icon.

#include "app/application.h"
#include "support/window_test_main.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QProcess>
#include <QPushButton>
#include <QTranslator>

#include <memory>
#include <QProcessEnvironment>

using namespace tamireso;

// The failing starts run the built program as a child process, since its exit code and error
// output are what is checked. The other tests call the application's functions directly in this
// process.
class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the variables to remove, the NAME=value pairs to add, the program's
    // arguments, and a piece of text the error line must contain.
    void withoutAWindowSystemOneLineAndExitCodeOne_data()
    {
        QTest::addColumn<QStringList>("unset");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        // The platform variable is included because the child would otherwise inherit whatever
        // platform this test run was started with.
        const QStringList allDisplays{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        QTest::newRow("no display and no platform chosen")
            << allDisplays << QStringList{} << QStringList{} << "DISPLAY or WAYLAND_DISPLAY";
        QTest::newRow("X11 chosen, no display")
            << QStringList{"DISPLAY", "WAYLAND_DISPLAY"} << QStringList{"QT_QPA_PLATFORM=xcb"} << QStringList{}
            << "DISPLAY or WAYLAND_DISPLAY";
        // Qt may consult XDG_SESSION_TYPE when no platform is named, so it is removed to keep the
        // session running the tests from influencing the choice.
        QTest::newRow("only a Wayland display, and Qt tries X")
            << QStringList{"DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"} << QStringList{"WAYLAND_DISPLAY=wayland-9"}
            << QStringList{} << "the Wayland display \"wayland-9\"";
        // Here a display is named but unreachable, so the message has to quote it instead of
        // asking for the variable to be set.
        QTest::newRow("X chosen, its display not running")
            << QStringList{"WAYLAND_DISPLAY"} << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:1999"} << QStringList{}
            << "cannot reach the display \":1999\"";
        QTest::newRow("a platform plugin that does not exist")
            << QStringList{} << QStringList{"QT_QPA_PLATFORM=nonexistent"} << QStringList{} << "\"nonexistent\"";
        // With the variable gone, the argument is the only place a platform name can come from.
        QTest::newRow("a -platform argument that does not exist")
            << QStringList{"QT_QPA_PLATFORM"} << QStringList{} << QStringList{"-platform", "bogus"} << "\"bogus\"";
    }

    void withoutAWindowSystemOneLineAndExitCodeOne()
    {
        QFETCH(QStringList, unset);
        QFETCH(QStringList, set);
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        // Starting from the real environment keeps what the program needs to run, such as library
        // paths; only the row's variables differ.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : unset)
            environment.remove(name);
        // Splits at the first equals sign only: "DISPLAY=:1999" gives the name "DISPLAY" and the
        // value ":1999", and a value containing further equals signs stays whole.
        for (const QString& pair : set)
            environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TAMIRESO_PROGRAM), arguments);
        // False if the program never started or is still running after 20 s, as it would be if it
        // had opened a window.
        QVERIFY(program.waitForFinished(20000));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit); // not Qt's abort
        // The exit code means something only after a normal exit, hence the order of these two
        // checks.
        QCOMPARE(program.exitCode(), 1);
        // The newline ending the message would otherwise yield an empty second part and a count of
        // 2.
        const QStringList lines = errors.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith("tamireso: "), qPrintable(errors));
        QVERIFY2(lines.first().contains(says), qPrintable(errors));
        // Qt's own message about a missing platform plugin speaks of reinstalling the application;
        // it must not appear beside the program's line.
        QVERIFY2(!errors.contains("Reinstalling"), qPrintable(errors));
        QVERIFY2(!errors.contains("\"\""), qPrintable(errors)); // no empty name
    }

    // The save dialog and its buttons are Qt's: they speak the system's language.
    void qtsOwnTextsSpeakTheSystemsLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("a Japanese system") << "ja_JP"
                                           << "キャンセル";
        QTest::newRow("an English system: Qt's own words") << "en_US"
                                                           << "Cancel";
    }

    void qtsOwnTextsSpeakTheSystemsLanguage()
    {
        QFETCH(QString, locale);
        // Installed before the button box exists, because the buttons take their text when
        // created. With no parent the translator is owned here, and its destruction uninstalls it
        // before the next row.
        const std::unique_ptr<QTranslator> translator(installQtTranslations(QLocale(locale), nullptr));
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        // Drops the mnemonic marker, so "&Cancel" compares equal to "Cancel".
        QTEST(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), "cancel");
    }

    // Outside a desktop theme that knows the program, the icon is the one built in,
    // and Qt can draw it (the SVG icon engine is installed).
    void iconIsBuiltIn()
    {
        // With no folders to search, an icon installed on the machine cannot stand in for the
        // built-in one. The setting holds for the whole process.
        QIcon::setThemeSearchPaths({});
        const QIcon icon = applicationIcon();
        QVERIFY(!icon.isNull());
        // A non-null icon does not prove that it can be drawn, so it is rendered and turned into
        // an image whose pixels can be read.
        const QImage drawn = icon.pixmap(48, 48).toImage();
        QVERIFY(!drawn.isNull());
        QCOMPARE(drawn.size(), QSize(48, 48));
        // The centre of the 48 by 48 picture must be fully opaque; a transparent picture would
        // have the right size but alpha 0 here.
        QVERIFY(qAlpha(drawn.pixel(24, 24)) == 255); // the slate, not an empty picture
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestStartUp)
#include "tst_start_up.moc"
