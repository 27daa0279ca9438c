/*
 * Condenses a class's answers into the figures a teacher's summary needs, keeping no state between
 * calls. classChildOf turns one learner's answers into a ClassChild, the form classReport takes to
 * rank the weakest facts and pick out quiet children. startOfWeek gives a Monday midnight that can
 * serve as classReport's cut-off, while tableStanding separately reduces one child's table to a
 * single standing.
 */
#include "classroom/class_report.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace tamireso {

namespace {

// How hard a fact is for the class: the children whose last answer to it was wrong,
// then those who have it right but not yet quick and sure.
struct ClassFactStanding {
    Fact fact;
    int missed = 0;
    int shaky = 0;
};

std::vector<Fact> classWeakestFacts(const std::vector<ClassChild>& children, std::size_t most)
{
    std::vector<ClassFactStanding> facts;
    for (int a = 0; a <= 9; ++a) {
        for (int b = 0; b <= 9; ++b) {
            ClassFactStanding standing{Fact{a, b}};
            for (const ClassChild& child : children) {
                const FactStanding own = child.progress.at(a, b).standing;
                standing.missed += own == FactStanding::Missed ? 1 : 0;
                standing.shaky += own == FactStanding::Shaky ? 1 : 0;
            }
            // Facts no child has missed or is shaky on are dropped, so the list may be shorter
            // than `most`, and is empty for an empty class.
            if (standing.missed + standing.shaky > 0)
                facts.push_back(standing);
        }
    }
    // Ties keep the grid's order (smaller tables first), so the list is the same at
    // every reading.
    std::ranges::stable_sort(facts, [](const ClassFactStanding& x, const ClassFactStanding& y) {
        // Misses outrank any number of shaky children: 2 missed and 0 shaky comes before 1 missed
        // and 5 shaky.
        return std::tie(x.missed, x.shaky) > std::tie(y.missed, y.shaky);
    });
    std::vector<Fact> weakest;
    for (const ClassFactStanding& standing : facts) {
        if (weakest.size() == most)
            break;
        weakest.push_back(standing.fact);
    }
    return weakest;
}

} // namespace

ClassReport classReport(std::vector<ClassChild> children, const QDateTime& weekStart)
{
    ClassReport report;
    report.children = std::move(children);
    // Read from the report from here on, as `children` has been moved from.
    for (const ClassChild& child : report.children) {
        // An invalid time counts as quiet; an answer exactly at `weekStart` does not.
        if (!child.lastAnswered.isValid() || child.lastAnswered < weekStart)
            report.quietThisWeek.append(child.name);
    }
    report.weakestFacts = classWeakestFacts(report.children, 10);
    return report;
}

ClassChild classChildOf(const ServerLearnerAnswers& learner)
{
    ClassChild child;
    child.name = learner.learner;
    child.progress = summarise(learner.answers);
    // Overwrites the times summarise left with the learner's own per-fact ones.
    for (std::size_t a = 0; a < 10; ++a) {
        for (std::size_t b = 0; b < 10; ++b)
            child.progress.facts.at(a).at(b).lastAnsweredAt = learner.factLastAnswered.at(a).at(b);
    }
    child.answers = static_cast<int>(learner.answers.size());
    child.lastAnswered = learner.lastAnswered;
    return child;
}

FactStanding tableStanding(const Progress& progress, int table)
{
    bool allKnown = true;
    bool anyAsked = false;
    // Multiplier 0 has no say. One miss decides at once; eight Known and one NotAsked give Shaky.
    for (int multiplier = 1; multiplier <= 9; ++multiplier) {
        const FactStanding standing = progress.at(table, multiplier).standing;
        if (standing == FactStanding::Missed)
            return FactStanding::Missed;
        allKnown = allKnown && standing == FactStanding::Known;
        anyAsked = anyAsked || standing != FactStanding::NotAsked;
    }
    if (allKnown)
        return FactStanding::Known;
    return anyAsked ? FactStanding::Shaky : FactStanding::NotAsked;
}

QDateTime startOfWeek(const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    // dayOfWeek runs from 1 (Monday) to 7, so Wednesday goes back 2 days and Sunday 6.
    return QDateTime(today.addDays(1 - today.dayOfWeek()), QTime(0, 0));
}

} // namespace tamireso
