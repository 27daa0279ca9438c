#pragma once

#include <array>

namespace tamireso {

// The window's thirteen check boxes, numbered as the form numbers them (CheckBox1 …
// CheckBox13): nine single tables, two ways of choosing all tables, two options.
enum class TableBox {
    Table1 = 1,
    Table2,
    Table3,
    Table4,
    Table5,
    Table6,
    Table7,
    Table8,
    Table9,
    AllTablesWithZero = 10, // tables 0 to 9
    ShowCue = 11,           // the recitation cue with each question
    MultiplierZero = 12,    // the multiplier 0 too
    AllTables = 13,         // tables 1 to 9
};

// The box of one single table, 1 to 9.
constexpr TableBox singleTableBox(int table)
{
    return static_cast<TableBox>(table);
}

// The eleven boxes that choose tables; the other two are options without a rule.
constexpr bool choosesTables(TableBox box)
{
    return box != TableBox::ShowCue && box != TableBox::MultiplierZero;
}

// The three order radio buttons, numbered as the form numbers them (RadioButton1 …
// RadioButton3).
enum class OrderButton { Ascending = 1, Descending = 2, Random = 3 };

// The check boxes as the drill sees them. Unchecking a checked box fires that box's
// own change handler before uncheck() returns, as the window's boxes do.
class TableBoxes {
public:
    virtual ~TableBoxes() = default;
    virtual bool isChecked(TableBox box) const = 0;
    virtual void uncheck(TableBox box) = 0;
};

// The window's choices as they stand when a list is built.
struct TableChoices {
    std::array<bool, 10> singleTable{}; // [1] … [9]: the single tables; [0] is unused
    bool allTables = false;             // tables 1 to 9
    bool allTablesWithZero = false;     // tables 0 to 9
    bool multiplierZero = false;
    bool ascending = true; // otherwise the multipliers descend
    bool random = false;   // shuffle the finished list

    bool operator==(const TableChoices&) const = default;
};

// The one reading of the boxes and the order buttons, for the window and the tests
// alike. Descending is not read: whenever ascending is not selected the multipliers
// descend, and the random order shuffles a descending list.
TableChoices readTableChoices(const TableBoxes& boxes, OrderButton selectedOrder);

} // namespace tamireso
