#include "ui/quiz_window/quiz_window.h"

#include "ui/common/blank_display.h"
#include "ui/common/pointer_hider.h"
#include "ui/common/qt_text.h"
#include "ui/quiz_window/answer_field.h"
#include "ui/quiz_window/mark.h"
#include "ui/quiz_window/pad.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>

namespace tamireso {

namespace {

// Below this the window stops shrinking its type: a question must stay readable.
constexpr double kSmallestScale = 0.75;

QLabel* centredLabel(QWidget* parent = nullptr)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* pageButton(const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setAccessibleName(caption);
    // Enter presses the focused button, as Space does: the keyboard's way through
    // every page is Enter, Enter, Enter.
    button->setAutoDefault(true);
    return button;
}

// Full-width digits and kana may each start a line, so "１０もん" could break as "１" and
// "０もん": word joiners between its characters keep the count that ends the set's
// name on one line. A screen reader reads the name without them.
QString withCountUnbroken(const QString& text)
{
    const qsizetype countStarts = text.lastIndexOf(u'　') + 1;
    if (countStarts == 0)
        return text;
    QString joined = text.left(countStarts);
    for (qsizetype i = countStarts; i < text.size(); ++i) {
        if (i > countStarts)
            joined += QChar(0x2060);
        joined += text.at(i);
    }
    return joined;
}

QString html(const std::u16string& text)
{
    return toQString(text).toHtmlEscaped();
}

} // namespace

template <typename Widget> Widget* QuizWindow::sized(Widget* widget, int designPixelSize)
{
    m_typeSizes.emplace_back(widget, designPixelSize);
    return widget;
}

QuizWindow::QuizWindow(const QuizSet& set, const RecitationTable& table, QWidget* drillWindow)
    : QWidget(drillWindow, Qt::Window), m_set(set), m_table(table)
{
    setObjectName(QStringLiteral("QuizWindow"));
    setWindowTitle(QStringLiteral("テスト"));
    // The drill waits behind it: the quiz never changes what the drill is doing.
    setWindowModality(Qt::WindowModal);

    m_pages = new QStackedWidget;
    m_pages->addWidget(createStartPage());
    m_pages->addWidget(createQuestionPage());
    m_pages->addWidget(createResultsPage());
    m_status = sized(centredLabel(), 18);
    m_status->setObjectName(QStringLiteral("QuizStatus"));
    m_status->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_status);
    m_blank = new BlankDisplay({m_pages, m_status}, this);

    auto* leaveKey = new QAction(this);
    leaveKey->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(leaveKey);
    connect(leaveKey, &QAction::triggered, this, &QuizWindow::leave);
    m_fullScreenAction = new QAction(this);
    QList<QKeySequence> fullScreenKeys = QKeySequence::keyBindings(QKeySequence::FullScreen);
    if (!fullScreenKeys.contains(QKeySequence(Qt::Key_F11)))
        fullScreenKeys.prepend(QKeySequence(Qt::Key_F11));
    m_fullScreenAction->setShortcuts(fullScreenKeys);
    addAction(m_fullScreenAction);
    connect(m_fullScreenAction, &QAction::triggered, this, [this] { setFullScreen(!m_fullScreen); });
    auto* voiceKey = new QAction(this);
    voiceKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    addAction(voiceKey);
    connect(voiceKey, &QAction::triggered, this, &QuizWindow::voiceKeyPressed);

