#pragma once

// What the teacher's view shows of a class: each child's grid, coloured as the child's
// own record view colours it, the facts the class as a whole knows least, and who has
// not answered this week.

#include "classroom/class_server.h"
#include "progress/progress.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace tamireso {

struct ClassReport {
    std::vector<ClassChild> children; // in the order of their names
    // The facts most children of the class have among their weak facts (weakestFacts()
    // of practice/session_plan.h), missed before slow: at most ten.
    std::vector<Fact> weakestFacts;
    // The children with no answer since the week began, in the order of their names.
    QStringList quietThisWeek;
};

// How a child stands in one table, for the class's overview: Known when each of its
// facts ×1 to ×9 is (the table's ◎ in the child's own record), NotAsked before any was
// asked, else as the weakest of those asked (Missed before Slow before Fluent), and
// Fluent where all asked are Known but some are not yet asked.
FactStanding tableStanding(const Progress& progress, int table);

// `children` in the order of their names; `weekStart`: when this week began (Monday
// 00:00 where the teacher is).
ClassReport classReport(std::vector<ClassChild> children, const QDateTime& weekStart);

// A child worked out from every one of their answers, medians and all, exactly as their
// own record view works them out.
ClassChild classChildOf(const ServerLearnerAnswers& learner);

// Monday 00:00 local time of the week `now` falls in.
QDateTime startOfWeek(const QDateTime& now);

} // namespace tamireso
