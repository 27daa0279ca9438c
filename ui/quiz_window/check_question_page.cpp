#include "ui/quiz_window/check_question_page.h"

#include "ui/quiz_window/answer_field.h"
#include "ui/quiz_window/check_bar.h"
#include "ui/quiz_window/held_keys.h"
#include "ui/quiz_window/pad.h"
#include "ui/quiz_window/page_parts.h"

#include <QBoxLayout>
#include <QEvent>

namespace tamireso {

CheckQuestionPage::CheckQuestionPage(QWidget* parent) : QWidget(parent)
{
    const QuestionLine line = questionLine(m_type, QStringLiteral("Check"));
    m_progress = line.progress;
    m_question = line.question;
    m_equals = line.equals;
    m_field = line.field;
    m_bar = m_type.add(new CheckBar, 18);
    m_pad = new QuizPad;
    m_pad->setObjectName(QStringLiteral("CheckPad"));

    auto* askRow = new QHBoxLayout;
    askRow->addStretch(1);
    askRow->addWidget(m_question);
    askRow->addWidget(m_equals);
    askRow->addWidget(m_field);
    askRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    layout->addStretch(1);
    layout->addLayout(askRow);
    layout->addWidget(m_bar);
    layout->addStretch(1);
    layout->addWidget(m_pad, 3);

    // The field takes its digits as it does in the test; what stands in it is the
    // answer when the time runs out.
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        const QString digits = m_field->digits();
        emit entryChanged(digits.isEmpty() ? std::nullopt : std::optional<int>(digits.toInt()));
    });
    connect(m_field, &QuizAnswerField::submitted, this, [this] { emit submitted(); });
    connect(m_pad, &QuizPad::digitPressed, m_field, &QuizAnswerField::appendDigit);
    connect(m_pad, &QuizPad::erasePressed, m_field, &QuizAnswerField::deleteDigit);
    connect(m_pad, &QuizPad::answerPressed, m_field, &QuizAnswerField::submit);
    m_question->installEventFilter(this);
    ignoreHeldKeys(*m_field);
}

void CheckQuestionPage::showQuestion(const QString& progress, const QString& question)
{
    m_progress->setText(progress);
    m_progress->setAccessibleName(progress);
    m_question->setText(question);
    m_question->setAccessibleName(question);
    m_field->clearDigits();
    m_field->setAccessibleDescription(question + QStringLiteral("＝"));
    // Shown rather than left in place, so that the rest's empty screen takes no
    // different room from a question's.
    for (QWidget* part : {static_cast<QWidget*>(m_question), static_cast<QWidget*>(m_equals),
                          static_cast<QWidget*>(m_field), static_cast<QWidget*>(m_bar)})
        part->setVisible(true);
    m_bar->setFraction(1.0);
    m_pad->setEnabled(true);
    m_field->setFocus(Qt::OtherFocusReason);
    m_awaitingPaint = true;
    m_question->update();
}

void CheckQuestionPage::showRest()
{
    m_awaitingPaint = false;
    m_field->clearDigits();
    m_question->clear();
    m_question->setAccessibleName(QString());
    m_field->setAccessibleDescription(QString());
    m_bar->setFraction(0);
    // Kept in the layout but not drawn, so that nothing moves when the next question
    // comes.
    for (QWidget* part : {static_cast<QWidget*>(m_question), static_cast<QWidget*>(m_equals),
                          static_cast<QWidget*>(m_field), static_cast<QWidget*>(m_bar)}) {
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
        part->setVisible(false);
    }
    m_pad->setEnabled(false);
    // The focus stays on the page, where a key typed in the rest lands on nothing.
    setFocus(Qt::OtherFocusReason);
}

void CheckQuestionPage::setTimeLeft(double fraction)
{
    m_bar->setFraction(fraction);
}

void CheckQuestionPage::stop()
{
    m_awaitingPaint = false;
}

void CheckQuestionPage::takeFocus()
{
    if (m_field->isVisible())
        m_field->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void CheckQuestionPage::setFullScreen(bool on)
{
    m_fullScreen = on;
    m_pad->setVisible(!on);
}

void CheckQuestionPage::applyTypeScale(double scale)
{
    m_type.apply(scale);
    m_pad->setKeyPixelSize(TypeSizes::scaled(28, scale));
    m_bar->setFixedHeight(TypeSizes::scaled(18, scale));
    fitAnswerField(*m_field, scale);
}

bool CheckQuestionPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_question && event->type() == QEvent::Paint && m_awaitingPaint) {
        m_awaitingPaint = false;
        emit questionDrawn();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tamireso
