#include "session/timed_check_activity.h"

namespace tamireso {

TimedCheckActivity::TimedCheckActivity(const RecitationTable& table, QObject* parent) : QObject(parent), m_table(table)
{
    m_frames.setInterval(kFrameMs);
    m_frames.setTimerType(Qt::PreciseTimer);
}

TimedCheckActivity::~TimedCheckActivity() = default;

bool TimedCheckActivity::canCheck(const std::optional<TableChoices>& choices)
{
    ClockSeededRandom random;
    return choices && !dealCheck(*choices, random).empty();
}

void TimedCheckActivity::start(const TableChoices& choices)
{
    auto check = std::make_unique<TimedCheck>(dealCheck(choices, random()), clock());
    m_check = std::move(check);
    m_recorded = 0;
    m_shownNumber = 0;
    emit started();
    show();
    if (running())
        m_frames.start();
}

bool TimedCheckActivity::running() const
{
    return m_check && m_check->phase() != CheckPhase::Finished;
}

void TimedCheckActivity::stop()
{
    if (!running())
        return;
    // What fell due before the key counts: a question whose time was up is unanswered,
    // not stopped.
    m_check->update();
    recordEnded();
    m_check->stop();
    show();
}

void TimedCheckActivity::setEntry(std::optional<int> value)
{
    if (m_check)
        m_check->setEntry(value);
}

void TimedCheckActivity::questionDrawn()
{
    if (m_check)
        m_check->questionShown();
}

void TimedCheckActivity::submit()
{
    if (!running())
        return;
    m_check->submit();
    recordEnded();
    show();
}

void TimedCheckActivity::advance()
{
    if (!running())
        return;
    m_check->update();
    recordEnded();
    show();
}

// Each question goes to the record as it ends, as a test's answer does at its press.
void TimedCheckActivity::recordEnded()
{
    const std::vector<CheckItem>& items = m_check->items();
    for (; m_recorded < items.size(); ++m_recorded) {
        const CheckItem& item = items[m_recorded];
        if (item.outcome == CheckOutcome::NotAsked)
            break;
        if (AnswerRecorder* to = recorder())
            to->answerGiven({item.fact, item.given, item.outcome == CheckOutcome::Right, item.milliseconds});
    }
}

void TimedCheckActivity::show()
{
    switch (m_check->phase()) {
    case CheckPhase::Showing:
        if (m_shownNumber != m_check->questionNumber()) {
            m_shownNumber = m_check->questionNumber();
            const Fact& fact = m_check->fact();
            emit questionReady(progressText(m_shownNumber, m_check->questionCount()),
                               m_table[fact.multiplicand][fact.multiplier].question);
        }
        emit timeLeftChanged(static_cast<double>(m_check->remainingMs()) / kCheckShowMs);
        break;
    case CheckPhase::Resting:
        if (m_shownNumber != 0) {
            m_shownNumber = 0;
            emit restReady();
        }
        break;
    case CheckPhase::Finished:
        m_frames.stop();
        emit finished();
        break;
    }
}

} // namespace tamireso
