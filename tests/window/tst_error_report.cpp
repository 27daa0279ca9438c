/*
 * Throws exceptions from button handlers, quiz presses and start-up functions, and checks that
 * each one ends up as a message at the installed error reporter. Around every test the fixture
 * swaps in a reporter that appends to a list, then puts the earlier one back. The quiz cases give
 * the window a clock and a recorder that throw once when armed, and press the same control twice:
 * the first press must change nothing on screen, the second must go through. The last two cases
 * compare the exit code of a start-up that throws with that of one that runs until the window
 * closes.
 */
#include "app/application.h"
#include "drill/recitation_table.h"
#include "support/drill_fakes.h"
#include "support/window_test_main.h"
#include "ui/common/error_report.h"
#include "ui/drill_window/tform1.h"
#include "ui/quiz_window/answer_field.h"
#include "ui/quiz_window/mark.h"
#include "ui/quiz_window/fitted_label.h"
#include "ui/quiz_window/quiz_question_page.h"
#include "ui/quiz_window/quiz_results_page.h"
#include "ui/quiz_window/quiz_window.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>
#include <utility>

using namespace tamireso;
using tamireso::testing::filledRecitationTable;

namespace {

// The quiz's outside world, failing once at the next call when told to.
struct FailingOnce {
    bool armed = false;
    void maybeFail(const char* what)
    {
        // The exchange disarms before the throw, so the fault is already spent when the exception
        // leaves and the next call succeeds without a reset.
        if (std::exchange(armed, false))
            throw std::runtime_error(what);
    }
};

class FailingClock : public Clock {
public:
    double nowMs() const override
    {
        fault.maybeFail("the clock failed");
        return 0;
    }
    // Mutable because nowMs() is const, yet has to disarm the fault as it throws.
    mutable FailingOnce fault;
};

class FailingRecord : public AnswerRecorder {
public:
    void answerGiven(const GivenAnswer&) override { fault.maybeFail("the record failed"); }
    FailingOnce fault;
};

// The visible control a child reaches by this name.
QWidget* control(const QuizWindow& window, const QString& name)
{
    // Hidden widgets are passed over, so a control on a page that is not showing gives nullptr,
    // just as an unknown name does.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->accessibleName() == name)
            return widget;
    }
    return nullptr;
}

} // namespace

