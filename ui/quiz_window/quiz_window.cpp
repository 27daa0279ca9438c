#include "ui/quiz_window/quiz_window.h"

#include "ui/common/error_report.h"
#include "ui/common/question_box.h"
#include "ui/common/reading_type.h"
#include "ui/quiz_window/activity_pages.h"
#include "ui/quiz_window/check_results_page.h"
#include "ui/quiz_window/quiz_question_page.h"
#include "ui/quiz_window/quiz_results_page.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>

namespace tamireso {

QuizWindow::QuizWindow(const QuizSet& set, const RecitationTable& table, QWidget* drillWindow)
    : QWidget(drillWindow, Qt::Window), m_activities(new Activities(set, table, set.choices(), this)),
      m_test(m_activities->test()), m_pages(table), m_status(new StatusLine)
{
    setObjectName(QStringLiteral("QuizWindow"));
    setActivityName(testName());
    // The drill waits behind it: the quiz never changes what the drill is doing.
    setWindowModality(Qt::WindowModal);
    // The reader's type changed: every page's type again, still whole in the window.
    connect(&ReadingType::instance(), &ReadingType::changed, this, [this] { m_fit->again(); });
    m_pages.start().setCheckAvailable(m_activities->canCheck());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages.stack(), 1);
    layout->addWidget(m_status);
    m_fit = std::make_unique<TypeFit>(*this, *m_pages.stack(), *m_status, kDesignSize, [this](double scale) {
        m_pages.applyTypeScale(scale);
        m_status->setDesignPixelSize(TypeSizes::scaled(18, scale));
    });
    connectHandlers();
    resize(kDesignSize);
    setMinimumWidth(static_cast<int>(kDesignSize.width() * TypeFit::kSmallestScale));
    showStartPage();
    m_fit->resized();
}

// Every press reaches the activities through the error barrier, as in the drill's
// window: a fault is reported and the window goes on.
void QuizWindow::connectHandlers()
{
    const auto handle = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, reportingErrors(this, handler));
    };
    handle(addKey(*this, {QKeySequence(Qt::Key_Escape)}), &QAction::triggered, [this] { leave(); });
    m_screen = new FullScreen(*this, {m_pages.stack(), m_status});
    handle(m_screen->switchKey(), &QAction::triggered, [this] { setFullScreen(!isFullScreenQuiz()); });
    handle(addKey(*this, {QKeySequence(Qt::CTRL | Qt::Key_R)}), &QAction::triggered,
           [this] { emit voiceKeyPressed(); });
    handle(m_screen->nextKey(), &QAction::triggered, [this] {
        if (isBlank())
            setBlank(false);
        else if (page() == Page::Question && questionPage().awaitsNext())
            m_test.next();
    });
    handle(m_screen->blankKey(), &QAction::triggered, [this] { setBlank(!isBlank()); });

    const PageHost host{this, [this](QWidget& page) { showPage(static_cast<Page>(m_pages.stack()->indexOf(&page))); },
                        [this](const std::u16string& text) { say(text); }, [this] { showStartPage(); }};
    followTest(m_test, questionPage(), resultsPage(), host);
    followCheck(timedCheck(), checkPage(), checkResultsPage(), host);
    followGrid(hundredGrid(), gridPage(), host);
    connect(&m_test, &TestActivity::begun, this,
            [this] { setActivityName(m_test.quiz()->guided() ? m_courseName : testName()); });
    connect(&m_test, &TestActivity::started, this, &QuizWindow::quizStarted);
    connect(&m_test, &TestActivity::answered, this, [this](const QuestionRow& row, const GivenAnswer& checked) {
        emit answerChecked(checked);
        say(row.recitation);
    });
    connect(&timedCheck(), &TimedCheckActivity::started, this, &QuizWindow::quizStarted);
    connect(&hundredGrid(), &HundredGridActivity::started, this, &QuizWindow::quizStarted);
    connect(&hundredGrid(), &HundredGridActivity::finished, this, &QuizWindow::gridFinished);
    handle(&startPage(), &QuizStartPage::startRequested, [this] { start(); });
    handle(&startPage(), &QuizStartPage::checkRequested, [this] { startCheck(); });
    handle(&startPage(), &QuizStartPage::gridRequested, [this] { startGrid(); });
    handle(&questionPage(), &QuizQuestionPage::questionDrawn, [this] { emit questionShown(); });
    handle(&questionPage(), &QuizQuestionPage::blankKeyPressed, [this] { setBlank(!isBlank()); });
    handle(&resultsPage(), &QuizResultsPage::againRequested, [this] {
        if (m_test.quiz() && m_test.quiz()->guided())
            emit courseAgainRequested();
        else
            m_test.begin(m_test.set());
    });
    handle(&checkResultsPage(), &CheckResultsPage::againRequested, [this] { startCheck(); });
}

