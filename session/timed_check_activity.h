#pragma once

// "じかんチェック" as the session runs it: deals it from the drill's chosen tables, owns
// the TimedCheck, and steps it. A frame timer hands the core the time
// (TimedCheck::update); each question that ends, by Enter or by its time, goes to the
// record at once, the unanswered as a wrong answer with no value. Esc (stop) ends it
// where it stands: what was answered stays recorded as given, the rest is not asked,
// and the results say nothing of it counts as passed. Its pages show what its signals
// say and hand it the child's keys.

#include "drill/clock.h"
#include "drill/recitation_table.h"
#include "drill/table_choices.h"
#include "quiz/answer.h"
#include "quiz/quiz.h"
#include "quiz/timed_check.h"
#include "session/activity.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>

namespace tamireso {

class TimedCheckActivity : public QObject, public RunningActivity {
    Q_OBJECT

public:
    // About a frame at 30 per second: the bar moves smoothly, the core is asked often
    // enough that a question's end shows within a frame of its time.
    static constexpr int kFrameMs = 33;

    // The table must outlive the activity.
    explicit TimedCheckActivity(const RecitationTable& table, QObject* parent = nullptr);
    ~TimedCheckActivity() override;

    AnswerActivity recordedAs() const override { return AnswerActivity::TimedCheck; }
    // Its questions are dealt at random.
    AnswerOrder order() const override { return AnswerOrder::Random; }

    // Whether a check can be dealt from `choices`: a table is chosen.
    static bool canCheck(const std::optional<TableChoices>& choices);
    // A new check from `choices`, at its first question.
    void start(const TableChoices& choices);
    // Esc: the check ends where it stands and its results show.
    void stop();
    // Whether a check is under way: a question or a rest on screen.
    bool running() const;
    // The frame timer's work: the time handed to the check, and the screen told to
    // match it. The tests call it after moving their clock.
    void advance();

    // The child's keys, from the question page.
    void setEntry(std::optional<int> value);
    void submit();
    // The question shown last has been drawn: its time runs from here.
    void questionDrawn();

    const TimedCheck* check() const { return m_check.get(); }
    const QTimer& frameTimer() const { return m_frames; }

signals:
    // The first question is on its way: the window shows the question page.
    void started();
    // A new question for the screen, "３／２５" and "２×３".
    void questionReady(const std::u16string& progress, const std::u16string& question);
    // What is left of the question on screen's time, 0 to 1, at each frame.
    void timeLeftChanged(double fraction);
    // The rest between questions.
    void restReady();
    // The check has ended; its results are check()->results().
    void finished();

private:
    void show();
    void recordEnded();

    const RecitationTable& m_table;
    std::unique_ptr<TimedCheck> m_check;
    QTimer m_frames;
    std::size_t m_recorded = 0; // the check's items handed to the recorder so far
    int m_shownNumber = 0;      // the question on screen; 0 while resting
};

} // namespace tamireso