    // A presentation clicker's keys, as in the drill's full screen; in the window they
    // stay the focused control's.
    const auto fullScreenKey = [this](const QList<QKeySequence>& keys, auto handler) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setEnabled(false);
        addAction(action);
        connect(action, &QAction::triggered, this, handler);
        m_fullScreenKeys.append(action);
    };
    fullScreenKey({QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Right)}, [this] {
        if (isBlank())
            setBlank(false);
        else if (m_next->isVisible())
            m_next->click();
    });
    fullScreenKey({QKeySequence(Qt::Key_B), QKeySequence(Qt::Key_Period)}, [this] { setBlank(!isBlank()); });
    m_pointerHider = new PointerHider(*this);
    m_confirmLeave = [this] { return askWhetherToLeave(this); };

    m_rightAnswerTimer.setSingleShot(true);
    m_rightAnswerTimer.setInterval(kRightAnswerMs);
    connect(&m_rightAnswerTimer, &QTimer::timeout, this, &QuizWindow::nextQuestion);

    connect(m_field, &QuizAnswerField::submitted, this, &QuizWindow::answer);
    connect(m_pad, &QuizPad::digitPressed, m_field, &QuizAnswerField::appendDigit);
    connect(m_pad, &QuizPad::erasePressed, m_field, &QuizAnswerField::deleteDigit);
    connect(m_pad, &QuizPad::answerPressed, m_field, &QuizAnswerField::submit);
    connect(m_start, &QPushButton::clicked, this, [this] { begin(m_set); });
    connect(m_next, &QPushButton::clicked, this, &QuizWindow::nextQuestion);
    connect(m_retryMisses, &QPushButton::clicked, this, [this] { begin(missesSet(m_quiz->results())); });
    connect(m_again, &QPushButton::clicked, this, [this] { begin(m_set); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    m_question->installEventFilter(this);
    m_field->installEventFilter(this);
    // A held Enter answers once and must not also skip what the answer shows.
    for (QPushButton* button : {m_start, m_next, m_retryMisses, m_again, m_close})
        button->installEventFilter(this);

    resize(kDesignSize);
    setMinimumSize(kDesignSize * kSmallestScale);
    showStartPage();
    applyTypeScale();
}

QuizWindow::~QuizWindow() = default;

QWidget* QuizWindow::createStartPage()
{
    auto* page = new QWidget;
    m_setName = sized(centredLabel(), 28);
    m_setName->setObjectName(QStringLiteral("QuizSetName"));
    m_setName->setWordWrap(true);
    m_startExtras = new QWidget;
    m_startExtras->setObjectName(QStringLiteral("QuizStartExtras"));
    new QVBoxLayout(m_startExtras);
    m_startExtras->layout()->setContentsMargins(0, 0, 0, 0);
    m_start = sized(pageButton(QStringLiteral("はじめる")), 28);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(m_setName);
    layout->addWidget(m_startExtras);
    layout->addWidget(m_start, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

QWidget* QuizWindow::createQuestionPage()
{
    auto* page = new QWidget;
    m_progress = sized(centredLabel(), 22);
    m_progress->setObjectName(QStringLiteral("QuizProgress"));
    m_progress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_question = sized(centredLabel(), 60);
    m_question->setObjectName(QStringLiteral("QuizQuestion"));
    m_equals = sized(centredLabel(), 60);
    m_equals->setText(QStringLiteral("＝"));
    m_equals->setAccessibleName(QStringLiteral("＝"));
    m_field = sized(new QuizAnswerField, 60);
    m_field->setObjectName(QStringLiteral("QuizAnswerField"));
    m_answerShown = sized(centredLabel(), 60);
    m_answerShown->setObjectName(QStringLiteral("QuizAnswerShown"));
    m_answerShown->setTextFormat(Qt::RichText);
    m_givenShown = sized(centredLabel(), 40);
    m_givenShown->setObjectName(QStringLiteral("QuizGivenShown"));
    m_givenShown->setTextFormat(Qt::RichText);
    m_mark = new QuizMark;
    m_mark->setObjectName(QStringLiteral("QuizMark"));
    m_recitation = sized(centredLabel(), 36);
    m_recitation->setObjectName(QStringLiteral("QuizRecitation"));
    m_next = sized(pageButton(QStringLiteral("つぎへ")), 26);
    m_pad = new QuizPad;
    m_pad->setObjectName(QStringLiteral("QuizPad"));

    auto* askRow = new QHBoxLayout;
    askRow->addStretch(1);
    askRow->addWidget(m_question);
    askRow->addWidget(m_equals);
    askRow->addWidget(m_field);
    askRow->addWidget(m_answerShown);
    askRow->addWidget(m_givenShown);
    askRow->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_progress);
    layout->addStretch(1);
    layout->addLayout(askRow);
    layout->addWidget(m_mark, 0, Qt::AlignHCenter);
    layout->addWidget(m_recitation);
    layout->addWidget(m_next, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(m_pad, 3);
    return page;
}

QWidget* QuizWindow::createResultsPage()
{
    auto* page = new QWidget;
    m_score = sized(centredLabel(), 32);
    m_score->setObjectName(QStringLiteral("QuizScore"));
    m_totalTime = sized(centredLabel(), 24);
    m_totalTime->setObjectName(QStringLiteral("QuizTotalTime"));
    m_medianTime = sized(centredLabel(), 24);
    m_medianTime->setObjectName(QStringLiteral("QuizMedianTime"));
    m_misses = sized(centredLabel(), 24);
    m_misses->setObjectName(QStringLiteral("QuizMisses"));
    m_misses->setTextFormat(Qt::RichText);
    m_missesArea = new QScrollArea;
    m_missesArea->setWidget(m_misses);
    m_missesArea->setWidgetResizable(true);
    m_missesArea->setFrameShape(QFrame::NoFrame);
    m_missesArea->setFocusPolicy(Qt::NoFocus);
    m_retryMisses = sized(pageButton(QStringLiteral("まちがえたもんだいだけ")), 24);
    m_again = sized(pageButton(QStringLiteral("もういちど")), 24);
    m_close = sized(pageButton(QStringLiteral("とじる")), 24);

    // The misses' button has the longest caption: a row of its own above the others.
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_retryMisses, 0, 0, 1, 2);
    buttons->addWidget(m_again, 1, 0);
    buttons->addWidget(m_close, 1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_score);
    layout->addWidget(m_totalTime);
    layout->addWidget(m_medianTime);
    layout->addWidget(m_missesArea, 1);
    layout->addLayout(buttons);
    return page;
}

QuizWindow::Page QuizWindow::page() const
{
    return static_cast<Page>(m_pages->currentIndex());
}

void QuizWindow::showPage(Page page)
{
    m_pages->setCurrentIndex(static_cast<int>(page));
    emit pageChanged(page);
}

void QuizWindow::setStatusText(const QString& text)
{
    m_status->setText(text);
    m_status->setAccessibleName(text);
}

void QuizWindow::showStartPage()
{
    m_dealt = m_set.deal(m_table, *m_random);
    const std::u16string name = m_set.name();
    QString text;
    if (name.empty())
        text = toQString(kNoTableChosen);
    else
        text = toQString(startText(name, static_cast<int>(m_dealt.size())));
    m_setName->setText(withCountUnbroken(text));
    m_setName->setAccessibleName(text);
    m_start->setVisible(!m_dealt.empty());
    showPage(Page::Start);
    if (!m_dealt.empty())
        m_start->setFocus(Qt::OtherFocusReason);
}

void QuizWindow::setRandomSource(RandomSource& random)
{
    m_random = &random;
    if (page() == Page::Start)
        showStartPage();
}

void QuizWindow::startQuiz(const QuizSet& set)
{
    m_set = set;
    m_dealt = m_set.deal(m_table, *m_random);
    if (m_dealt.empty()) {
        showStartPage();
        return;
    }
    begin(m_set);
}

// A new quiz of this set, at its first question. The start page's own deal is used
// once, so that "はじめる" asks what the page counted; every later start deals anew.
void QuizWindow::begin(const QuizSet& set)
{
    m_set = set;
    std::vector<Fact> facts = m_dealt.empty() ? m_set.deal(m_table, *m_random) : std::move(m_dealt);
    m_dealt.clear();
    // The last results hold answers: they go before any question is asked again.
    for (QLabel* label : {m_score, m_totalTime, m_medianTime, m_misses}) {
        label->clear();
        label->setAccessibleName(QString());
    }
    m_quiz = std::make_unique<Quiz>(std::move(facts), m_table, *m_clock, m_recorder);
    if (m_quiz->phase() == QuizPhase::Finished) {
        showResults();
        return;
    }
    showQuestion();
}

void QuizWindow::showQuestion()
{
    m_rightAnswerTimer.stop();
    const QuestionRow& row = m_quiz->row();
    // Nothing of the answer is left anywhere before the question is on screen.
    m_mark->setMark(QuizMark::Mark::None);
    m_answerShown->clear();
    m_answerShown->setAccessibleName(QString());
    m_answerShown->hide();
    m_givenShown->clear();
    m_givenShown->setAccessibleName(QString());
    m_givenShown->hide();
    m_recitation->clear();
    m_recitation->setAccessibleName(QString());
    m_next->setAccessibleDescription(QString());
    m_next->hide();

    const QString progress = toQString(progressText(m_quiz->questionNumber(), m_quiz->questionCount()));
    m_progress->setText(progress);
    m_progress->setAccessibleName(progress);
    const QString question = toQString(row.question);
    m_question->setText(question);
    m_question->setAccessibleName(question);
    m_field->clearDigits();
    // The field has the focus: a screen reader hears the question with it.
    m_field->setAccessibleDescription(question + QStringLiteral("＝"));
    m_field->show();
    m_pad->setEnabled(true);
    showPage(Page::Question);
    m_field->setFocus(Qt::OtherFocusReason);
    m_awaitingPaint = true;
    m_question->update();
}

void QuizWindow::answer(int given)
{
    if (!m_quiz)
        return;
    const std::optional<GivenAnswer> checked = m_quiz->answer(given);
    if (!checked)
        return;
    showAnswer(*checked);
    emit answerChecked(*checked);
}

void QuizWindow::showAnswer(const GivenAnswer& given)
{
    const QuestionRow& row = m_quiz->row();
    const QString rightAnswer = toQString(row.answer);
    const QString recitation = toQString(row.recitation);
    const QString givenText = toQString(fullWidthNumber(given.given));
    m_field->hide();
    m_pad->setEnabled(false);
    m_answerShown->setText(html(row.answer));
    m_answerShown->setAccessibleName(rightAnswer);
    if (!given.correct) {
        // The answer given, struck through, beside the right one.
        m_givenShown->setText(QStringLiteral("<s>%1</s>").arg(givenText.toHtmlEscaped()));
        QPalette struck = m_givenShown->palette();
        struck.setColor(QPalette::WindowText, QuizMark::colour(QuizMark::Mark::Wrong));
        m_givenShown->setPalette(struck);
        m_givenShown->setAccessibleName(QStringLiteral("%1ではなく").arg(givenText));
        m_givenShown->show();
    }
    m_answerShown->show();
    m_mark->setMark(given.correct ? QuizMark::Mark::Right : QuizMark::Mark::Wrong);
    m_recitation->setText(recitation);
    m_recitation->setAccessibleName(recitation);
    // The focus moves to "つぎへ", so a screen reader reads it with what it follows.
    m_next->setAccessibleDescription(
        QStringLiteral("%1　%2＝%3　%4")
            .arg(m_mark->accessibleName(), toQString(row.question), m_answerShown->accessibleName(), recitation));
    m_next->show();
    m_next->setFocus(Qt::OtherFocusReason);
    say(row.recitation);
    if (given.correct)
        m_rightAnswerTimer.start();
}

void QuizWindow::nextQuestion()
{
    m_rightAnswerTimer.stop();
    if (!m_quiz || m_quiz->phase() != QuizPhase::Answered)
        return;
    m_quiz->next();
    if (m_quiz->phase() == QuizPhase::Finished)
        showResults();
    else
        showQuestion();
}

void QuizWindow::showResults()
{
    const QuizResults results = m_quiz->results();
    const auto setLine = [](QLabel* label, const QString& text) {
        label->setText(text);
        label->setAccessibleName(text);
    };
    m_keysGuardedUntilMs = m_clock->nowMs() + kResultsKeyGuardMs;
    setLine(m_score, toQString(scoreText(results)));
    setLine(m_totalTime, toQString(totalTimeText(results.totalMs)));
    setLine(m_medianTime, toQString(medianTimeText(results.medianMs)));

    QStringList shown;
    QStringList spoken;
    for (const QuizMiss& miss : results.misses) {
        const QuestionRow& row = m_table[miss.fact.multiplicand][miss.fact.multiplier];
        const QString given = toQString(fullWidthNumber(miss.given));
        shown.append(QStringLiteral("%1＝%2&#x3000;<s>%3</s>").arg(html(row.question), html(row.answer), given));
        spoken.append(
            QStringLiteral("%1＝%2（%3ではなく）").arg(toQString(row.question), toQString(row.answer), given));
    }
    m_missesArea->setVisible(!results.misses.empty());
    if (!results.misses.empty()) {
        m_misses->setText(QStringLiteral("%1<br>%2").arg(toQString(kMissesName), shown.join(QStringLiteral("<br>"))));
        m_misses->setAccessibleName(toQString(kMissesName) + QStringLiteral("：") + spoken.join(QStringLiteral("、")));
    }
    m_retryMisses->setVisible(!results.misses.empty());
    showPage(Page::Results);
    (results.misses.empty() ? m_again : m_retryMisses)->setFocus(Qt::OtherFocusReason);
}

void QuizWindow::say(const std::u16string& text)
{
    if (!m_speaker)
        return;
    if (Speaker* speaker = m_speaker())
        speaker->say(text, 0.0);
}

bool QuizWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_question && event->type() == QEvent::Paint && m_awaitingPaint) {
        m_awaitingPaint = false;
        m_quiz->questionShown();
        // The voice starts once the question is drawn, so that it never holds up the
        // screen.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_quiz && m_quiz->phase() == QuizPhase::Asking)
                    say(m_quiz->row().cue);
            },
            Qt::QueuedConnection);
        emit questionShown();
        return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->isAutoRepeat())
        return true;
    // The answer field would take B and "." as text, which it drops; in full screen
    // they are the clicker's black screen.
    if (watched == m_field && m_fullScreen &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_B || key == Qt::Key_Period) {
            if (event->type() == QEvent::KeyPress)
                setBlank(!isBlank());
            return true;
        }
    }
    // A key still held from the last answer, or pressed twice, lands on the results'
    // buttons: it waits until the results have been seen.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && keysGuarded())
        return true;
    return QWidget::eventFilter(watched, event);
}

