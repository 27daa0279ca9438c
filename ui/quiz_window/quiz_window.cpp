#include "ui/quiz_window/quiz_window.h"

#include "ui/common/blank_display.h"
#include "ui/common/error_report.h"
#include "ui/common/pointer_hider.h"
#include "ui/common/question_box.h"
#include "ui/common/reading_type.h"
#include "ui/common/qt_text.h"
#include "session/hundred_grid_activity.h"
#include "session/test_activity.h"
#include "session/timed_check_activity.h"
#include "ui/quiz_window/activity_pages.h"
#include "ui/quiz_window/check_question_page.h"
#include "ui/quiz_window/check_results_page.h"
#include "ui/quiz_window/fitted_label.h"
#include "ui/quiz_window/grid_page.h"
#include "ui/quiz_window/quiz_question_page.h"
#include "ui/quiz_window/quiz_results_page.h"
#include "ui/quiz_window/quiz_start_page.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

#include <algorithm>
#include <limits>
#include <cmath>

namespace tamireso {

namespace {

// Below this the window stops shrinking its type: a question must stay readable.
constexpr double kSmallestScale = 0.75;
const QString kTestName = QStringLiteral("テスト");

} // namespace

QuizWindow::QuizWindow(const QuizSet& set, const RecitationTable& table, QWidget* drillWindow)
    : QWidget(drillWindow, Qt::Window), m_table(table), m_checkChoices(set.choices()),
      m_test(new TestActivity(set, table, this)), m_check(new TimedCheckActivity(table, this)),
      m_grid(new HundredGridActivity(this)), m_activities{m_test, m_check, m_grid}
{
    setObjectName(QStringLiteral("QuizWindow"));
    setActivityName(kTestName);
    // The drill waits behind it: the quiz never changes what the drill is doing.
    setWindowModality(Qt::WindowModal);
    // The reader's type changed: every page's type again, still whole in the window.
    connect(&ReadingType::instance(), &ReadingType::changed, this, [this] {
        applyTypeScale(m_scale);
        fitTypeToHeight();
    });

    m_startPage = new QuizStartPage;
    m_questionPage = new QuizQuestionPage;
    m_resultsPage = new QuizResultsPage(m_table);
    m_checkPage = new CheckQuestionPage;
    m_checkResultsPage = new CheckResultsPage(m_table);
    m_gridPage = new GridPage;
    // The pages are made before their stack: made after it, the results' misses came
    // out a step too large for the smallest window.
    m_pages = new QStackedWidget;
    const auto add = [this](auto* page) {
        m_pages->addWidget(page);
        m_everyPage.push_back(page);
    };
    add(m_startPage);
    add(m_questionPage);
    add(m_resultsPage);
    add(m_checkPage);
    add(m_checkResultsPage);
    add(m_gridPage);
    m_startPage->setCheckAvailable(TimedCheckActivity::canCheck(m_checkChoices));
    m_status = new FittedLabel;
    m_status->setObjectName(QStringLiteral("QuizStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_status);
    m_blank = new BlankDisplay({m_pages, m_status}, this);
    m_pointerHider = new PointerHider(*this);
    m_confirmLeave = [this] { return askWhetherToLeave(); };

    addKeys();
    connectHandlers();

    resize(kDesignSize);
    setMinimumWidth(static_cast<int>(kDesignSize.width() * kSmallestScale));
    showStartPage();
    applyTypeScale();
}

QuizWindow::~QuizWindow() = default;

void QuizWindow::addKeys()
{
    const auto key = [this](const QList<QKeySequence>& keys) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        addAction(action);
        return action;
    };
    m_leaveKey = key({QKeySequence(Qt::Key_Escape)});
    QList<QKeySequence> fullScreenKeys = QKeySequence::keyBindings(QKeySequence::FullScreen);
    if (!fullScreenKeys.contains(QKeySequence(Qt::Key_F11)))
        fullScreenKeys.prepend(QKeySequence(Qt::Key_F11));
    m_fullScreenKey = key(fullScreenKeys);
    m_voiceKey = key({QKeySequence(Qt::CTRL | Qt::Key_R)});
    // A presentation clicker's keys, as in the drill's full screen; in the window they
    // stay the focused control's.
    m_nextKey = key({QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Right)});
    m_blankKey = key({QKeySequence(Qt::Key_B), QKeySequence(Qt::Key_Period)});
    m_nextKey->setEnabled(false);
    m_blankKey->setEnabled(false);
}

// Every press reaches the quiz through the error barrier, as in the drill's window: a
// fault is reported and the window goes on.
void QuizWindow::connectHandlers()
{
    const auto handle = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, reportingErrors(this, handler));
    };
    handle(m_startPage, &QuizStartPage::startRequested, [this] { start(); });
    handle(m_startPage, &QuizStartPage::checkRequested, [this] { startCheck(); });
    followTest(*m_test, *m_questionPage, *m_resultsPage, this);
    followCheck(*m_check, *m_checkPage, *m_checkResultsPage, this);
    followGrid(*m_grid, *m_gridPage, this);
    connect(m_test, &TestActivity::begun, this, [this] {
        m_activity = Activity::Test;
        setActivityName(m_test->quiz()->guided() ? m_courseName : kTestName);
    });
    connect(m_test, &TestActivity::questionAsked, this, [this] {
        showPage(Page::Question);
        m_questionPage->takeFocus();
    });
    connect(m_test, &TestActivity::factShown, this, [this](const QuestionRow& row) {
        showPage(Page::Question);
        m_questionPage->takeFocus();
        say(row.recitation);
    });
    connect(m_test, &TestActivity::started, this, &QuizWindow::quizStarted);
    connect(m_test, &TestActivity::answered, this, [this](const QuestionRow& row, const GivenAnswer& checked) {
        emit answerChecked(checked);
        say(row.recitation);
    });
    connect(m_test, &TestActivity::finished, this, [this] {
        showPage(Page::Results);
        m_resultsPage->takeFocus();
    });
    connect(m_check, &TimedCheckActivity::started, this, [this] {
        m_activity = Activity::TimedCheck;
        showPage(Page::Check);
        emit quizStarted();
    });
    connect(m_check, &TimedCheckActivity::finished, this, [this] {
        showPage(Page::CheckResults);
        m_checkResultsPage->takeFocus();
    });
    handle(m_checkResultsPage, &CheckResultsPage::againRequested, [this] { startCheck(); });
    handle(m_checkResultsPage, &CheckResultsPage::backRequested, [this] { showStartPage(); });
    handle(m_startPage, &QuizStartPage::gridRequested, [this] { startGrid(); });
    connect(m_grid, &HundredGridActivity::started, this, [this] {
        m_activity = Activity::HundredGrid;
        showPage(Page::Grid);
        m_gridPage->takeFocus();
        emit quizStarted();
    });
    connect(m_grid, &HundredGridActivity::finished, this, &QuizWindow::gridFinished);
    handle(m_gridPage, &GridPage::againRequested, [this] { startGrid(); });
    handle(m_gridPage, &GridPage::backRequested, [this] {
        m_grid->abandon();
        showStartPage();
    });
    handle(m_questionPage, &QuizQuestionPage::questionDrawn, [this] { questionDrawn(); });
    handle(m_questionPage, &QuizQuestionPage::blankKeyPressed, [this] { setBlank(!isBlank()); });
    handle(m_resultsPage, &QuizResultsPage::againRequested, [this] {
        if (m_test->quiz() && m_test->quiz()->guided())
            emit courseAgainRequested();
        else
            m_test->begin(m_test->set());
    });
    handle(m_resultsPage, &QuizResultsPage::closeRequested, [this] { close(); });
    handle(m_resultsPage, &QuizResultsPage::backRequested, [this] { showStartPage(); });
    handle(m_leaveKey, &QAction::triggered, [this] { leave(); });
    handle(m_fullScreenKey, &QAction::triggered, [this] { setFullScreen(!m_fullScreen); });
    handle(m_voiceKey, &QAction::triggered, [this] { emit voiceKeyPressed(); });
    handle(m_nextKey, &QAction::triggered, [this] {
        if (isBlank())
            setBlank(false);
        else if (page() == Page::Question && m_questionPage->awaitsNext())
            m_test->next();
    });
    handle(m_blankKey, &QAction::triggered, [this] { setBlank(!isBlank()); });
}

