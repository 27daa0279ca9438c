#include "ui/quiz_window/record_panel.h"

#include "quiz/quiz.h"
#include "progress/progress.h"
#include "record/recorder.h"
#include "practice/session_plan.h"
#include "record/learner_clock.h"
#include "ui/quiz_window/page_parts.h"
#include "ui/quiz_window/quiz_window.h"
#include "ui/quiz_window/practice_panel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace tamireso {

namespace {

const QString kNoName = QStringLiteral("なし");
// The kana a name field shows whole.
constexpr int kNameRoom = 10;
constexpr std::u16string_view kWeakFactsName = u"にがてなもんだい";

} // namespace

RecordPanel::RecordPanel(QuizWindow& quiz, Recorder& recorder) : QObject(&quiz), m_quiz(quiz), m_recorder(recorder)
{
    QWidget* extras = quiz.startPageExtras();
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("なまえ"), extras);
    m_names = new QComboBox(extras);
    m_names->setEditable(true);
    // A name is never finished for the child: はな typed while はなちゃん exists would be
    // the sister's record. The names used before are in the list.
    m_names->setCompleter(nullptr);
    m_names->setInsertPolicy(QComboBox::NoInsert);
    m_names->setAccessibleName(QStringLiteral("なまえ"));
    // "なし" is a hint, not text: typing replaces it rather than adding to it.
    m_names->lineEdit()->setPlaceholderText(kNoName);
    // Room for a name of ten kana ("やまだ　はなこさん" and more); a longer one scrolls in
    // the field rather than widening the page.
    m_names->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QStyleOptionComboBox option;
    option.initFrom(m_names);
    option.editable = true;
    const QFontMetrics metrics = m_names->fontMetrics();
    m_names->setMinimumWidth(
        m_names->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option,
                               QSize(metrics.horizontalAdvance(QString(kNameRoom, u'あ')), metrics.height()), m_names)
            .width());
    m_names->addItem(kNoName);
    m_names->clearEditText();
    label->setBuddy(m_names);
    row->addStretch();
    row->addWidget(label);
    row->addWidget(m_names);
    row->addStretch();

    auto* buttons = new QHBoxLayout;
    m_openRecord = new QPushButton(QStringLiteral("きろく"), extras);
    m_weakFacts = new QPushButton(QStringLiteral("にがてなもんだい"), extras);
    for (QPushButton* button : {m_openRecord, m_weakFacts})
        button->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_openRecord);
    buttons->addWidget(m_weakFacts);
    buttons->addStretch();

    m_note = new QLabel(extras);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_practice = new PracticePanel(quiz, recorder, *buttons, *m_note, [this] { return learner(); });

    // やすみの　まえ and its days have a row of their own: きょうのれんしゅう grows once a
    // learner is chosen, and one row would cut its caption at the window's width.
    auto* holidayRow = new QHBoxLayout;
    holidayRow->addStretch();
    for (QWidget* control :
         {static_cast<QWidget*>(m_practice->holidayButton()), static_cast<QWidget*>(m_practice->holidayDaysBox())}) {
        buttons->removeWidget(control);
        holidayRow->addWidget(control);
    }
    holidayRow->addStretch();

    m_nameRow = new QHBoxLayout;
    auto* layout = qobject_cast<QBoxLayout*>(extras->layout());
    layout->addLayout(row);
    layout->addLayout(m_nameRow);
    layout->addLayout(buttons);
    layout->addLayout(holidayRow);
    layout->addWidget(m_note);
    for (QObject* control : {static_cast<QObject*>(m_names), static_cast<QObject*>(m_names->lineEdit()),
                             static_cast<QObject*>(m_openRecord), static_cast<QObject*>(m_weakFacts)})
        control->installEventFilter(this);

    // "なし" chosen from the list is no name: the field shows the hint again.
    connect(m_names, &QComboBox::textActivated, this, [this](const QString& text) {
        if (text == kNoName)
            m_names->clearEditText();
    });
    connect(m_names, &QComboBox::currentTextChanged, this, [this] {
        m_note->clear();
        m_practice->withdrawOffer();
        m_practice->setLearnerChosen(!learner().isEmpty());
        m_recorder.readAhead(learner());
    });
    // Practice asked for without a name: the names are where to go.
    connect(m_practice, &PracticePanel::learnerWanted, this, [this] {
        QWidget* where = m_nameButtons.isEmpty() ? static_cast<QWidget*>(m_names) : m_nameButtons.first();
        where->setFocus(Qt::OtherFocusReason);
    });
    connect(m_openRecord, &QPushButton::clicked, this, &RecordPanel::openRecord);
    connect(m_weakFacts, &QPushButton::clicked, this, [this] {
        m_waitingForWeakFacts = true;
        m_weakFactsAskedFor = learner();
        m_recorder.readPractice(m_weakFactsAskedFor);
    });
    connect(&recorder, &Recorder::practiceRead, this,
            [this](const QString& whose, const std::shared_ptr<const LearnerDays>& days, const QString& /*problem*/) {
                if (m_waitingForWeakFacts && whose == m_weakFactsAskedFor) {
                    m_waitingForWeakFacts = false;
                    startWeakFacts(*days);
                }
            });
    connect(&recorder, &Recorder::learnersRead, this, &RecordPanel::showNames);
    // Off the start page the list's rows are hidden with it: Qt tells a list's row as on
    // screen by the list's size alone, so a screen reader walking the window during a
    // question would meet "なし".
    connect(&quiz, &QuizWindow::pageChanged, this, &RecordPanel::hideNameRowsOffTheStartPage);
    // A learner renamed in the きろく view answers under the new name from now on.
    connect(&recorder, &Recorder::learnerRenamed, this,
            [this](const QString& from, const QString& to, RenameOutcome outcome, const QString& problem) {
                const bool changed = outcome == RenameOutcome::Renamed || outcome == RenameOutcome::Joined;
                if (problem.isEmpty() && changed && learner() == from)
                    m_names->setEditText(to);
            });
    recorder.readLearners();
}

