#include "support/quiz_fakes.h"

namespace tamireso::testing {

TableChoices tables(std::initializer_list<int> chosen, OrderButton order, bool multiplierZero)
{
    TableChoices choices;
    for (int table : chosen)
        choices.singleTable[table] = true;
    choices.ascending = order == OrderButton::Ascending;
    choices.random = order == OrderButton::Random;
    choices.multiplierZero = multiplierZero;
    return choices;
}

TableChoices allTables(bool withZeroTable, bool multiplierZero, OrderButton order)
{
    TableChoices choices = tables({}, order, multiplierZero);
    choices.allTables = !withZeroTable;
    choices.allTablesWithZero = withZeroTable;
    return choices;
}

} // namespace tamireso::testing
