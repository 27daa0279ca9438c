#pragma once

#include "ui/quiz_window/quiz_page.h"
#include "ui/quiz_window/type_sizes.h"

#include <QWidget>

#include <optional>

namespace tamireso {

class CheckBar;
class FittedLabel;
class QuizAnswerField;
class QuizPad;

// The timed check's question page: the progress, the question beside "＝" and the
// answer field, the bar of the time left, and the pad. It never says right or wrong:
// Enter hands the answer in and the rest follows, with nothing on screen but the
// progress.
class CheckQuestionPage : public QWidget, public QuizPage {
    Q_OBJECT

public:
    explicit CheckQuestionPage(QWidget* parent = nullptr);

    // A new question, "３／２５" and "２×３", with the bar full and the field empty.
    void showQuestion(const QString& progress, const QString& question);
    // The rest between questions: the question, the field and the bar go.
    void showRest();
    // What is left of the question's time, 0 to 1.
    void setTimeLeft(double fraction);
    // The check has ended: no paint is waited for.
    void stop();
    void takeFocus();
    // In full screen the question fills it and the pad stays behind.
    void setFullScreen(bool on) override;
    void applyTypeScale(double scale) override;

    FittedLabel* progressLabel() const { return m_progress; }
    FittedLabel* questionLabel() const { return m_question; }
    QuizAnswerField* answerField() const { return m_field; }
    CheckBar* bar() const { return m_bar; }
    QuizPad* pad() const { return m_pad; }

signals:
    // What stands in the field now, after each digit or erasure.
    void entryChanged(std::optional<int> value);
    void submitted();
    // The question shown last has been drawn for the first time: its 6 s run from here.
    void questionDrawn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FittedLabel* m_progress = nullptr;
    FittedLabel* m_question = nullptr;
    FittedLabel* m_equals = nullptr;
    QuizAnswerField* m_field = nullptr;
    CheckBar* m_bar = nullptr;
    QuizPad* m_pad = nullptr;
    bool m_awaitingPaint = false;
    bool m_fullScreen = false;
    TypeSizes m_type;
};

} // namespace tamireso
