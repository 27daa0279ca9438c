#include "practice/session_words.h"

#include "drill/recitation_table.h"

namespace tamireso {

namespace {

bool automatic(const LearnerState& state, const Fact& fact)
{
    return state.at(fact).fluency() == Fluency::Automatic;
}

// The nine facts of the recitation; the ×0 facts are not part of a table's 九九.
bool tableAutomatic(const LearnerState& state, int table)
{
    for (int multiplier = 1; multiplier <= 9; ++multiplier)
        if (!automatic(state, {table, multiplier}))
            return false;
    return true;
}

} // namespace

SessionOutcome outcomeOf(const LearnerState& dayStart, const LearnerState& before, const LearnerState& after,
                         int answers, int right)
{
    SessionOutcome outcome;
    for (int a = 0; a <= 9; ++a) {
        for (int b = 0; b <= 9; ++b) {
            if (!automatic(after, {a, b}))
                continue;
            outcome.automaticToday += automatic(dayStart, {a, b}) ? 0 : 1;
            outcome.automaticInSession += automatic(before, {a, b}) ? 0 : 1;
        }
    }
    outcome.perfect = answers > 0 && right == answers;
    for (int table = 1; table <= 9; ++table)
        if (tableAutomatic(after, table) && !tableAutomatic(before, table))
            outcome.tablesAutomatic.push_back(table);
    return outcome;
}

std::u16string automaticTodayText(int count)
{
    return u"きょう　すらすらに　なった　もんだい：" + fullWidthNumber(count) + u"こ";
}

std::vector<std::u16string> praiseLines(const SessionOutcome& outcome)
{
    std::vector<std::u16string> lines;
    if (outcome.perfect)
        lines.emplace_back(u"ぜんぶ　せいかい！　よく　がんばったね");
    for (int table : outcome.tablesAutomatic)
        lines.push_back(fullWidthNumber(table) + u"のだんが　ぜんぶ　すらすらに　なったね！");
    if (outcome.automaticInSession > 0 && outcome.tablesAutomatic.empty())
        lines.emplace_back(u"すらすらの　もんだいが　ふえたね！");
    return lines;
}

} // namespace tamireso
