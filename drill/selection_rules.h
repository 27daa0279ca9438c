#pragma once

#include "drill/table_choices.h"

namespace tamireso {

// The change rule of a check box, run after the box has taken its new state. A box
// that chooses tables, when it is now checked, unchecks the boxes that contradict it,
// so that the choice stays some single tables, or all tables 1 to 9, or all tables 0
// to 9. No rule ever checks a box; the two options (the cue and ×0) have no rule.
// (That the selection changed is the sequencer's to note: Sequencer::tableBoxChanged.)
void uncheckContradictingBoxes(TableBox box, TableBoxes& boxes);

} // namespace tamireso