bool QuizWindow::keysGuarded() const
{
    return page() == Page::Results && m_clock->nowMs() < m_keysGuardedUntilMs;
}

bool QuizWindow::askWhetherToLeave(QWidget* over)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("テスト"), QStringLiteral("テストを　やめますか？"),
                    QMessageBox::NoButton, over);
    QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    // A child who pressed Esc by mistake goes on with Enter.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    no->setFocus();
    box.exec();
    return box.clickedButton() == yes;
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
    // Hidden under the black, the field loses the focus; it comes back with the page.
    if (!on && page() == Page::Question && m_field->isVisible())
        m_field->setFocus(Qt::OtherFocusReason);
    else if (!on && m_next->isVisible())
        m_next->setFocus(Qt::OtherFocusReason);
}

void QuizWindow::setFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    for (QAction* key : m_fullScreenKeys)
        key->setEnabled(on);
    m_pointerHider->setActive(on);
    if (!on)
        setBlank(false);
    // The question, the answer and the mark fill the screen; the pad stays behind.
    m_pad->setVisible(!on);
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
    applyTypeScale();
}

// The type follows the window's size, so that a larger window, or the whole screen,
// shows a larger question.
void QuizWindow::applyTypeScale()
{
    const double scale = std::max(
        kSmallestScale, std::min(double(width()) / kDesignSize.width(), double(height()) / kDesignSize.height()));
    if (std::abs(scale - m_scale) < 0.01 && !m_typeSizes.empty() && m_typeSizes.front().first->font().pixelSize() > 0 &&
        m_field->minimumWidth() > 0)
        return;
    m_scale = scale;
    const auto px = [scale](int design) { return std::max(1, static_cast<int>(std::lround(design * scale))); };
    for (const auto& [widget, design] : m_typeSizes) {
        QFont font = widget->font();
        font.setPixelSize(px(design));
        widget->setFont(font);
    }
    m_mark->setFixedSize(px(80), px(80));
    m_pad->setKeyPixelSize(px(28));
    for (QPushButton* button : {m_start, m_next})
        button->setMinimumWidth(px(160));
    // Room for two digits and the frame, not more: the field is the width of its answer.
    m_field->setFixedWidth(m_field->fontMetrics().horizontalAdvance(QStringLiteral("８８")) + px(24));
}

void QuizWindow::closeEvent(QCloseEvent* event)
{
    // Answers given and more to come: a stray Esc or click must not end the test.
    const bool testUnderWay = page() == Page::Question && m_quiz && !m_quiz->answers().empty();
    if (testUnderWay && m_confirmLeave && !m_confirmLeave()) {
        event->ignore();
        return;
    }
    m_rightAnswerTimer.stop();
    m_awaitingPaint = false;
    if (m_speaker) {
        if (Speaker* speaker = m_speaker())
            speaker->stop();
    }
    event->accept();
    emit closed();
}

} // namespace tamireso
