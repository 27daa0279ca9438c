#pragma once

// The recitation table as the program fills it, made once for a test program.

#include "drill/recitation_table.h"

namespace tamireso::testing {

inline const RecitationTable& filledRecitationTable()
{
    static const RecitationTable filled = [] {
        RecitationTable table;
        fillRecitationTable(table);
        return table;
    }();
    return filled;
}

} // namespace tamireso::testing
