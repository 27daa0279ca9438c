#include "app/application.h"

#include "app/command_line.h"
#include "app/platform_failure.h"
#include "app/remembered_choices.h"
#include "record/csv_export.h"
#include "record/record_store.h"
#include "record/recorder.h"
#include "ui/quiz_window.h"
#include "ui/record_panel.h"
#include "ui/error_report.h"
#include "ui/tform1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace tamireso {

void preferJapaneseFont()
{
    QFont font = QApplication::font();
    if (QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::Japanese))
        return;
    // Asking for the known Japanese families one by one is cheap; listing every
    // family that writes Japanese means examining every installed font, which would
    // slow the start by several milliseconds, so it is the last resort.
    const QStringList preferred{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Yu Gothic UI"),
                                QStringLiteral("Meiryo UI"),        QStringLiteral("Hiragino Sans"),
                                QStringLiteral("IPAexGothic"),      QStringLiteral("IPAGothic")};
    auto chosen =
        std::ranges::find_if(preferred, [](const QString& family) { return QFontDatabase::hasFamily(family); });
    if (chosen != preferred.end()) {
        font.setFamilies({*chosen});
    } else {
        const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
        if (japanese.isEmpty())
            return;
        font.setFamilies({japanese.first()});
    }
    QApplication::setFont(font);
}

QTranslator* installQtTranslations(const QLocale& locale, QObject* owner)
{
    auto* translator = new QTranslator(owner);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

QIcon applicationIcon()
{
    // A desktop theme may draw the program in its own manner; the icon built in is
    // the same picture the package installs, for where no theme has one.
    return QIcon::fromTheme(QStringLiteral(TAMIRESO_APP_ID), QIcon(QStringLiteral(":/icons/" TAMIRESO_APP_ID ".svg")));
}

namespace {

// Sets the application's icon in the first turn of the event loop after the window
// was first painted, then goes.
class WindowIconAfterFirstPaint : public QObject {
public:
    explicit WindowIconAfterFirstPaint(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QApplication::setWindowIcon(applicationIcon());
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

int showAndRun(const std::function<std::unique_ptr<QWidget>()>& createWindow)
{
    std::unique_ptr<QWidget> window;
    try {
        window = createWindow();
        // The icon is for the window manager's task list, not for the first look at
        // the window: finding it in the desktop theme and drawing the SVG take longer
        // than the whole window's first paint, so it is set once that is on screen.
        new WindowIconAfterFirstPaint(*window);
        window->show();
    } catch (...) {
        const QString message = describeException(std::current_exception());
        std::fprintf(stderr, "tamireso: start-up failed: %s\n", qPrintable(message));
        reportError(nullptr, message);
        return 1;
    }
    return QApplication::exec();
}

namespace {

void nameTheApplication()
{
    // The class of the window (WM_CLASS "tamireso", "Tamireso") and the desktop file
    // name tie the running window to its menu entry; the name also makes the data
    // folder the record is kept in.
    QCoreApplication::setApplicationName(QStringLiteral("Tamireso"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TAMIRESO_APP_ID));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAMIRESO_VERSION));
}

// A core application is enough to load Qt's SQLite driver, and needs no display.
int exportRecordWithoutWindow(int& argc, char** argv, const CommandLine& commandLine)
{
    QCoreApplication app(argc, argv);
    nameTheApplication();
    const QString recordPath =
        commandLine.options.recordPath.isEmpty() ? defaultRecordPath() : commandLine.options.recordPath;
    if (const auto problem = exportRecord(recordPath, commandLine.exportRecordTo)) {
        std::fprintf(stderr, "tamireso: --export-record: %s\n", problem->forCommandLine().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

} // namespace

int runTamireso(int& argc, char** argv)
{
    // Before the application object, which needs a display: --help and a mistyped
    // option answer at once, also without one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = parseCommandLine(arguments);
    std::fputs(commandLine.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.standardError.toLocal8Bit().constData(), stderr);
    if (!commandLine.exportRecordTo.isEmpty())
        return exportRecordWithoutWindow(argc, argv, commandLine);
    if (!commandLine.startWindow)
        return commandLine.exitCode;

    std::optional<PlatformFailureGuard> startGuard;
    startGuard.emplace(argc, argv);
    QApplication app(argc, argv);
    startGuard.reset();
    nameTheApplication();
    // The program's own texts are Japanese; the save dialog and its buttons are Qt's,
    // and speak the system's language only with Qt's translations loaded.
    installQtTranslations(QLocale(), &app);
    preferJapaneseFont();
    const std::unique_ptr<QSettings> settings = openSettings();
    // The record is opened with the first test window and outlives the drill window,
    // so that the answers still on their way are written before the program ends.
    std::unique_ptr<Recorder> recorder;
    const QString recordPath =
        commandLine.options.recordPath.isEmpty() ? defaultRecordPath() : commandLine.options.recordPath;
    return showAndRun([&commandLine, &settings, &recorder, &recordPath] {
        auto window = std::make_unique<TForm1>();
        QObject::connect(window.get(), &TForm1::quizWindowOpened, window.get(),
                         [&recorder, &recordPath](QuizWindow* quiz) {
                             if (!recorder)
                                 recorder = std::make_unique<Recorder>(recordPath);
                             new RecordPanel(*quiz, *recorder);
                         });
        const auto warn = [](const QString& notDone) {
            std::fprintf(stderr, "tamireso: %s\n", notDone.toLocal8Bit().constData());
        };
        QObject::connect(window.get(), &TForm1::startOptionFailed, warn);
        for (const QString& notDone : window->applyStartOptions(commandLine.options))
            warn(notDone);
        rememberChoices(*window, *settings, commandLine.zoomGiven, commandLine.speakGiven);
        return window;
    });
}

} // namespace tamireso
