// "テスト" on the drill window: when it can be pressed, and that the quiz it opens
// asks the window's choices and leaves the drill as it was.

#include "ui/drill_window/form_layout.h"
#include "ui/quiz_window/answer_field.h"
#include "ui/quiz_window/fitted_label.h"
#include "ui/quiz_window/quiz_question_page.h"
#include "ui/quiz_window/quiz_results_page.h"
#include "ui/quiz_window/quiz_start_page.h"
#include "ui/quiz_window/quiz_window.h"
#include "ui/drill_window/tform1.h"
#include "classroom/class_grants.h"
#include "classroom/server_schema.h"
#include "record/record_store.h"
#include "record/recorder.h"
#include "ui/quiz_window/record_panel.h"
#include "ui/class_view/class_view.h"
#include "ui/record_view/record_view.h"
#include "support/postgres_server.h"
#include "support/program_rig.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include <unistd.h>

using namespace tamireso;
using namespace tamireso::testing;
using tamireso::testing::labelTexts;
using tamireso::testing::showActive;

namespace {

class SayingEngine : public VoiceEngine {
public:
    explicit SayingEngine(VoiceEvents events) : events(std::move(events)) {}
    void say(std::u16string_view text, double /*rate*/) override
    {
        said << QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    }
    void stop() override {}
    VoiceEvents events;
    QStringList said;
};

class SayingSource : public VoiceSource {
public:
    QString missing() const override { return {}; }
    std::unique_ptr<VoiceEngine> load(VoiceEvents events, QString* /*why*/) override
    {
        auto engine = std::make_unique<SayingEngine>(std::move(events));
        last = engine.get();
        return engine;
    }
    SayingEngine* last = nullptr;
};

} // namespace

class TestQuizButton : public QObject {
    Q_OBJECT

private slots:
    // Pressable at start, and nothing of the quiz exists before the press.
    void enabledAndNothingOfTheQuizBeforeThePress()
    {
        TForm1 form;
        QVERIFY(form.quizButton()->isEnabled());
        QVERIFY(form.findChildren<QuizWindow*>().isEmpty());
    }

    // A timed drill keeps the button disabled, with the reason, until it finishes or a
    // step drill replaces it.
    void disabledWhileATimedDrillRuns()
    {
        TForm1 form;
        QSignalSpy requested(&form, &TForm1::quizRequested);
        form.checkBox(TableBox::Table4)->click(); // 9 questions, 18 ticks
        form.button(CommandButton::TimedDrill)->click();
        QuizButton* button = form.quizButton();
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->toolTip(), QuizButton::whyDisabled());
        QCOMPARE(button->accessibleDescription(), QuizButton::whyDisabled());
        // A button's shortcut presses it a moment later, as a click shows.
        QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
        QTest::qWait(300);
        QCOMPARE(requested.count(), 0);
        for (int tick = 1; tick < 18; ++tick)
            emit form.timer().tick();
        QVERIFY(!button->isEnabled());
        emit form.timer().tick();
        QCOMPARE(form.label(DisplayLabel::Message)->text(), "おしまいです");
        QVERIFY(button->isEnabled());
        QVERIFY(button->toolTip().contains("Ctrl+T"));

