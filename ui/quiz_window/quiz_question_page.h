#pragma once

#include "drill/recitation_table.h"
#include "quiz/answer.h"
#include "ui/quiz_window/key_guard.h"
#include "ui/quiz_window/quiz_page.h"
#include "ui/quiz_window/type_sizes.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tamireso {

class FittedLabel;
class QuizAnswerField;
class QuizMark;
class QuizPad;

// The test window's question page: the progress, the question beside "＝" and the
// answer field, and the pad. An answer handed in shows the mark, the right answer
// (with the one given struck through beside it when wrong) and the recitation, and
// "つぎへ". After a right answer the page asks for the next question by itself; after
// a wrong one "つぎへ" takes no key for a moment, so that an Enter pressed twice cannot
// skip the right answer the child has not yet seen.
//
// While a question is open nothing on the page holds its answer or its recitation,
// in any text a screen reader reads: they are written only by showAnswer.
class QuizQuestionPage : public QWidget, public QuizPage {
    Q_OBJECT

public:
    // A right answer stays this long before the next question comes by itself.
    static constexpr int kRightAnswerMs = 800;

    explicit QuizQuestionPage(QWidget* parent = nullptr);

    void setClock(const Clock& clock) override { m_keyGuard.setClock(clock); }

    // A new question, "３／９" and "２×３": nothing of the last answer stays.
    void showQuestion(const QString& progress, const QString& question);
    // The answer just checked, with the question's row it answers.
    void showAnswer(const QuestionRow& row, const GivenAnswer& given);
    // A fact met for the first time, to remember before it is asked: the question with
    // its answer and recitation, no mark, and "つぎへ".
    void showFact(const QuestionRow& row);
    // Whether an answer is shown and "つぎへ" waits.
    bool awaitsNext() const;
    // The window closes: no next question comes by itself, no paint is waited for.
    void stop();
    // The focus goes where the child goes on: the field, or "つぎへ".
    void takeFocus();
    // In full screen the question and the answer fill it and the pad stays behind;
    // B and "." typed into the field are the clicker's black screen.
    void setFullScreen(bool on) override;
    void applyTypeScale(double scale) override;

    FittedLabel* progressLabel() const { return m_progress; }
    FittedLabel* questionLabel() const { return m_question; }
    QuizAnswerField* answerField() const { return m_field; }
    FittedLabel* answerShown() const { return m_answerShown; }
    FittedLabel* givenShown() const { return m_givenShown; }
    QuizMark* mark() const { return m_mark; }
    FittedLabel* recitationLabel() const { return m_recitation; }
    QPushButton* nextButton() const { return m_next; }
    QuizPad* pad() const { return m_pad; }
    const QTimer& rightAnswerTimer() const { return m_rightAnswerTimer; }

signals:
    void answerGiven(int given);
    void nextRequested();
    // The question shown last has been drawn for the first time: its time runs from
    // here.
    void questionDrawn();
    // B or "." in full screen.
    void blankKeyPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FittedLabel* m_progress = nullptr;
    FittedLabel* m_question = nullptr;
    FittedLabel* m_equals = nullptr;
    QuizAnswerField* m_field = nullptr;
    FittedLabel* m_answerShown = nullptr;
    FittedLabel* m_givenShown = nullptr;
    QuizMark* m_mark = nullptr;
    FittedLabel* m_recitation = nullptr;
    QPushButton* m_next = nullptr;
    QuizPad* m_pad = nullptr;
    QTimer m_rightAnswerTimer;
    KeyGuard m_keyGuard;
    bool m_awaitingPaint = false;
    bool m_fullScreen = false;
    TypeSizes m_type;
};

} // namespace tamireso