const tamireso::Activity& QuizWindow::runningActivity() const
{
    switch (m_activity) {
    case Activity::TimedCheck: return *m_check;
    case Activity::HundredGrid: return *m_grid;
    case Activity::Test: break;
    }
    return *m_test;
}

const Quiz* QuizWindow::quiz() const
{
    return m_test->quiz();
}

const QuizSet& QuizWindow::set() const
{
    return m_test->set();
}

QWidget* QuizWindow::startPageExtras() const
{
    return m_startPage->extras();
}

QuizWindow::Page QuizWindow::page() const
{
    return static_cast<Page>(m_pages->currentIndex());
}

void QuizWindow::showPage(Page page)
{
    m_pages->setCurrentIndex(static_cast<int>(page));
    forgetScaleTooLarge();
    emit pageChanged(page);
}

void QuizWindow::setStatusText(const QString& text, StatusPart part, const QString& detail)
{
    (part == StatusPart::Record ? m_recordStatus : m_classStatus) = text;
    (part == StatusPart::Record ? m_recordDetail : m_classDetail) = text.isEmpty() ? QString() : detail;
    QStringList lines;
    for (const QString* line : {&m_recordStatus, &m_classStatus}) {
        if (!line->isEmpty())
            lines.append(*line);
    }
    QStringList details;
    for (const QString* line : {&m_recordDetail, &m_classDetail}) {
        if (!line->isEmpty())
            details.append(*line);
    }
    m_status->setToolTip(details.join(u'\n'));
    m_status->setAccessibleDescription(details.join(u'\n'));
    const QString shown = lines.join(u'\n');
    if (shown != m_status->text())
        forgetScaleTooLarge();
    m_status->setText(shown);
    m_status->setAccessibleName(shown);
}

