#pragma once

// Runs a "じかんチェック" in the test window: deals it from the drill's chosen tables,
// owns the TimedCheck, and drives its two pages. A frame timer moves the bar and hands
// the core the time (TimedCheck::update); each question that ends, by Enter or by its
// time, goes to the record at once, the unanswered as a wrong answer with no value.
// Esc (stop) ends it where it stands: what was answered stays recorded as given, the
// rest is not asked, and the results say nothing of it counts as passed.

#include "drill/clock.h"
#include "drill/recitation_table.h"
#include "drill/table_choices.h"
#include "quiz/answer.h"
#include "quiz/quiz.h"
#include "quiz/timed_check.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class QWidget;

namespace tamireso {

class CheckQuestionPage;
class CheckResultsPage;

class CheckRunner : public QObject {
    Q_OBJECT

public:
    // About a frame at 30 per second: the bar moves smoothly, the core is asked often
    // enough that a question's end shows within a frame of its time.
    static constexpr int kFrameMs = 33;

    // The table and the pages must outlive the runner; `window` reports its faults.
    CheckRunner(const RecitationTable& table, CheckQuestionPage& questions, CheckResultsPage& results, QWidget* window);
    ~CheckRunner() override;

    void setClock(const Clock& clock) { m_clock = &clock; }
    void setRandomSource(RandomSource& random) { m_random = &random; }
    void setAnswerRecorder(AnswerRecorder* recorder) { m_recorder = recorder; }

    // Whether a check can be dealt from `choices`: a table is chosen.
    static bool canCheck(const std::optional<TableChoices>& choices);
    // A new check from `choices`, at its first question.
    void start(const TableChoices& choices);
    // Esc: the check ends where it stands and its results show.
    void stop();
    // Whether a check is under way: a question or a rest on screen.
    bool running() const;
    // The frame timer's work: the time handed to the check, and the screen made to
    // match it. The tests call it after moving their clock.
    void advance();

    const TimedCheck* check() const { return m_check.get(); }
    const QTimer& frameTimer() const { return m_frames; }

signals:
    // The first question is on its way: the window shows the question page.
    void started();
    // The results are on their page: the window shows it.
    void finished();

private:
    void submit();
    void show();
    void recordEnded();

    const RecitationTable& m_table;
    CheckQuestionPage& m_questions;
    CheckResultsPage& m_results;
    const Clock* m_clock = &steadyClock();
    ClockSeededRandom m_clockRandom;
    RandomSource* m_random = &m_clockRandom;
    AnswerRecorder* m_recorder = nullptr;
    std::unique_ptr<TimedCheck> m_check;
    QTimer m_frames;
    std::size_t m_recorded = 0; // the check's items handed to the recorder so far
    int m_shownNumber = 0;      // the question on screen; 0 while resting
};

} // namespace tamireso
