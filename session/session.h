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
// To add an activity: one class in session/ implementing Activity (activity.h), and
// one page in ui/quiz_window that shows it.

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
