#include "drill/selection_rules.h"

namespace tamireso {

namespace {

void uncheckSingleTables(TableBoxes& boxes)
{
    for (int box = 1; box <= 9; ++box)
        boxes.uncheck(box);
}

} // namespace

void CheckBox1To9Change(int box, TableBoxes& boxes, DrillState& state)
{
    state.henko = kChanged;
    if (!boxes.isChecked(box))
        return;
    boxes.uncheck(kAllTablesBox);
    boxes.uncheck(kAllTablesWithZeroBox);
}

void CheckBox10Change(TableBoxes& boxes, DrillState& state)
{
    state.henko = kChanged;
    if (!boxes.isChecked(kAllTablesWithZeroBox))
        return;
    uncheckSingleTables(boxes);
    boxes.uncheck(kAllTablesBox);
}

void CheckBox13Change(TableBoxes& boxes, DrillState& state)
{
    state.henko = kChanged;
    if (!boxes.isChecked(kAllTablesBox))
        return;
    uncheckSingleTables(boxes);
    boxes.uncheck(kAllTablesWithZeroBox);
}

} // namespace tamireso
