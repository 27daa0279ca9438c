#pragma once

// The running activity (tamireso_session): which of テスト, きょうのれんしゅう, じかんチェック
// and ひゃくます runs, for which learner, in which order. No widgets: the test window
// shows what runs; the record is handed each answer whole.
//
// A Session is begun for a learner with an Activity. From then on it is the answers'
// recorder: each answer the activity's core gives is stamped here with the learner,
// the order, the activity, the session's start and the time of day, and handed to the
// record as one row (Recorder::append, the record's one door for an answer), so that
// the record holds no state of who is answering.
//
// Each activity owns and steps its core, with no widgets: TestActivity the Quiz,
// TimedCheckActivity the check, HundredGridActivity the grid. Activities
// (activities.h) holds one of each, hands them the clock, the random source and this
// session, knows which runs, and begins the session at each run's start.
//
// To add an activity: one class here deriving from QObject and RunningActivity
// (activity.h) that owns its core, steps it on the calls its page makes, tells what to
// show by signals and hands each answer to recorder(); listed in Activities. And one
// page in ui/quiz_window (a QuizPage, listed in QuizPages) that shows those signals and
// makes those calls, with a follow function beside the others in activity_pages.h.

#include "drill/wall_clock.h"
#include "quiz/answer.h"
#include "record/record_store.h"
#include "session/activity.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace tamireso {

class Session final : public AnswerRecorder {
public:
    // `record` takes each stamped answer and returns at once (Recorder::append);
    // `clock` must outlive the session.
    Session(const WallClock& clock, std::function<void(const AnswerRow&)> record);

    // A new run begins: its answers are `learner`'s (empty for none) and share its
    // start, which tells one run's answers from another's, so two never share it.
    // What `activity` is and its order are taken as they are now: a run keeps them.
    void begin(const QString& learner, const Activity& activity);
    void begin(const QString& learner, const std::unique_ptr<Activity>& activity) { begin(learner, *activity); }
    void answerGiven(const GivenAnswer& answer) override;

    const QString& learner() const { return m_learner; }

private:
    QDateTime now() const;

    const WallClock& m_clock;
    std::function<void(const AnswerRow&)> m_record;
    QString m_learner;
    AnswerActivity m_recordedAs = AnswerActivity::Test;
    AnswerOrder m_order = AnswerOrder::Unknown; // till a run begins
    QDateTime m_startedAt;
};

} // namespace tamireso
