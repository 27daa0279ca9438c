#pragma once

#include "drill/clock.h"
#include "drill/question_list.h"
#include "progress/progress.h"
#include "quiz/answer.h"
#include "quiz/quiz_set.h"

#include <memory>

namespace tamireso {

// One of the things a learner does in the test window, as the session runs it and
// the record keeps it: what its answers are given in, and in which order its
// questions came.
class Activity {
public:
    virtual ~Activity() = default;
    virtual AnswerActivity recordedAs() const = 0;
    virtual AnswerOrder order() const = 0;
};

// An activity that runs a core of its own (test_activity.h, timed_check_activity.h,
// hundred_grid_activity.h): what it is handed alike, so that the window hands it to
// every activity in one loop. Each must outlive the activity.
class RunningActivity : public Activity {
public:
    void setClock(const Clock& clock) { m_clock = &clock; }
    // Where its shuffles come from.
    void setRandomSource(RandomSource& random) { m_random = &random; }
    // Who hears of each answer as it is given: the Session, or none.
    void setAnswerRecorder(AnswerRecorder* recorder) { m_recorder = recorder; }

protected:
    const Clock& clock() const { return *m_clock; }
    RandomSource& random() const { return *m_random; }
    AnswerRecorder* recorder() const { return m_recorder; }

private:
    const Clock* m_clock = &steadyClock();
    ClockSeededRandom m_clockRandom;
    RandomSource* m_random = &m_clockRandom;
    AnswerRecorder* m_recorder = nullptr;
};

// How a test's questions came, as the record keeps it with each answer.
AnswerOrder answerOrderOf(QuestionOrder order);

// テスト (and its misses again, and にがてなもんだい): the set's own order.
std::unique_ptr<Activity> testActivity(QuestionOrder order);
// きょうのれんしゅう: the course decides what comes next.
std::unique_ptr<Activity> practiceActivity();
// じかんチェック: its questions dealt at random.
std::unique_ptr<Activity> timedCheckActivity();
// ひゃくます: the grid's rows and columns come in a random order.
std::unique_ptr<Activity> hundredGridActivity();

} // namespace tamireso
