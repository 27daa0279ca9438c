#pragma once

#include "drill/drill_state.h"

namespace tamireso {

// The eleven table check boxes by their number: 1 to 9 the single tables,
// 10 all tables 0 to 9, 13 all tables 1 to 9.
inline constexpr int kAllTablesWithZeroBox = 10;
inline constexpr int kAllTablesBox = 13;

// The check boxes as the rules see them. Unchecking a checked box fires that box's
// own change handler before uncheck() returns, as the window's boxes do.
class TableBoxes {
public:
    virtual ~TableBoxes() = default;
    virtual bool isChecked(int box) const = 0;
    virtual void uncheck(int box) = 0;
};

// The change handlers of the table boxes. Each runs after its box has taken its new
// state, marks the choice as changed, and, when its box is now checked, unchecks
// the boxes that contradict it. No rule ever checks a box.
void CheckBox1To9Change(int box, TableBoxes& boxes, DrillState& state);
void CheckBox10Change(TableBoxes& boxes, DrillState& state);
void CheckBox13Change(TableBoxes& boxes, DrillState& state);

} // namespace tamireso
