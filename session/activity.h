#pragma once

#include "progress/progress.h"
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