void QuizWindow::showPage(Page page)
{
    m_pages.stack()->setCurrentIndex(static_cast<int>(page));
    m_fit->forgetTooLarge();
    emit pageChanged(page);
}

void QuizWindow::setRandomSource(RandomSource& random)
{
    m_activities->setRandomSource(random);
    if (page() == Page::Start)
        showStartPage();
}

void QuizWindow::showStartPage()
{
    setActivityName(testName());
    const int count = m_test.dealForStart();
    startPage().showSet(m_test.set().name(), count);
    showPage(Page::Start);
    startPage().takeFocus();
}

void QuizWindow::start()
{
    // Reached from other classes' key handlers too: the barrier is here, not at a
    // connection.
    reportingErrors(this, [this] {
        if (page() == Page::Start && startPage().canStart())
            m_test.begin(m_test.set());
    })();
}

void QuizWindow::startQuiz(const QuizSet& set)
{
    reportingErrors(this, [this, &set] {
        if (!m_test.startSet(set))
            showStartPage();
    })();
}

void QuizWindow::startCourse(std::unique_ptr<QuizCourse> course, const QString& name)
{
    reportingErrors(this, [this, &course, &name] {
        m_courseName = name;
        m_test.startCourse(std::move(course));
    })();
}

void QuizWindow::showStart()
{
    reportingErrors(this, [this] { showStartPage(); })();
}

void QuizWindow::say(const std::u16string& text)
{
    if (Speaker* speaker = m_speaker ? m_speaker() : nullptr)
        speaker->say(text, 0.0);
}

bool QuizWindow::askWhetherToLeave()
{
    return askWithNoChosen(this, m_activityName, m_activityName + QStringLiteral("を　やめますか？"),
                           TypeSizes::scaled(24, m_fit->scale()));
}

void QuizWindow::leave()
{
    // The なまえ list open: Esc closes the list alone.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    else if (isBlank())
        setBlank(false);
    // A timed check stops at the first Esc, in full screen too: the child stops it.
    else if (timedCheck().running())
        timedCheck().stop();
    // A grid under way is left, unrecorded, for the start page.
    else if (page() == Page::Grid && hundredGrid().running()) {
        hundredGrid().abandon();
        showStartPage();
    } else if (isFullScreenQuiz())
        setFullScreen(false);
    else
        close();
}

void QuizWindow::setBlank(bool on)
{
    m_screen->setBlank(on);
    // Hidden under the black, the page loses the focus; it comes back with the page.
    if (!on && page() == Page::Question)
        questionPage().takeFocus();
}

void QuizWindow::setFullScreen(bool on)
{
    if (on == isFullScreenQuiz())
        return;
    m_screen->setKeysOn(on);
    if (!on)
        setBlank(false);
    m_pages.setFullScreen(on);
    m_screen->take(on);
}

void QuizWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_screen->cover();
    m_fit->resized();
}

void QuizWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_fit->fitToHeight();
}

bool QuizWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        m_fit->fitToHeight();
    return handled;
}

void QuizWindow::closeEvent(QCloseEvent* event)
{
    // Answers given and more to come: a stray Esc or click must not end the test. With
    // the last question answered nothing is left to lose, and it ends at once.
    if (page() == Page::Question && m_test.underWay() && m_confirmLeave) {
        // The child reads the question, not the open one: its time is not theirs.
        m_test.pause();
        const bool leave = m_confirmLeave();
        m_test.resume();
        if (!leave) {
            event->ignore();
            return;
        }
    }
    questionPage().stop();
    // Closed in the middle: the check is stopped, as by Esc.
    timedCheck().stop();
    if (Speaker* speaker = m_speaker ? m_speaker() : nullptr)
        speaker->stop();
    event->accept();
    emit closed();
}

} // namespace tamireso
