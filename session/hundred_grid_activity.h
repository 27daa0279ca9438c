#pragma once

// "ひゃくます" as the session runs it: deals a fresh grid, owns its GridRun and hands it
// the board's keys. When the last cell is left the grid is done: each filled cell goes
// to the record as an answer with the cell's time. A grid left before its end (Esc,
// もどる) is not recorded: its time would say nothing. Its page shows the run and
// repaints the cells each key changed.

#include "drill/clock.h"
#include "drill/question_list.h"
#include "grid/hundred_grid.h"
#include "quiz/answer.h"
#include "session/activity.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tamireso {

class HundredGridActivity : public QObject, public RunningActivity {
    Q_OBJECT

public:
    explicit HundredGridActivity(QObject* parent = nullptr);
    ~HundredGridActivity() override;

    AnswerActivity recordedAs() const override { return AnswerActivity::HundredGrid; }
    // The grid's rows and columns come in a random order.
    AnswerOrder order() const override { return AnswerOrder::Random; }

    // A fresh grid, empty, its time not yet running.
    void start();
    // The grid is left unfinished: it goes, unrecorded.
    void abandon();
    // Whether a grid is on the page and not yet finished.
    bool running() const;
    const GridRun* run() const { return m_run.get(); }

    // A key of the board's: `press` moves or fills the run.
    void key(const std::function<void(GridRun&)>& press);

signals:
    // A fresh run(), or none after abandon(): the page shows it.
    void runChanged(const tamireso::GridRun* run);
    void started();
    // A key has changed the cell it was pressed in, `was`, and the one it went to.
    void cellChanged(tamireso::GridCell was);
    // The grid is done and its answers handed to the record.
    void finished();

private:
    std::unique_ptr<GridRun> m_run;
};

} // namespace tamireso
