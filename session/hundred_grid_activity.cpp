#include "session/hundred_grid_activity.h"

namespace tamireso {

HundredGridActivity::HundredGridActivity(QObject* parent) : QObject(parent)
{}

HundredGridActivity::~HundredGridActivity() = default;

void HundredGridActivity::start()
{
    auto run = std::make_unique<GridRun>(HundredGrid::deal(random()), clock());
    emit runChanged(run.get());
    m_run = std::move(run);
    emit started();
}

void HundredGridActivity::abandon()
{
    emit runChanged(nullptr);
    m_run.reset();
}

bool HundredGridActivity::running() const
{
    return m_run && !m_run->finished();
}

void HundredGridActivity::key(const std::function<void(GridRun&)>& press)
{
    if (!running())
        return;
    const GridCell was = m_run->current();
    press(*m_run);
    emit cellChanged(was);
    if (!m_run->finished())
        return;
    if (AnswerRecorder* to = recorder()) {
        for (const GivenAnswer& answer : m_run->answers())
            to->answerGiven(answer);
    }
    emit finished();
}

} // namespace tamireso
