/*
 * Keeps the table choice consistent by unchecking whatever contradicts the box that was just
 * checked.
 */
#include "drill/selection_rules.h"

namespace tamireso {

namespace {

void uncheckSingleTables(TableBoxes& boxes)
{
    for (int table = 1; table <= 9; ++table)
        boxes.uncheck(singleTableBox(table));
}

} // namespace

void uncheckContradictingBoxes(TableBox box, TableBoxes& boxes)
{
    // Each uncheck below fires that box's own change handler, which can lead back here; the box is
    // unchecked by then, so this return ends the recursion.
    if (!choosesTables(box) || !boxes.isChecked(box))
        return;
    switch (box) {
    case TableBox::AllTablesWithZero:
        uncheckSingleTables(boxes);
        boxes.uncheck(TableBox::AllTables);
        break;
    case TableBox::AllTables:
        uncheckSingleTables(boxes);
        boxes.uncheck(TableBox::AllTablesWithZero);
        break;
    default: // a single table
        boxes.uncheck(TableBox::AllTables);
        boxes.uncheck(TableBox::AllTablesWithZero);
        break;
    }
}

} // namespace tamireso
