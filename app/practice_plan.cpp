#include "app/practice_plan.h"

#include "practice/forecast.h"
#include "classroom/class_server.h"
#include "practice/session_plan.h"
#include "record/learner_clock.h"
#include "record/record_store.h"

namespace tamireso {

namespace {

// The learner's state from their answers, oldest first, and the plan from it.
class Planner {
public:
    bool take(const StoredAnswer& answer)
    {
        m_state.add({answer.fact, answer.given.value_or(-1), answer.correct, answer.milliseconds,
                     m_clock.fromRecordText(answer.answeredAt), answer.order, answer.activity});
        return true;
    }

    PlannedQuestions plan(const QDateTime& at, int holidayDays) const
    {
        const std::int64_t now = learnerClockMs(at);
        const SessionPlan plan =
            holidayDays > 0 ? planBeforeHoliday(m_state, now, holidayDays) : planSession(m_state, now);
        PlannedQuestions planned{questionsOf(plan.items), {}};
        if (planned.questions.empty())
            planned.problem = QStringLiteral("nothing to practise");
        return planned;
    }

private:
    LearnerState m_state;
    LearnerClock m_clock;
};

PlannedQuestions refused(const QString& why)
{
    return {{}, why};
}

PracticePlanOutput printed(const PlannedQuestions& planned)
{
    if (!planned.problem.isEmpty())
        return {1, {}, QStringLiteral("tamireso: --practice-plan: %1\n").arg(planned.problem)};
    PracticePlanOutput output;
    for (const Fact& fact : planned.questions)
        output.standardOutput += QStringLiteral("%1x%2\n").arg(fact.multiplicand).arg(fact.multiplier);
    return output;
}

} // namespace

PlannedQuestions plannedQuestions(const QString& recordPath, const QString& learner, const QDateTime& at,
                                  int holidayDays)
{
    RecordStore store(recordPath);
    Planner planner;
    const auto problem =
        store.answers(learner, 0, [&planner](const StoredAnswer& answer) { return planner.take(answer); });
    // No record yet is a learner with no answers, as for any name the record lacks: the
    // plan of a first session, and no file made for it.
    if (problem && problem->kind != RecordProblem::Kind::NoRecord)
        return refused(problem->forCommandLine());
    return planner.plan(at, holidayDays);
}

PlannedQuestions plannedQuestionsFromServer(const ClassServerAddress& server, const QString& className,
                                            const QString& learner, const QDateTime& at, int holidayDays)
{
    ClassServer connection(server);
    std::vector<StoredAnswer> answers;
    if (const auto problem = connection.readLearnerAnswers(className, learner, answers))
        return refused(QStringLiteral("the class server: %1").arg(problem->forWindow()));
    // A name not in the class is a mistake, not a new learner to plan for.
    if (answers.empty())
        return refused(QStringLiteral("class '%1' has no learner '%2' on the server").arg(className, learner));
    Planner planner;
    for (const StoredAnswer& answer : answers)
        planner.take(answer);
    return planner.plan(at, holidayDays);
}

PracticePlanOutput practicePlan(const QString& recordPath, const QString& learner, const QDateTime& at, int holidayDays)
{
    return printed(plannedQuestions(recordPath, learner, at, holidayDays));
}

PracticePlanOutput practicePlanFromServer(const ClassServerAddress& server, const QString& className,
                                          const QString& learner, const QDateTime& at, int holidayDays)
{
    return printed(plannedQuestionsFromServer(server, className, learner, at, holidayDays));
}

} // namespace tamireso
