#pragma once

// Runs "ひゃくます" in the test window: deals a fresh grid, owns its GridRun, hands it
// the board's keys and repaints the cells they changed. When the last cell is left the
// grid is done: each filled cell goes to the record as an answer with the cell's time,
// and the page shows the time and the mistakes. A grid left before its end (Esc, もどる)
// is not recorded: its time would say nothing.

#include "drill/clock.h"
#include "drill/question_list.h"
#include "grid/hundred_grid.h"
#include "quiz/answer.h"

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace tamireso {

class GridPage;

class GridRunner : public QObject {
    Q_OBJECT

public:
    // The page must outlive the runner; `window` reports its faults.
    GridRunner(GridPage& page, QWidget* window);
    ~GridRunner() override;

    void setClock(const Clock& clock) { m_clock = &clock; }
    void setRandomSource(RandomSource& random) { m_random = &random; }
    void setAnswerRecorder(AnswerRecorder* recorder) { m_recorder = recorder; }

    // A fresh grid, empty, its time not yet running.
    void start();
    // The grid is left unfinished: it goes, unrecorded.
    void abandon();
    // Whether a grid is on the page and not yet finished.
    bool running() const;
    const GridRun* run() const { return m_run.get(); }

signals:
    void started();
    // The grid is done and its answers handed to the record.
    void finished();

private:
    void key(const std::function<void(GridRun&)>& press);

    GridPage& m_page;
    const Clock* m_clock = &steadyClock();
    ClockSeededRandom m_clockRandom;
    RandomSource* m_random = &m_clockRandom;
    AnswerRecorder* m_recorder = nullptr;
    std::unique_ptr<GridRun> m_run;
};

} // namespace tamireso
