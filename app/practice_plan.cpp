#include "app/practice_plan.h"

#include "practice/session_plan.h"
#include "record/record_store.h"

namespace tamireso {

namespace {

std::int64_t learnerClockMs(const QDateTime& time)
{
    return time.toMSecsSinceEpoch() + static_cast<std::int64_t>(time.toLocalTime().offsetFromUtc()) * 1000;
}

} // namespace

PracticePlanOutput practicePlan(const QString& recordPath, const QString& learner, const QDateTime& at)
{
    RecordStore store(recordPath);
    LearnerState state;
    const auto problem = store.answers(learner, 0, [&state](const StoredAnswer& answer) {
        state.add({answer.fact, answer.given, answer.correct, answer.milliseconds,
                   learnerClockMs(QDateTime::fromString(answer.answeredAt, Qt::ISODateWithMs)), answer.order});
        return true;
    });
    if (problem)
        return {1, {}, QStringLiteral("tamireso: --practice-plan: %1\n").arg(problem->forCommandLine())};

    PracticePlanOutput output;
    for (const Fact& fact : questionsOf(planSession(state, learnerClockMs(at)).items))
        output.standardOutput += QStringLiteral("%1x%2\n").arg(fact.multiplicand).arg(fact.multiplier);
    if (output.standardOutput.isEmpty())
        return {1, {}, QStringLiteral("tamireso: --practice-plan: nothing to practise\n")};
    return output;
}

} // namespace tamireso
