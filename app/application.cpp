#include "app/application.h"

#include "app/class_learner_copy.h"
#include "app/class_settings.h"
#include "app/command_line.h"
#include "app/platform_failure.h"
#include "app/practice_plan.h"
#include "app/remembered_choices.h"
#include "classroom/class_commands.h"
#include "classroom/class_server.h"
#include "drill/wall_clock.h"
#include "paper/japanese_font.h"
#include "paper/record_page.h"
#include "paper/sheets.h"
#include "platform/platform.h"
#include "record/csv_export.h"
#include "record/network_filesystem.h"
#include "record/record_writer.h"
#include "record/record_store.h"
#include "record/recorder.h"
#include "ui/common/error_report.h"
#include "ui/common/reading_type_choice.h"
#include "ui/quiz_window/quiz_sheets.h"
#include "ui/quiz_window/quiz_window.h"
#include "ui/class_view/class_view.h"
#include "ui/quiz_window/record_panel.h"
#include "ui/quiz_window/window_record.h"
#include "ui/record_view/record_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>

namespace tamireso {

void preferJapaneseFont()
{
    QFont font = QApplication::font();
    if (QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::Japanese))
        return;
    const std::optional<QString> family = japaneseFontFamily();
    if (!family)
        return;
    font.setFamilies({*family});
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
    // for where no theme has one.
    return QIcon::fromTheme(QStringLiteral(TAMIRESO_APP_ID), platform::builtInIcon());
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

int showAndRun(const std::function<QWidget&()>& start)
{
    try {
        QWidget& window = start();
        // The icon is for the window manager's task list, not for the first look at
        // the window: finding it in the desktop theme and drawing the SVG take longer
        // than the whole window's first paint, so it is set once that is on screen.
        new WindowIconAfterFirstPaint(window);
        window.show();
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
    if (const auto problem = exportRecord(commandLine.options.recordFile(), commandLine.exportRecordTo)) {
        std::fprintf(stderr, "tamireso: --export-record: %s\n", problem->forCommandLine().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

} // namespace

// The sync to the class server, where one is set. Its status line goes to the terminal
// too, for whoever started the program there; the test window shows it on its foot.
std::unique_ptr<ClassSync> startClassSync(const CommandLine& commandLine, const QSettings& settings, Recorder& recorder)
{
    QString problem;
    const std::optional<ClassSyncSettings> syncSettings = classSyncSettings(commandLine, settings, problem);
    if (!problem.isEmpty())
        std::fprintf(stderr, "tamireso: %s\n", problem.toLocal8Bit().constData());
    if (!syncSettings)
        return nullptr;
    if (const QString warning = unprotectedWarning(syncSettings->server); !warning.isEmpty())
        std::fprintf(stderr, "tamireso: %s\n", warning.toLocal8Bit().constData());
    auto sync = std::make_unique<ClassSync>(recorder.path(), *syncSettings);
    QObject::connect(&recorder, &Recorder::answersSaved, sync.get(), &ClassSync::answersWaiting);
    QObject::connect(sync.get(), &ClassSync::erasedAnswersRemoved, &recorder, &Recorder::answersRemovedElsewhere);
    // A child renamed or merged by the teacher: the record's names and figures are read again.
    QObject::connect(sync.get(), &ClassSync::learnerRenamed, &recorder, &Recorder::answersRemovedElsewhere);
    QObject::connect(sync.get(), &ClassSync::statusChanged, [](const QString& line, const QString& detail) {
        if (!line.isEmpty())
            std::fprintf(stderr, "tamireso: %s：%s\n", line.toLocal8Bit().constData(),
                         detail.toLocal8Bit().constData());
    });
    return sync;
}

namespace {

// --save-class: the settings file only, so no display is needed.
int saveClassWithoutWindow(int& argc, char** argv, const CommandLine& commandLine)
{
    QCoreApplication app(argc, argv);
    nameTheApplication();
    const std::unique_ptr<QSettings> settings = openSettings();
    QString problem;
    if (!saveClassSettings(commandLine, *settings, problem)) {
        std::fprintf(stderr, "tamireso: --save-class: %s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    // Saved; then tried, so that a mistake shows now rather than in a classroom.
    const std::optional<ClassSyncSettings> sync = classSyncSettings(commandLine, *settings, problem);
    if (!sync)
        return 0;
    if (const QString warning = unprotectedWarning(sync->server); !warning.isEmpty())
        std::fprintf(stderr, "tamireso: %s\n", warning.toLocal8Bit().constData());
    const ClassSaveTry tried = tryClassServer(sync->server, sync->className);
    std::fputs(tried.line.toLocal8Bit().constData(), tried.reached ? stdout : stderr);
    return tried.reached ? 0 : 1;
}

// A learner's page for a parent from the record at `recordPath`, which is only read.
std::optional<QString> writeLearnersPage(const QString& recordPath, const QString& learner, PaperSize paper,
                                         const QString& pdfPath)
{
    RecordStore store(recordPath);
    QStringList learners;
    if (const auto problem = store.learners(learners))
        return problem->forCommandLine();
    if (!learners.contains(learner))
        return QStringLiteral("'%1' has no answers in %2").arg(learner, QDir::toNativeSeparators(recordPath));
    RecordPageRequest request{learner, {}, QDate::currentDate(), paper};
    ProgressCache figures;
    if (const auto problem = figures.reportOf(store, learner, request.report))
        return problem->forCommandLine();
    return writeRecordPagePdf(request, pdfPath);
}

// The sheets are painted without a window, so the platform that needs no display
// serves, also where there is one: a teacher may make a class set over ssh.
int printSheetsWithoutWindow(int& argc, char** argv, const CommandLine& commandLine)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    nameTheApplication();
    if (commandLine.printPlanOf) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(systemWallClock().msSinceEpoch());
        PlannedQuestions planned;
        if (commandLine.className) {
            // --class on the command line: the child's answers on the class server.
            const std::unique_ptr<QSettings> settings = openSettings();
            QString problem;
            const std::optional<ClassSyncSettings> sync = classSyncSettings(commandLine, *settings, problem);
            planned = sync ? plannedQuestionsFromServer(sync->server, sync->className, *commandLine.printPlanOf, at)
                           : PlannedQuestions{{},
                                              problem.isEmpty()
                                                  ? QStringLiteral("give the class server with --class-server URI")
                                                  : problem};
        } else {
            planned = plannedQuestions(commandLine.options.recordFile(), *commandLine.printPlanOf, at);
        }
        std::optional<QString> problem;
        if (!planned.problem.isEmpty())
            problem = planned.problem;
        else
            problem = writeQuestionsPdf(QStringLiteral("%1　の　きょうのれんしゅう").arg(*commandLine.printPlanOf),
                                        planned.questions, commandLine.sheets.paper, commandLine.printSheetTo);
        if (problem) {
            std::fprintf(stderr, "tamireso: --print-sheet plan: %s\n", problem->toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    if (commandLine.printRecordOf) {
        QString recordPath = commandLine.options.recordFile();
        // --class on the command line: the child's answers on the class server.
        std::optional<ClassLearnerCopy> copy;
        if (commandLine.className) {
            const std::unique_ptr<QSettings> settings = openSettings();
            QString problem;
            const std::optional<ClassSyncSettings> sync = classSyncSettings(commandLine, *settings, problem);
            if (sync)
                copy.emplace(sync->server, sync->className, *commandLine.printRecordOf, problem);
            else if (problem.isEmpty())
                problem = QStringLiteral("give the class server with --class-server URI");
            if (!problem.isEmpty()) {
                std::fprintf(stderr, "tamireso: --print-sheet record: %s\n", problem.toLocal8Bit().constData());
                return 1;
            }
            recordPath = copy->recordPath();
        }
        if (const auto problem = writeLearnersPage(recordPath, *commandLine.printRecordOf, commandLine.sheets.paper,
                                                   commandLine.printSheetTo)) {
            std::fprintf(stderr, "tamireso: --print-sheet record: %s\n", problem->toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    ClockSeededRandom random;
    if (const auto problem = writeSheetsPdf(commandLine.sheets, commandLine.printSheetTo, random)) {
        std::fprintf(stderr, "tamireso: --print-sheet: %s\n", problem->toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

// --class-forget, --class-export, --class-keep, --class-expire and the changes of the class's list: the class server of
// the command line or the settings file, with the role it names; the question on the terminal, where there is one, and
// never read from a pipe.
int classCommandWithoutWindow(int& argc, char** argv, const CommandLine& commandLine)
{
    QCoreApplication app(argc, argv);
    nameTheApplication();
    const std::unique_ptr<QSettings> settings = openSettings();
    QString problem;
    const std::optional<ClassSyncSettings> sync = classSyncSettings(commandLine, *settings, problem);
    const QByteArray flag = commandLine.classForget   ? QByteArrayLiteral("--class-forget")
                            : commandLine.classExport ? QByteArrayLiteral("--class-export")
                            : commandLine.classKeep   ? QByteArrayLiteral("--class-keep")
                            : commandLine.classListEdits.empty()
                                ? QByteArrayLiteral("--class-expire")
                                : classListFlag(commandLine.classListEdits.front().kind).toUtf8();
    if (!sync) {
        std::fprintf(stderr, "tamireso: %s: %s\n", flag.constData(),
                     problem.isEmpty() ? "give the class server with --class-server URI"
                                       : problem.toLocal8Bit().constData());
        return 1;
    }
    ClassCommandOutput output;
    if (commandLine.classForget) {
        const bool terminal = ::isatty(STDIN_FILENO) != 0;
        if (!commandLine.yes && !terminal) {
            std::fprintf(stderr, "tamireso: --class-forget: not asked on a terminal; give --yes to erase\n");
            return 1;
        }
        std::function<bool(const QString&)> confirm;
        if (!commandLine.yes) {
            confirm = [](const QString& question) {
                std::fputs(question.toLocal8Bit().constData(), stderr);
                std::array<char, 16> answer{};
                if (!std::fgets(answer.data(), static_cast<int>(answer.size()), stdin))
                    return false;
                return answer.front() == 'y' || answer.front() == 'Y';
            };
        }
        output = forgetLearner(sync->server, sync->className, *commandLine.classForget, confirm);
    } else if (commandLine.classExport) {
        output = exportLearner(sync->server, sync->className, *commandLine.classExport, commandLine.classExportTo);
    } else if (commandLine.classKeep) {
        output = keepClass(sync->server, sync->className, *commandLine.classKeep);
    } else if (!commandLine.classListEdits.empty()) {
        output = editClassListFromCommandLine(sync->server, sync->className, commandLine.classListEdits);
    } else {
        output = expireAnswers(sync->server);
    }
    std::fputs(output.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(output.standardError.toLocal8Bit().constData(), stderr);
    return output.exitCode;
}

int practicePlanWithoutWindow(int& argc, char** argv, const CommandLine& commandLine)
{
    QCoreApplication app(argc, argv);
    nameTheApplication();
    const QString recordPath =
        commandLine.options.recordPath.isEmpty() ? defaultRecordPath() : commandLine.options.recordPath;
    const QDateTime at =
        commandLine.practiceAt.value_or(QDateTime::fromMSecsSinceEpoch(systemWallClock().msSinceEpoch()));
    PracticePlanOutput plan;
    if (commandLine.className) {
        // --class on the command line: the child's answers on the class server.
        const std::unique_ptr<QSettings> settings = openSettings();
        QString problem;
        const std::optional<ClassSyncSettings> sync = classSyncSettings(commandLine, *settings, problem);
        plan = sync ? practicePlanFromServer(sync->server, sync->className, *commandLine.practicePlanFor, at,
                                             commandLine.practiceHolidayDays)
                    : PracticePlanOutput{1,
                                         {},
                                         QStringLiteral("tamireso: --practice-plan: %1\n")
                                             .arg(problem.isEmpty()
                                                      ? QStringLiteral("give the class server with --class-server URI")
                                                      : problem)};
    } else {
        plan = practicePlan(recordPath, *commandLine.practicePlanFor, at, commandLine.practiceHolidayDays);
    }
    std::fputs(plan.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(plan.standardError.toLocal8Bit().constData(), stderr);
    return plan.exitCode;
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
    if (commandLine.saveClass)
        return saveClassWithoutWindow(argc, argv, commandLine);
    if (commandLine.classForget || commandLine.classExport || commandLine.classKeep || commandLine.classExpire ||
        !commandLine.classListEdits.empty())
        return classCommandWithoutWindow(argc, argv, commandLine);
    if (commandLine.practicePlanFor)
        return practicePlanWithoutWindow(argc, argv, commandLine);
    if (!commandLine.printSheetTo.isEmpty())
        return printSheetsWithoutWindow(argc, argv, commandLine);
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
    std::unique_ptr<Application> application;
    return showAndRun([&commandLine, &application]() -> QWidget& {
        application = std::make_unique<Application>(commandLine, openSettings());
        return application->drillWindow();
    });
}

Application::Application(const CommandLine& commandLine, std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings)), m_recorder(commandLine.options.recordFile())
{
    connect(&m_drillWindow, &TForm1::quizRequested, this, &Application::openQuizWindow);
    const auto warn = [](const QString& notDone) {
        std::fprintf(stderr, "tamireso: %s\n", notDone.toLocal8Bit().constData());
    };
    connect(&m_drillWindow, &TForm1::startOptionFailed, this, warn);
    for (const QString& notDone : m_drillWindow.applyStartOptions(commandLine.options))
        warn(notDone);
    // A record named by --record that does not exist yet is made at the first answer,
    // with every folder on its way: the terminal says where, once, so that a mistyped
    // path is seen rather than filled in silence.
    if (!commandLine.options.recordPath.isEmpty() && !QFileInfo::exists(m_recorder.path())) {
        const QString where = QDir::toNativeSeparators(QFileInfo(m_recorder.path()).absoluteFilePath());
        connect(
            &m_recorder, &Recorder::answersSaved, this,
            [warn, where] { warn(QStringLiteral("a new record is kept in %1").arg(where)); }, Qt::SingleShotConnection);
    }
    if (m_settings) {
        rememberChoices(m_drillWindow, *m_settings, commandLine.zoomGiven, commandLine.speakGiven);
        m_classSync = startClassSync(commandLine, *m_settings, m_recorder);
        if (m_classSync) {
            askWhetherClassIsReadable();
            m_classNames = keptClassList(*m_settings, m_classSync->settings());
            connect(m_classSync.get(), &ClassSync::classListRead, this, [this](const QStringList& names) {
                m_classNames = names;
                keepClassList(*m_settings, m_classSync->settings(), names);
            });
        }
    }
}

void Application::askWhetherClassIsReadable()
{
    if (m_askingClassReadable)
        return;
    m_askingClassReadable = true;
    auto readable = std::make_shared<bool>(false);
    QThread* thread = QThread::create([settings = m_classSync->settings(), readable] {
        ClassServer server(settings.server);
        if (server.mayRead(settings.className, *readable))
            *readable = false;
    });
    // A server that does not answer holds the thread until libpq gives up; nobody
    // waits for it.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, readable] {
        m_askingClassReadable = false;
        m_classReadable = *readable;
        emit classReadableAnswered(*readable);
    });
    thread->start();
}

// The windows stand side by side: the test window asks for the きろく view, and the
// きろく view for the class's, and each is opened here.
void Application::openRecordView(const QString& learner, QWidget* over)
{
    auto* view = new RecordView(m_recorder, learner, over);
    // Where the server lets this PC's role read its class. The class is read ahead as
    // the button is offered, as the start page reads a child's own きろく ahead.
    if (m_classSync && m_classReadable) {
        const ClassSyncSettings& settings = m_classSync->settings();
        QPointer<ClassView> ahead = new ClassView(settings.server, settings.className, view);
        view->setClassViewOpener([settings, ahead](QWidget* classOver) mutable {
            if (ahead && !ahead->isVisible())
                ahead->show();
            else
                (new ClassView(settings.server, settings.className, classOver))->show();
            ahead.clear();
        });
    }
    view->show();
}

Application::~Application() = default;

// Called from the drill window's "テスト", inside its error barrier.
void Application::openQuizWindow(const QuizSet& set)
{
    if (m_quizWindow)
        return;
    m_quizWindow = new QuizWindow(set, m_drillWindow.recitationTable(), &m_drillWindow);
    m_quizWindow->setAttribute(Qt::WA_DeleteOnClose);
    // The drill's own voice, while it is on and ready: new text cuts off the last.
    m_quizWindow->setSpeaker([this] { return m_drillWindow.readySpeaker(); });
    // A zoomed window opens a quiz as much larger, as far as the screen allows.
    QSize size = QuizWindow::kDesignSize * (m_drillWindow.zoomPercent() / 100.0);
    if (const QScreen* where = m_drillWindow.screen())
        size = size.boundedTo(where->availableGeometry().size());
    m_quizWindow->resize(size);
    // The drill may show the very answer the test asks for: its display stays black
    // while the test is open, and comes back as it was.
    const bool wasBlank = m_drillWindow.isBlank();
    m_drillWindow.setBlank(true);
    connect(m_quizWindow, &QuizWindow::closed, &m_drillWindow, [this, wasBlank] { m_drillWindow.setBlank(wasBlank); });
    // The test window holds the keyboard while it is open; Ctrl+R there is the same
    // toggle.
    connect(m_quizWindow, &QuizWindow::voiceKeyPressed, m_drillWindow.voiceToggle(), &QToolButton::click);
    // Owned by the test window, which goes before the recorder.
    auto* recordPanel = new RecordPanel(*m_quizWindow, m_recorder);
    recordWindow(*m_quizWindow, m_recorder, [recordPanel] { return recordPanel->learner(); });
    recordPanel->setRecordViewOpener([this](const QString& learner, QWidget* over) { openRecordView(learner, over); });
    // The reader's type, for this window and the drill's display at once.
    new ReadingTypeChoice(*m_quizWindow);
    new QuizSheets(*m_quizWindow);
    if (m_classSync) {
        // Asked again where the server was away at the start.
        if (!m_classReadable)
            askWhetherClassIsReadable();
        // The class's names, as its teacher keeps them, on the start page: those read
        // at the last contact, in this run or an earlier one.
        recordPanel->setClassNames(m_classNames);
        connect(m_classSync.get(), &ClassSync::classListRead, recordPanel, &RecordPanel::setClassNames);
        // The server's absence on the window's foot, once, until the answers get through.
        const auto showClassLine = [window = m_quizWindow.data()](const QString& line, const QString& detail) {
            window->setStatusText(line, QuizWindow::StatusPart::Class, detail);
        };
        showClassLine(m_classSync->statusLine(), m_classSync->statusDetail());
        connect(m_classSync.get(), &ClassSync::statusChanged, m_quizWindow, showClassLine);
    } else if (isOnNetworkFilesystem(m_recorder.path())) {
        // A record on a share is written without WAL, so that it stays whole, but two
        // PCs writing it at once still wait on each other's locks, which shares keep
        // badly: a class records into a class server.
        m_quizWindow->setStatusText(QStringLiteral("きろくは　ネットワークの　フォルダーに　あります"),
                                    QuizWindow::StatusPart::Class,
                                    QStringLiteral("クラスで　つかうときは　クラスの　サーバーを　つかってください"));
    }
    m_quizWindow->show();
    // Its "はじめる" takes Enter at once, where no window manager hands over the keys.
    m_quizWindow->activateWindow();
}

} // namespace tamireso
