#pragma once

// The test window's activities, one of each, and which of them runs: what the session
// stamps the answers with. What every activity is handed alike (RunningActivity) goes
// to all of them by one loop, so that an activity added here is handed the clock, the
// random source and the record by being listed.

#include "drill/recitation_table.h"
#include "drill/table_choices.h"
#include "quiz/quiz_set.h"
#include "drill/wall_clock.h"
#include "session/hundred_grid_activity.h"
#include "session/session.h"
#include "session/test_activity.h"
#include "session/timed_check_activity.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tamireso {

class Activities : public QObject {
    Q_OBJECT

public:
    // The table must outlive the activities; the check deals from `checkChoices`, the
    // drill's chosen tables.
    Activities(const QuizSet& set, const RecitationTable& table, const std::optional<TableChoices>& checkChoices,
               QObject* parent = nullptr);

    TestActivity& test() const { return *m_test; }
    TimedCheckActivity& check() const { return *m_check; }
    HundredGridActivity& grid() const { return *m_grid; }

    void setClock(const Clock& clock);
    void setRandomSource(RandomSource& random);
    void setAnswerRecorder(AnswerRecorder* recorder);
    // From now on each answer goes through one Session, begun at each run for the
    // learner `learner` names then, which stamps it and hands it to `record`.
    // Called once; `clock` must outlive the activities.
    void recordThrough(const WallClock& clock, std::function<void(const AnswerRow&)> record,
                       std::function<QString()> learner);

    // What runs, or ran last: the test until another begins.
    const RunningActivity& running() const { return *m_running; }

    // Whether "じかんチェック" can be dealt: a table is chosen.
    bool canCheck() const { return TimedCheckActivity::canCheck(m_checkChoices); }
    // "じかんチェック" over the chosen tables, unless one runs already.
    void startCheck();

private:
    std::optional<TableChoices> m_checkChoices;
    TestActivity* m_test;
    TimedCheckActivity* m_check;
    HundredGridActivity* m_grid;
    std::vector<RunningActivity*> m_all;
    const RunningActivity* m_running;
    std::unique_ptr<Session> m_session;
    std::function<QString()> m_learner;
};

} // namespace tamireso
