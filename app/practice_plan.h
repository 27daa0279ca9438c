#pragma once

// tamireso --practice-plan LEARNER [--record FILE] [--at TIME] [--holiday DAYS]: the
// questions of a learner's next きょうのれんしゅう (or やすみの　まえ, before a holiday of
// DAYS), one a line ("7x8"), for a teacher's sheets, the tests and the benches. No
// window: it reads the record (or, with --class, the class server) and plans as the
// window would.

#include "classroom/class_address.h"
#include "drill/fact.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace tamireso {

// The questions of the plan in the order they are asked, or why there are none
// (`problem`, one line for the command line, without the program's name).
struct PlannedQuestions {
    std::vector<Fact> questions;
    QString problem;
};

// The learner's clock is this machine's local time: a day ends at its midnight.
PlannedQuestions plannedQuestions(const QString& recordPath, const QString& learner, const QDateTime& at,
                                  int holidayDays = 0);
// From the class server, read with the role the address names; a name the class does
// not have says so.
PlannedQuestions plannedQuestionsFromServer(const ClassServerAddress& server, const QString& className,
                                            const QString& learner, const QDateTime& at, int holidayDays = 0);

struct PracticePlanOutput {
    int exitCode = 0;
    QString standardOutput;
    QString standardError; // one line, when exitCode is 1
};

// The learner's clock is this machine's local time: a day ends at its midnight.
PracticePlanOutput practicePlan(const QString& recordPath, const QString& learner, const QDateTime& at,
                                int holidayDays = 0);

// The same from the learner's answers in a class on the class server (`--practice-plan
// NAME --class C` on the teacher's PC), read with the role the address names; a name
// the class does not have says so.
PracticePlanOutput practicePlanFromServer(const ClassServerAddress& server, const QString& className,
                                          const QString& learner, const QDateTime& at, int holidayDays = 0);

} // namespace tamireso