        form.button(CommandButton::TimedDrill)->click();
        QVERIFY(!button->isEnabled());
        form.button(CommandButton::Step)->click();
        QVERIFY(button->isEnabled());
    }

    // Ctrl+T opens the quiz over the window's choices, modal to it; answering and
    // closing it leaves the drill where it stood, and the drill goes on.
    void opensTheQuizAndLeavesTheDrill()
    {
        ProgramRig program;
        TForm1& form = program.form;
        showActive(form);
        auto source = std::make_unique<SayingSource>();
        SayingSource* voice = source.get();
        form.voice().setSource(std::move(source));
        form.checkBox(TableBox::Table2)->click();
        form.checkBox(TableBox::Table5)->click();
        form.radioButton(OrderButton::Descending)->click();
        form.button(CommandButton::Step)->click(); // ５ tables: "２×９" first
        const DrillState drillBefore = form.drillState();
        const QStringList labelsBefore = labelTexts(form);
        QCOMPARE(labelsBefore.first(), "２×９");
        form.voiceToggle()->click();
        QVERIFY(voice->last);
        voice->last->events.ready();

        QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY(program.application.quizWindow());
        QuizWindow* quiz = program.application.quizWindow();
        QCOMPARE(quiz->windowTitle(), "テスト");
        QCOMPARE(quiz->windowModality(), Qt::WindowModal);
        QCOMPARE(quiz->parentWidget(), &form);
        QVERIFY(quiz->isWindow());
        QVERIFY(QTest::qWaitForWindowExposed(quiz));
        QCOMPARE(quiz->startPage().setLabel()->accessibleName(), "２、５のだん・くだり九九　１８もん");
        QTest::keyClick(quiz->startPage().startButton(), Qt::Key_Return);
        QCOMPARE(quiz->questionPage().questionLabel()->text(), "２×９");
        // The cue through the drill's own voice, once the question is drawn.
        QTRY_VERIFY(voice->last->said.contains("にく"));
        for (const char* given : {"18", "3", "16"}) {
            QTest::keyClicks(quiz->questionPage().answerField(), given);
            QTest::keyClick(quiz->questionPage().answerField(), Qt::Key_Return);
            quiz->questionPage().nextButton()->click();
        }
        QCOMPARE(voice->last->said.mid(0, 2), (QStringList{"にく", "にく　じゅうはち"}));
        quiz->setLeaveConfirmation([] { return true; });
        QTest::keyClick(quiz->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!program.application.quizWindow());

        QVERIFY(form.drillState() == drillBefore);
        QCOMPARE(labelTexts(form), labelsBefore);
        form.button(CommandButton::Step)->click();
        QCOMPARE(form.label(DisplayLabel::Answer)->text(), "１８");
        form.button(CommandButton::Step)->click();
        QCOMPARE(form.label(DisplayLabel::Question)->text(), "２×８");
    }

    // A class server that cannot be reached says so on the test window's foot, under
    // the record's own line, and its line goes once the sync says all is well.
    void classServersLineShowsInTheTestWindow()
    {
        QTemporaryDir folder;
        CommandLine commandLine = ProgramRig::recordingInto(folder.path());
        // A socket folder with no server in it: refused at once.
        commandLine.classServer = "postgresql://pupil@/kuku?host=" + folder.path() + "&connect_timeout=2";
        commandLine.className = "3ねん1くみ";
        // An answer waiting to be sent: the sync tries the server only with one.
        AnswerRow waiting;
        waiting.learner = "はなこ";
        waiting.answeredAt = waiting.quizStartedAt = QDateTime::currentDateTimeUtc();
        waiting.fact = {2, 3};
        waiting.given = 6;
        waiting.correct = true;
        QVERIFY(!RecordStore(commandLine.options.recordFile()).append(waiting));
        Application application(commandLine,
                                std::make_unique<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat));
        TForm1& form = application.drillWindow();
        showActive(form);
        form.quizButton()->click();
        QuizWindow* quiz = application.quizWindow();
        QVERIFY(quiz);
        quiz->setStatusText("きろくできません：れい");
        QTRY_VERIFY_WITH_TIMEOUT(quiz->statusLine()->text().contains("クラスのサーバーに　つながりません（"), 10000);
        // A line a child's screen has room for; libpq's words only in the tooltip.
        QCOMPARE(quiz->statusLine()->text(),
                 "きろくできません：れい\nクラスのサーバーに　つながりません（このパソコン）");
        QVERIFY2(quiz->statusLine()->toolTip().startsWith("サーバーがみつかりません（"),
                 qPrintable(quiz->statusLine()->toolTip()));
        quiz->setStatusText(QString(), QuizWindow::StatusPart::Class);
        QCOMPARE(quiz->statusLine()->text(), "きろくできません：れい");
        quiz->setLeaveConfirmation([] { return true; });
        quiz->close();
    }

    // --record in folders that do not exist: they are made at the first answer, and
    // the terminal says where the new record is kept, in one line, once.
    void aNewRecordSaysWhereItIsKept()
    {
        QTemporaryDir folder;
        CommandLine commandLine;
        commandLine.options.recordPath = folder.filePath("not/yet/record.sqlite");
        QTemporaryFile terminal;
        QVERIFY(terminal.open());
        std::fflush(stderr);
        const int standardError = dup(STDERR_FILENO);
        dup2(terminal.handle(), STDERR_FILENO);
        const auto restore = qScopeGuard([standardError] {
            std::fflush(stderr);
            dup2(standardError, STDERR_FILENO);
            close(standardError);
        });
        {
            Application application(commandLine, nullptr);
            TForm1& form = application.drillWindow();
            form.checkBox(TableBox::Table2)->click();
            showActive(form);
            form.quizButton()->click();
            QuizWindow* quiz = application.quizWindow();
            QVERIFY(quiz);
            QSignalSpy saved(&application.recorder(), &Recorder::answersSaved);
            QTest::keyClick(quiz->startPage().startButton(), Qt::Key_Return);
            for (const char* given : {"2", "4"}) {
                QTest::keyClicks(quiz->questionPage().answerField(), given);
                QTest::keyClick(quiz->questionPage().answerField(), Qt::Key_Return);
                QTRY_VERIFY(!saved.isEmpty());
                quiz->questionPage().nextButton()->click();
            }
            QTRY_COMPARE(saved.size(), 2);
            quiz->setLeaveConfirmation([] { return true; });
            quiz->close();
        }
        std::fflush(stderr);
        QVERIFY(QFile::exists(commandLine.options.recordPath));
        terminal.seek(0);
        // Qt may warn on the same terminal; the program's own lines are its.
        const QStringList ours =
            QString::fromLocal8Bit(terminal.readAll()).split('\n').filter(QRegularExpression("^tamireso: "));
        QCOMPARE(ours,
                 QStringList{"tamireso: a new record is kept in " +
                             QDir::toNativeSeparators(QFileInfo(commandLine.options.recordPath).absoluteFilePath())});
    }

    // "クラス" is offered where the class server says the configured role may read the
    // class: on the teacher's PC, never on a child's, whose role may only send.
    void classButtonShowsWhereTheServerLetsTheRoleRead()
    {
        if (!PostgresServer::whyNotHere().isEmpty())
            QSKIP(qPrintable(PostgresServer::whyNotHere()));
        PostgresServer server;
        QString error;
        QVERIFY2(server.start(error) && server.execute("CREATE DATABASE kuku", error) &&
                     server.execute(classSchemaSql(), error, "kuku"),
                 qPrintable(error));
        QString problem;
        for (const auto& [kind, role] : {std::pair(ClassGrant::Pc, "pc_2_1"), std::pair(ClassGrant::Teacher, "sensei")})
            QVERIFY2(server.execute(classGrantSql(kind, role, "2-1", problem), error, "kuku"), qPrintable(error));
        for (const char* role : {"pc_2_1", "sensei"}) {
            const bool teacher = QLatin1String(role) == QLatin1String("sensei");
            QTemporaryDir folder;
            CommandLine commandLine = ProgramRig::recordingInto(folder.path());
            commandLine.classServer = server.uri("kuku", role);
            commandLine.className = "2-1";
            Application application(commandLine,
                                    std::make_unique<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat));
            QSignalSpy answered(&application, &Application::classReadableAnswered);
            QVERIFY(answered.wait(10000));
            QCOMPARE(answered.constFirst().value(0).toBool(), teacher);
            TForm1& form = application.drillWindow();
            showActive(form);
            form.quizButton()->click();
            QuizWindow* quiz = application.quizWindow();
            QVERIFY(quiz);
            auto* panel = quiz->findChild<RecordPanel*>();
            QVERIFY(panel);
            panel->recordButton()->click();
            auto* view = quiz->findChild<RecordView*>();
            QVERIFY(view);
            QCOMPARE(!view->classButton()->isHidden(), teacher);
            // The teacher's class is read as the button is offered, and the press shows it;
            // a second press opens another view.
            auto* ahead = view->findChild<ClassView*>();
            QCOMPARE(ahead != nullptr, teacher);
            if (teacher) {
                QSignalSpy read(ahead, &ClassView::loaded);
                QVERIFY(read.wait(10000));
                QVERIFY(!ahead->isVisible());
                view->classButton()->click();
                QVERIFY(ahead->isVisible());
                QCOMPARE(view->findChildren<ClassView*>().size(), 1);
                view->classButton()->click();
                QCOMPARE(view->findChildren<ClassView*>().size(), 2);
            }
            view->close();
            quiz->setLeaveConfirmation([] { return true; });
            quiz->close();
        }
    }

    // A child's PC on its first day, before any answer: the start page offers the
    // names the class's teacher keeps on the server, as the PC's role reads them.
    void aPcOffersItsClassListOnTheStartPage()
    {
        if (!PostgresServer::whyNotHere().isEmpty())
            QSKIP(qPrintable(PostgresServer::whyNotHere()));
        PostgresServer server;
        QString error;
        QString problem;
        QVERIFY2(server.start(error) && server.execute("CREATE DATABASE kuku", error) &&
                     server.execute(classSchemaSql(), error, "kuku") &&
                     server.execute(classGrantSql(ClassGrant::Pc, "pc_2_1", "2-1", problem), error, "kuku") &&
                     server.execute("INSERT INTO tamireso_learner (class, learner) VALUES ('2-1', 'はなこ'),"
                                    " ('2-1', 'たろう'), ('2-2', 'よその子')",
                                    error, "kuku"),
                 qPrintable(error));
        QTemporaryDir folder;
        CommandLine commandLine = ProgramRig::recordingInto(folder.path());
        commandLine.classServer = server.uri("kuku", "pc_2_1");
        commandLine.className = "2-1";
        Application application(commandLine,
                                std::make_unique<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat));
        TForm1& form = application.drillWindow();
        showActive(form);
        form.quizButton()->click();
        QuizWindow* quiz = application.quizWindow();
        QVERIFY(quiz);
        auto* panel = quiz->findChild<RecordPanel*>();
        QVERIFY(panel);
        const auto items = [panel] {
            QStringList texts;
            for (int i = 0; i < panel->nameBox()->count(); ++i)
                texts.append(panel->nameBox()->itemText(i));
            return texts;
        };
        QTRY_COMPARE_WITH_TIMEOUT(items(), (QStringList{"たろう", "はなこ", "なし"}), 10000);
        QCOMPARE(panel->learner(), QString());
        quiz->setLeaveConfirmation([] { return true; });
        quiz->close();
    }

    // The list read at the last contact stays with the PC: started while the server is
    // away, it offers the same names, and a PC moved to another class none of them.
    void aPcStartedWhileTheServerIsAwayOffersTheListItKept()
    {
        if (!PostgresServer::whyNotHere().isEmpty())
            QSKIP(qPrintable(PostgresServer::whyNotHere()));
        PostgresServer server;
        QString error;
        QString problem;
        QVERIFY2(server.start(error) && server.execute("CREATE DATABASE kuku", error) &&
                     server.execute(classSchemaSql(), error, "kuku") &&
                     server.execute(classGrantSql(ClassGrant::Pc, "pc_2_1", "2-1", problem), error, "kuku") &&
                     server.execute("INSERT INTO tamireso_learner (class, learner) VALUES ('2-1', 'はなこ'),"
                                    " ('2-1', 'たろう, じろう')",
                                    error, "kuku"),
                 qPrintable(error));
        QTemporaryDir folder;
        const QString settings = folder.filePath("settings.ini");
        // The start page's names, once they are `expected`, or what it offers after a while.
        const auto startPageNames = [&](const QString& className, const QStringList& expected) {
            CommandLine commandLine = ProgramRig::recordingInto(folder.path());
            commandLine.classServer = server.uri("kuku", "pc_2_1");
            commandLine.className = className;
            Application application(commandLine, std::make_unique<QSettings>(settings, QSettings::IniFormat));
            TForm1& form = application.drillWindow();
            showActive(form);
            form.quizButton()->click();
            QuizWindow* quiz = application.quizWindow();
            auto* panel = quiz ? quiz->findChild<RecordPanel*>() : nullptr;
            if (!panel)
                return QStringList{"(no start page)"};
            const auto items = [panel] {
                QStringList texts;
                for (int i = 0; i < panel->nameBox()->count(); ++i)
                    texts.append(panel->nameBox()->itemText(i));
                return texts;
            };
            static_cast<void>(QTest::qWaitFor([&] { return items() == expected; }, 10000));
            QStringList offered = items();
            quiz->setLeaveConfirmation([] { return true; });
            quiz->close();
            return offered;
        };
        const QStringList list{"たろう, じろう", "はなこ", "なし"};
        QCOMPARE(startPageNames("2-1", list), list);
        server.stop();
        QCOMPARE(startPageNames("2-1", list), list);
        QCOMPARE(startPageNames("2-2", {"なし"}), QStringList{"なし"});
        // The other class's start, which read nothing, leaves the first class's list kept.
        QCOMPARE(startPageNames("2-1", list), list);
    }

    // The test asks what the drill may be showing: while it is open the drill's display
    // is black, and it comes back as it was.
    void drillDisplayIsBlackWhileTheTestIsOpen_data()
    {
        QTest::addColumn<bool>("blackBefore");
        QTest::newRow("an answer on the drill's display") << false;
        QTest::newRow("the display already black") << true;
    }

    void drillDisplayIsBlackWhileTheTestIsOpen()
    {
        QFETCH(bool, blackBefore);
        ProgramRig program;
        TForm1& form = program.form;
        showActive(form);
        form.button(CommandButton::Step)->click();
        form.button(CommandButton::Step)->click();
        const QStringList shown = labelTexts(form);
        QCOMPARE(shown, (QStringList{"１×１", "＝", "１", "いんいちが　いち"}));
        if (blackBefore)
            QTest::keyClick(&form, Qt::Key_B);

        form.quizButton()->click();
        QVERIFY(program.application.quizWindow());
        QVERIFY(form.isBlank());
        for (const DisplayLabel which :
             {DisplayLabel::Question, DisplayLabel::Equals, DisplayLabel::Answer, DisplayLabel::Message})
            QVERIFY(!form.label(which)->isVisible());
        program.application.quizWindow()->close();
        QTRY_VERIFY(!program.application.quizWindow());

        QCOMPARE(form.isBlank(), blackBefore);
        QCOMPARE(form.label(DisplayLabel::Answer)->isVisible(), !blackBefore);
        QCOMPARE(labelTexts(form), shown);
    }

    // The test window has the keyboard while it is open: Ctrl+R there turns the drill's
    // voice on and off, as in the drill's window.
    void ctrlRInTheTestTurnsTheVoice()
    {
        ProgramRig program;
        TForm1& form = program.form;
        showActive(form);
        form.voice().setSource(std::make_unique<SayingSource>());
        form.quizButton()->click();
        QuizWindow* quiz = program.application.quizWindow();
        QVERIFY(quiz);
        showActive(*quiz);
        QTest::keyClick(quiz, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(form.voiceToggle()->isChecked());
        QTest::keyClick(quiz, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(!form.voiceToggle()->isChecked());
    }

    void noTableChosen()
    {
        ProgramRig program;
        TForm1& form = program.form;
        form.checkBox(TableBox::AllTables)->click();
        form.quizButton()->click();
        QVERIFY(program.application.quizWindow());
        QCOMPARE(program.application.quizWindow()->startPage().setLabel()->accessibleName(), "だんをえらんでね");
        QVERIFY(program.application.quizWindow()->startPage().startButton()->isHidden());
        program.application.quizWindow()->close();
        QTRY_VERIFY(!program.application.quizWindow());
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestQuizButton)
#include "tst_quiz_button.moc"