void QuizWindow::setActivityName(const QString& name)
{
    m_activityName = name;
    setWindowTitle(name);
}

void QuizWindow::setClock(const Clock& clock)
{
    for (QuizPage* page : m_everyPage)
        page->setClock(clock);
    for (RunningActivity* activity : m_activities)
        activity->setClock(clock);
}

void QuizWindow::setAnswerRecorder(AnswerRecorder* recorder)
{
    for (RunningActivity* activity : m_activities)
        activity->setAnswerRecorder(recorder);
}

void QuizWindow::showStartPage()
{
    setActivityName(kTestName);
    const int count = m_test->dealForStart();
    m_startPage->showSet(m_test->set().name(), count);
    showPage(Page::Start);
    m_startPage->takeFocus();
}

void QuizWindow::setRandomSource(RandomSource& random)
{
    for (RunningActivity* activity : m_activities)
        activity->setRandomSource(random);
    if (page() == Page::Start)
        showStartPage();
}

void QuizWindow::start()
{
    // Reached from other classes' key handlers too: the barrier is here, not at a
    // connection.
    reportingErrors(this, [this] {
        if (page() == Page::Start && m_startPage->canStart())
            m_test->begin(m_test->set());
    })();
}

void QuizWindow::startCheck()
{
    if (m_checkChoices && !m_check->running())
        m_check->start(*m_checkChoices);
}

void QuizWindow::startGrid()
{
    m_grid->start();
}

void QuizWindow::showGridTimes(const GridTimes& times)
{
    m_gridPage->showTimes(times);
}

void QuizWindow::startQuiz(const QuizSet& set)
{
    reportingErrors(this, [this, &set] {
        if (!m_test->startSet(set))
            showStartPage();
    })();
}

void QuizWindow::startCourse(std::unique_ptr<QuizCourse> course, const QString& name)
{
    reportingErrors(this, [this, &course, &name] {
        m_courseName = name;
        m_test->startCourse(std::move(course));
    })();
}

void QuizWindow::showStart()
{
    reportingErrors(this, [this] { showStartPage(); })();
}

void QuizWindow::questionDrawn()
{
    // The voice starts once the question is drawn, so that it never holds up the
    // screen.
    QMetaObject::invokeMethod(this,
                              reportingErrors(this,
                                              [this] {
                                                  const Quiz* quiz = m_test->quiz();
                                                  if (quiz && quiz->phase() == QuizPhase::Asking)
                                                      say(quiz->row().cue);
                                              }),
                              Qt::QueuedConnection);
    emit questionShown();
}

void QuizWindow::say(const std::u16string& text)
{
    if (!m_speaker)
        return;
    if (Speaker* speaker = m_speaker())
        speaker->say(text, 0.0);
}

bool QuizWindow::askWhetherToLeave()
{
    return askWithNoChosen(this, m_activityName, m_activityName + QStringLiteral("を　やめますか？"),
                           TypeSizes::scaled(24, m_scale));
}

void QuizWindow::leave()
{
    // The なまえ list open: Esc closes the list alone.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (isBlank()) {
        setBlank(false);
        return;
    }
    // A timed check stops at the first Esc, in full screen too: the child stops it.
    if (m_check->running()) {
        m_check->stop();
        return;
    }
    // A grid under way is left, unrecorded, for the start page.
    if (page() == Page::Grid && m_grid->running()) {
        m_grid->abandon();
        showStartPage();
        return;
    }
    if (m_fullScreen) {
        setFullScreen(false);
        return;
    }
    close();
}

