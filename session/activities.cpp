#include "session/activities.h"

namespace tamireso {

Activities::Activities(const QuizSet& set, const RecitationTable& table,
                       const std::optional<TableChoices>& checkChoices, QObject* parent)
    : QObject(parent), m_checkChoices(checkChoices), m_test(new TestActivity(set, table, this)),
      m_check(new TimedCheckActivity(table, this)),
      m_grid(new HundredGridActivity(this)), m_all{m_test, m_check, m_grid}, m_running(m_test)
{
    // Set at once, before the window hears that a run began, so that the session begins
    // it as what it is.
    connect(m_test, &TestActivity::begun, this, [this] { m_running = m_test; });
    connect(m_check, &TimedCheckActivity::started, this, [this] { m_running = m_check; });
    connect(m_grid, &HundredGridActivity::started, this, [this] { m_running = m_grid; });
}

void Activities::setClock(const Clock& clock)
{
    for (RunningActivity* activity : m_all)
        activity->setClock(clock);
}

void Activities::setRandomSource(RandomSource& random)
{
    for (RunningActivity* activity : m_all)
        activity->setRandomSource(random);
}

void Activities::setAnswerRecorder(AnswerRecorder* recorder)
{
    for (RunningActivity* activity : m_all)
        activity->setAnswerRecorder(recorder);
}

void Activities::recordThrough(const WallClock& clock, std::function<void(const AnswerRow&)> record,
                               std::function<QString()> learner)
{
    m_session = std::make_unique<Session>(clock, std::move(record));
    m_learner = std::move(learner);
    setAnswerRecorder(m_session.get());
    // From the start of a run its answers are the learner's chosen now. もういちど and
    // まちがえたもんだいだけ begin anew with the same name.
    const auto begin = [this] { m_session->begin(m_learner(), *m_running); };
    connect(m_test, &TestActivity::started, this, begin);
    connect(m_check, &TimedCheckActivity::started, this, begin);
    connect(m_grid, &HundredGridActivity::started, this, begin);
}

void Activities::startCheck()
{
    if (m_checkChoices && !m_check->running())
        m_check->start(*m_checkChoices);
}

} // namespace tamireso
