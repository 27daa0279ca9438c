#include "quiz/quiz_set.h"

#include "drill/checked.h"

#include <memory>

namespace tamireso {

namespace {

std::u16string tablesName(const TableChoices& choices)
{
    if (choices.allTablesWithZero)
        return u"ぜんぶのだんで０×あり";
    if (choices.allTables)
        return u"ぜんぶのだん";
    // "２、５のだん": the chosen tables in ascending order, as the list asks them.
    std::u16string tables;
    for (int table = 1; table <= 9; ++table) {
        if (!choices.singleTable[table])
            continue;
        if (!tables.empty())
            tables += u'、';
        tables += fullWidthNumber(table);
    }
    return tables.empty() ? tables : tables + u"のだん";
}

std::u16string_view orderName(const TableChoices& choices)
{
    if (choices.random)
        return u"バラ九九";
    return choices.ascending ? u"のぼり九九" : u"くだり九九";
}

} // namespace

QuizSet QuizSet::fromChoices(const TableChoices& choices)
{
    QuizSet set;
    set.m_choices = choices;
    return set;
}

QuizSet QuizSet::ofFacts(std::vector<Fact> facts, std::u16string name)
{
    QuizSet set;
    set.m_facts = std::move(facts);
    set.m_name = std::move(name);
    return set;
}

QuestionOrder QuizSet::order() const
{
    if (!m_choices)
        return QuestionOrder::FixedList;
    if (m_choices->random)
        return QuestionOrder::Random;
    return m_choices->ascending ? QuestionOrder::Ascending : QuestionOrder::Descending;
}

std::vector<Fact> QuizSet::deal(const RecitationTable& table, RandomSource& random) const
{
    if (!m_choices)
        return m_facts;
    // A builder of its own: the drill's work list is the drill's, and a quiz never
    // changes what the drill is doing.
    const auto builder = std::make_unique<QuestionListBuilder>(table, random);
    const int questionCount = builder->build(*m_choices);
    std::vector<Fact> facts;
    facts.reserve(static_cast<std::size_t>(questionCount));
    for (int row = 1; row <= questionCount; ++row)
        facts.push_back(builder->workList().row(row).fact.value());
    return facts;
}

std::u16string QuizSet::name() const
{
    if (!m_choices)
        return m_name;
    std::u16string name = tablesName(*m_choices);
    if (name.empty())
        return name;
    if (m_choices->multiplierZero)
        name += u"・×０もあり";
    name += u'・';
    name += orderName(*m_choices);
    return name;
}

} // namespace tamireso
