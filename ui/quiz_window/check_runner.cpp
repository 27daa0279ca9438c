#include "ui/quiz_window/check_runner.h"

#include "ui/common/error_report.h"
#include "ui/common/qt_text.h"
#include "ui/quiz_window/check_question_page.h"
#include "ui/quiz_window/check_results_page.h"

namespace tamireso {

CheckRunner::CheckRunner(const RecitationTable& table, CheckQuestionPage& questions, CheckResultsPage& results,
                         QWidget* window)
    : QObject(window), m_table(table), m_questions(questions), m_results(results)
{
    m_frames.setInterval(kFrameMs);
    m_frames.setTimerType(Qt::PreciseTimer);
    const auto handle = [this, window](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, reportingErrors(window, handler));
    };
    handle(&m_frames, &QTimer::timeout, [this] { advance(); });
    handle(&m_questions, &CheckQuestionPage::entryChanged, [this](std::optional<int> value) {
        if (m_check)
            m_check->setEntry(value);
    });
    handle(&m_questions, &CheckQuestionPage::submitted, [this] { submit(); });
    handle(&m_questions, &CheckQuestionPage::questionDrawn, [this] {
        if (m_check)
            m_check->questionShown();
    });
}

CheckRunner::~CheckRunner() = default;

bool CheckRunner::canCheck(const std::optional<TableChoices>& choices)
{
    ClockSeededRandom random;
    return choices && !dealCheck(*choices, random).empty();
}

void CheckRunner::start(const TableChoices& choices)
{
    auto check = std::make_unique<TimedCheck>(dealCheck(choices, *m_random), *m_clock);
    m_check = std::move(check);
    m_recorded = 0;
    m_shownNumber = 0;
    emit started();
    show();
    if (running())
        m_frames.start();
}

bool CheckRunner::running() const
{
    return m_check && m_check->phase() != CheckPhase::Finished;
}

void CheckRunner::stop()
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

void CheckRunner::submit()
{
    if (!running())
        return;
    m_check->submit();
    recordEnded();
    show();
}

void CheckRunner::advance()
{
    if (!running())
        return;
    m_check->update();
    recordEnded();
    show();
}

// Each question goes to the record as it ends, as a test's answer does at its press.
void CheckRunner::recordEnded()
{
    const std::vector<CheckItem>& items = m_check->items();
    for (; m_recorded < items.size(); ++m_recorded) {
        const CheckItem& item = items[m_recorded];
        if (item.outcome == CheckOutcome::NotAsked)
            break;
        if (m_recorder)
            m_recorder->answerGiven({item.fact, item.given, item.outcome == CheckOutcome::Right, item.milliseconds});
    }
}

void CheckRunner::show()
{
    switch (m_check->phase()) {
    case CheckPhase::Showing:
        if (m_shownNumber != m_check->questionNumber()) {
            m_shownNumber = m_check->questionNumber();
            const Fact& fact = m_check->fact();
            m_questions.showQuestion(toQString(progressText(m_shownNumber, m_check->questionCount())),
                                     toQString(m_table[fact.multiplicand][fact.multiplier].question));
        }
        m_questions.setTimeLeft(static_cast<double>(m_check->remainingMs()) / kCheckShowMs);
        break;
    case CheckPhase::Resting:
        if (m_shownNumber != 0) {
            m_shownNumber = 0;
            m_questions.showRest();
        }
        break;
    case CheckPhase::Finished:
        m_frames.stop();
        m_questions.stop();
        m_results.showResults(m_check->results());
        emit finished();
        m_results.takeFocus();
        break;
    }
}

} // namespace tamireso
