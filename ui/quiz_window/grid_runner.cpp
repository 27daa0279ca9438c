#include "ui/quiz_window/grid_runner.h"

#include "ui/common/error_report.h"
#include "ui/quiz_window/grid_board.h"
#include "ui/quiz_window/grid_page.h"

namespace tamireso {

GridRunner::GridRunner(GridPage& page, QWidget* window) : QObject(window), m_page(page)
{
    GridBoard* board = m_page.board();
    const auto handle = [this, board, window](auto signal, const std::function<void(GridRun&)>& press) {
        connect(board, signal, this, reportingErrors(window, [this, press] { key(press); }));
    };
    handle(&GridBoard::nextPressed, [](GridRun& run) { run.next(); });
    handle(&GridBoard::previousPressed, [](GridRun& run) { run.previous(); });
    handle(&GridBoard::upPressed, [](GridRun& run) { run.up(); });
    handle(&GridBoard::downPressed, [](GridRun& run) { run.down(); });
    handle(&GridBoard::erasePressed, [](GridRun& run) { run.backspace(); });
    connect(board, &GridBoard::digitTyped, this,
            reportingErrors(window, [this](int digit) { key([digit](GridRun& run) { run.typeDigit(digit); }); }));
}

GridRunner::~GridRunner() = default;

void GridRunner::start()
{
    auto run = std::make_unique<GridRun>(HundredGrid::deal(*m_random), *m_clock);
    m_page.showRun(run.get());
    m_run = std::move(run);
    emit started();
}

void GridRunner::abandon()
{
    m_page.showRun(nullptr);
    m_run.reset();
}

bool GridRunner::running() const
{
    return m_run && !m_run->finished();
}

void GridRunner::key(const std::function<void(GridRun&)>& press)
{
    if (!running())
        return;
    const GridCell was = m_run->current();
    press(*m_run);
    m_page.board()->refresh(was);
    if (!m_run->finished())
        return;
    if (m_recorder) {
        for (const GivenAnswer& answer : m_run->answers())
            m_recorder->answerGiven(answer);
    }
    m_page.showFinished(*m_run);
    emit finished();
}

} // namespace tamireso