class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    // Runs before every row of a data-driven test too, so each row starts with an empty list and
    // may compare the whole of it.
    void init()
    {
        m_reports.clear();
        m_previous = setErrorReporter([this](QWidget*, const QString& message) { m_reports.append(message); });
    }

    // The reporter set in init() captures this object, so it must not stay installed after the
    // test.
    void cleanup() { setErrorReporter(m_previous); }

    void exceptionInAHandlerIsReportedAndTheProgramGoesOn()
    {
        QWidget window;
        QPushButton button(&window);
        int calls = 0;
        // The wrapper has to catch the exception itself, since Qt does not support throwing
        // through its signal delivery. The second click shows that the connection outlives the
        // first failure.
        QObject::connect(&button, &QPushButton::clicked, &window, reportingErrors(&window, [&] {
            ++calls;
            throw std::runtime_error("the handler failed");
        }));
        button.click();
        button.click();
        QCOMPARE(calls, 2);
        QCOMPARE(m_reports, (QStringList{"the handler failed", "the handler failed"}));
    }

    // A failure under a press in the test window is reported, and the window stays as
    // it was: the same press goes on once the failure is gone.
    void quizPressThatFailsIsReportedAndTheTestGoesOn_data()
    {
        QTest::addColumn<QString>("press");      // the control's name
        QTest::addColumn<int>("answersBefore");  // how far the test is when it fails
        QTest::addColumn<bool>("recordFails");   // else the clock
        QTest::addColumn<QString>("afterwards"); // the question shown once it worked, or the mark
        QTest::newRow("こたえる on the pad, the record fails") << "こたえる" << 0 << true << "せいかい";
        QTest::newRow("Enter in こたえ, the record fails") << "こたえ" << 1 << true << "せいかい";
        QTest::newRow("つぎへ, the clock fails") << "つぎへ" << 1 << false << "２×２";
        // -1 means that start() is not called, so the press happens on the page the window opens
        // with.
        QTest::newRow("はじめる, the clock fails") << "はじめる" << -1 << false << "２×１";
        QTest::newRow("もういちど, the clock fails") << "もういちど" << 9 << false << "２×１";
        // The first of the nine answers is the wrong one, so the round of missed questions begins
        // with ２×１.
        QTest::newRow("まちがえたもんだいだけ, the clock fails") << "まちがえたもんだいだけ" << 9 << false << "２×１";
    }

    void quizPressThatFailsIsReportedAndTheTestGoesOn()
    {
        QFETCH(QString, press);
        QFETCH(int, answersBefore);
        QFETCH(bool, recordFails);
        QFETCH(QString, afterwards);
        TableChoices two;
        two.singleTable[2] = true;
        // The clock and the recorder are declared before the window, which goes on using them, so
        // they are destroyed after it.
        FailingClock clock;
        FailingRecord record;
        QuizWindow window(QuizSet::fromChoices(two), filledRecitationTable(), nullptr);
        window.setClock(clock);
        window.setAnswerRecorder(&record);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QuizQuestionPage& page = window.questionPage();
        if (answersBefore >= 0)
            window.start();
        for (int i = 0; i < answersBefore; ++i) {
            // The first wrong, so that there is a miss to ask again.
            page.answerField()->setFocus();
            // Question i is 2 × (i + 1): the first gets 5 instead of 2, while i = 3 gets the right
            // answer, 8.
            QTest::keyClicks(page.answerField(), i == 0 ? "5" : QString::number(2 * (i + 1)));
            QTest::keyClick(page.answerField(), Qt::Key_Return);
            // When つぎへ is the press under test, the last answer is left standing with its button
            // not yet pressed.
            if (press != "つぎへ" || i + 1 < answersBefore)
                QTest::mouseClick(page.nextButton(), Qt::LeftButton);
        }
        // The right answer is typed but not handed in, so that the press itself does that: 2 for
        // the first question, 4 for the second.
        if (press == "こたえる" || press == "こたえ")
            QTest::keyClicks(page.answerField(), QString::number(2 * (answersBefore + 1)));
        const QuizWindow::Page before = window.page();
        const QStringList shownBefore{page.questionLabel()->text(), page.mark()->accessibleName(),
                                      page.answerField()->text(), window.resultsPage().scoreLabel()->text()};
        const auto pressIt = [&] {
            QWidget* target = control(window, press);
            QVERIFY2(target, qPrintable(press));
            if (press == "こたえ")
                QTest::keyClick(target, Qt::Key_Return);
            else
                QTest::mouseClick(target, Qt::LeftButton);
        };

        (recordFails ? record.fault : clock.fault).armed = true;
        pressIt();
        // Comparing the whole list also proves that the failure was reported once, not twice.
        QCOMPARE(m_reports, QStringList{recordFails ? "the record failed" : "the clock failed"});
        QCOMPARE(window.page(), before);
        QCOMPARE((QStringList{page.questionLabel()->text(), page.mark()->accessibleName(), page.answerField()->text(),
                              window.resultsPage().scoreLabel()->text()}),
                 shownBefore);
        QVERIFY(window.isVisible());

        pressIt();
        // Still the one report from the first press: the second added none.
        QCOMPARE(m_reports.size(), 1);
        // Holds for every row, as the presses on the start and results pages lead to a question as
        // well.
        QCOMPARE(window.page(), QuizWindow::Page::Question);
        if (afterwards == "せいかい")
            QCOMPARE(page.mark()->accessibleName(), afterwards);
        else
            QCOMPARE(page.questionLabel()->text(), afterwards);
    }

    void unknownExceptionIsReportedToo()
    {
        QWidget window;
        // An int has no what() to quote, so the wrapper reports a fixed text. It is called
        // directly here, without a signal.
        reportingErrors(&window, [] { throw 42; })();
        QCOMPARE(m_reports, QStringList{"unknown exception"});
    }

    void errorBoxIsModalAndSaysWhatFailed()
    {
        setErrorReporter(m_previous); // the real one: a message box
        QWidget window;
        window.show();
        QString shown;
        bool modal = false;
        // Queued before reportError(), because the box blocks in an event loop of its own. The
        // timer fires inside that loop, and accept() lets the call return.
        QTimer::singleShot(0, &window, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            modal = box->isModal();
            box->accept();
        });
        reportError(&window, "work-list row 0 is outside 1 to 101");
        QVERIFY(modal);
        QVERIFY(shown.contains("work-list row 0 is outside 1 to 101"));
    }

    void failureDuringStartUpEndsWithOne()
    {
        // The return type is spelled out because the body only throws, and would otherwise be
        // deduced as void.
        const int exitCode =
            showAndRun([]() -> QWidget& { throw std::runtime_error("the layout could not be applied"); });
        QCOMPARE(exitCode, 1);
        QCOMPARE(m_reports, QStringList{"the layout could not be applied"});
    }

    void startUpRunsTheWindowUntilItCloses()
    {
        // Owned out here because showAndRun() receives only a reference; a form local to the
        // lambda would be gone before it was shown.
        std::unique_ptr<TForm1> form;
        const int exitCode = showAndRun([&form]() -> QWidget& {
            form = std::make_unique<TForm1>();
            // Fires once the event loop is running, so the click on Quit ends a program that has
            // really started.
            QTimer::singleShot(0, form.get(), [window = form.get()] { window->button(CommandButton::Quit)->click(); });
            return *form;
        });
        QCOMPARE(exitCode, 0);
        QVERIFY(m_reports.isEmpty());
    }

private:
    QStringList m_reports;
    // What init() found installed. errorBoxIsModalAndSaysWhatFailed() puts it back early to get
    // the message box.
    ErrorReporter m_previous;
};

TAMIRESO_WINDOW_TEST_MAIN(TestErrorReport)
#include "tst_error_report.moc"
