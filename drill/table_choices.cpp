/*
 * Copies the boxes and the order button into one plain value for building a list.
 */
#include "drill/table_choices.h"

namespace tamireso {

TableChoices readTableChoices(const TableBoxes& boxes, OrderButton selectedOrder)
{
    TableChoices choices;
    // Slot 0 keeps its default false, since no box stands for a single table 0.
    for (int table = 1; table <= 9; ++table)
        choices.singleTable[table] = boxes.isChecked(singleTableBox(table));
    choices.allTables = boxes.isChecked(TableBox::AllTables);
    choices.allTablesWithZero = boxes.isChecked(TableBox::AllTablesWithZero);
    choices.multiplierZero = boxes.isChecked(TableBox::MultiplierZero);
    choices.ascending = selectedOrder == OrderButton::Ascending;
    choices.random = selectedOrder == OrderButton::Random;
    return choices;
}

} // namespace tamireso