QString RecordPanel::learner() const
{
    const QString text = m_names->currentText().trimmed();
    return text == kNoName ? QString() : text;
}

void RecordPanel::setClassNames(const QStringList& names)
{
    m_classNames = names;
    showNames(m_recordNames);
}

void RecordPanel::showNames(const QStringList& recordNames)
{
    m_recordNames = recordNames;
    QStringList names = recordNames;
    // The record's names first, the latest used on top; then the rest of the class's.
    for (const QString& name : m_classNames) {
        if (!names.contains(name))
            names.append(name);
    }
    // A name typed or chosen before the list came stays: the list comes under it. On
    // a shared computer no name is chosen for the child: the list is one click away.
    const QString current = m_names->currentText();
    m_names->clear();
    for (const QString& name : names)
        m_names->addItem(name.isEmpty() ? kNoName : name);
    if (!names.contains(QString()))
        m_names->addItem(kNoName);
    m_names->setEditText(current == kNoName ? QString() : current);
    showNameButtons(names);
    hideNameRowsOffTheStartPage();
}

void RecordPanel::hideNameRowsOffTheStartPage()
{
    auto* rows = qobject_cast<QListView*>(m_names->view());
    if (rows == nullptr)
        return;
    const bool hidden = m_quiz.page() != QuizWindow::Page::Start;
    for (int row = 0; row < m_names->count(); ++row)
        rows->setRowHidden(row, hidden);
}

void RecordPanel::showNameButtons(const QStringList& names)
{
    // The list may come while a button's own press is handled: the old ones go later.
    while (QLayoutItem* item = m_nameRow->takeAt(0)) {
        if (QWidget* button = item->widget()) {
            button->hide();
            button->deleteLater();
        }
        delete item;
    }
    m_nameButtons.clear();
    QStringList named = names;
    named.removeAll(QString());
    if (named.size() > kMostNameButtons)
        return;
    m_nameRow->addStretch();
    // Made after the page, the buttons would come last on Tab: they follow なまえ.
    QWidget* before = m_names;
    for (const QString& name : named) {
        auto* button = new QPushButton(name, m_quiz.startPageExtras());
        button->setObjectName(QStringLiteral("LearnerButton"));
        button->setAccessibleName(name);
        button->setAccessibleDescription(QStringLiteral("なまえ"));
        button->setAutoDefault(false);
        // Large enough for a child to find her own name and press it.
        button->setFont(halfAsLargeAgain(button->font()));
        connect(button, &QPushButton::clicked, this, [this, name] { chooseLearner(name); });
        m_nameRow->addWidget(button);
        // On a page already shown, at once rather than at the next turn of the loop.
        button->show();
        QWidget::setTabOrder(before, button);
        before = button;
        m_nameButtons.append(button);
    }
    m_nameRow->addStretch();
}

// The learner is chosen: what they came for is the next press.
void RecordPanel::chooseLearner(const QString& name)
{
    m_names->setEditText(name);
    m_practice->practiceButton()->setFocus(Qt::OtherFocusReason);
}

void RecordPanel::openRecord()
{
    if (m_openRecordView)
        m_openRecordView(learner(), &m_quiz);
}

// The weak facts the learner's page lists: the grid's, and today's misses, which stay
// weak until right on another day.
void RecordPanel::startWeakFacts(const LearnerDays& days)
{
    std::vector<Fact> weakest = weakestFacts(days.grid(), &days.now());
    if (weakest.empty()) {
        const QString who = learner().isEmpty() ? kNoName : learner();
        m_note->setText(days.now().answerCount() == 0
                            ? QStringLiteral("%1 は まだ テストを していません").arg(who)
                            : QStringLiteral("%1 に にがてな もんだいは ありません").arg(who));
        return;
    }
    m_quiz.startQuiz(QuizSet::ofFacts(std::move(weakest), std::u16string(kWeakFactsName)));
}

bool RecordPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_quiz.page() == QuizWindow::Page::Start) {
            // The list's popup is open: Enter picks the name, as it should.
            if (watched == m_names && m_names->view()->isVisible())
                return false;
            // A name typed: Enter goes on to the name's practice, never into a test the
            // child did not ask for.
            if (watched == m_names || watched == m_names->lineEdit()) {
                if (!learner().isEmpty())
                    chooseLearner(m_names->currentText());
                return true;
            }
            m_quiz.start();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tamireso