bool QuizWindow::isBlank() const
{
    return m_blank->isBlank();
}

void QuizWindow::setBlank(bool on)
{
    m_blank->cover(true);
    m_blank->setBlank(on);
    // Hidden under the black, the page loses the focus; it comes back with the page.
    if (!on && page() == Page::Question)
        m_questionPage->takeFocus();
}

void QuizWindow::setFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    m_nextKey->setEnabled(on);
    m_blankKey->setEnabled(on);
    m_pointerHider->setActive(on);
    if (!on)
        setBlank(false);
    for (QuizPage* page : m_everyPage)
        page->setFullScreen(on);
    if (on) {
        m_geometryBeforeFullScreen = geometry();
        // Without a window manager nobody else gives the window the screen.
        if (const QScreen* where = screen())
            setGeometry(where->geometry());
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setGeometry(m_geometryBeforeFullScreen);
    }
}

void QuizWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_blank->cover(true);
    forgetScaleTooLarge();
    applyTypeScale();
}

// The type follows the window's size, so that a larger window, or the whole screen,
// shows a larger question.
double QuizWindow::proportionalScale() const
{
    return std::max(kSmallestScale,
                    std::min(double(width()) / kDesignSize.width(), double(height()) / kDesignSize.height()));
}

void QuizWindow::applyTypeScale()
{
    const double scale = proportionalScale();
    if (std::abs(scale - m_scale) >= 0.01)
        applyTypeScale(scale);
}

// Margins and spacing do not grow with the type, and a status line of two lines takes
// a line from the pages: where the pages at their least need more height than the
// window has, the type steps down until they fit, and up again as room comes back.
// The need grows about in proportion to the type, less the margins, so each step
// lands nearer the size that just fits. Measured once the layout has taken the last
// change in.
//
// The need does not always grow smoothly: a long status line breaks into one line more
// at a slightly larger type, and the window's height can fall between the two. A scale
// seen not to fit is therefore never tried again at this size and with these texts;
// growing goes half way towards it instead, so the steps get shorter and end.
void QuizWindow::fitTypeToHeight()
{
    const double proportional = proportionalScale();
    const int needed = leastHeight();
    if (needed > height())
        m_scaleTooLarge = std::min(m_scaleTooLarge, m_scale);
    double wanted = proportional;
    if (needed > height() || m_scale < proportional)
        wanted = std::clamp(m_scale * height() / needed, kSmallestScale, proportional);
    if (wanted >= m_scaleTooLarge)
        wanted = (m_scale + m_scaleTooLarge) / 2;
    if (std::abs(wanted - m_scale) >= 0.01)
        applyTypeScale(wanted);
    // At the smallest type nothing shrinks further: the window keeps the room needed.
    const int smallest = static_cast<int>(kDesignSize.height() * kSmallestScale);
    setMinimumHeight(m_scale > kSmallestScale ? smallest : std::max(smallest, needed));
}

void QuizWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fitTypeToHeight();
}

bool QuizWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        fitTypeToHeight();
    return handled;
}

// The pages at their least, and the status line with as many lines as its text takes
// at the window's width.
int QuizWindow::leastHeight() const
{
    const QMargins margins = layout()->contentsMargins();
    return margins.top() + m_pages->minimumSizeHint().height() + layout()->spacing() +
           m_status->heightForWidth(width() - margins.left() - margins.right()) + margins.bottom();
}

void QuizWindow::forgetScaleTooLarge()
{
    m_scaleTooLarge = std::numeric_limits<double>::infinity();
}

void QuizWindow::applyTypeScale(double scale)
{
    m_scale = scale;
    for (QuizPage* page : m_everyPage)
        page->applyTypeScale(scale);
    m_status->setDesignPixelSize(TypeSizes::scaled(18, scale));
}

void QuizWindow::closeEvent(QCloseEvent* event)
{
    // Answers given and more to come: a stray Esc or click must not end the test. With
    // the last question answered nothing is left to lose, and it ends at once.
    if (page() == Page::Question && m_test->underWay() && m_confirmLeave) {
        // The child reads the question, not the open one: its time is not theirs.
        m_test->pause();
        const bool leave = m_confirmLeave();
        m_test->resume();
        if (!leave) {
            event->ignore();
            return;
        }
    }
    m_questionPage->stop();
    // Closed in the middle: the check is stopped, as by Esc.
    m_check->stop();
    if (m_speaker) {
        if (Speaker* speaker = m_speaker())
            speaker->stop();
    }
    event->accept();
    emit closed();
}

} // namespace tamireso
