/*
 * Checks how the chosen tables and order become the numbered list of questions. A set of
 * TableChoices goes into QuestionListBuilder::build(), which returns the question count and fills
 * a work list whose rows are numbered from 1; the tests then compare those rows with the
 * recitation table they were copied from. The fixture keeps one builder for all its tests, so a
 * build must also clear what an earlier one left. A scripted random source makes the shuffle
 * predictable where its exact steps matter, and a clock-seeded one serves where only the outcome
 * does. The mapping from numbered boxes and order buttons to choices is checked here too.
 */
#include "drill/checked.h"
#include "drill/question_list.h"
#include "support/drill_fakes.h"
#include "ui/common/qt_text.h"

#include <QSet>
#include <QTest>

using namespace tamireso;
using namespace tamireso::testing;

// Needed for the TableChoices columns of the data functions; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(tamireso::TableChoices)

namespace {

// Sets three of the fields and leaves the rest at their defaults, so no single table is marked and
// the order is not random.
TableChoices allTables(bool multiplierZero = false, bool ascending = true)
{
    TableChoices choices;
    choices.allTables = true;
    choices.multiplierZero = multiplierZero;
    choices.ascending = ascending;
    return choices;
}

TableChoices singleTables(std::initializer_list<int> tables, bool ascending = true)
{
    TableChoices choices;
    // Each number marks a flag, so the order in which a caller lists the tables is lost: {7, 3}
    // gives the same choices as {3, 7}.
    for (int table : tables)
        choices.singleTable[table] = true;
    choices.ascending = ascending;
    return choices;
}

// Parses "７×８" back into (7, 8).
std::pair<int, int> operandsOf(const QuestionRow& row)
{
    // The full-width digits follow one another in Unicode, so subtracting ０ gives the number: ７
    // gives 7. The row must hold a question, because an empty text has no characters at 0 and 2.
    return {row.question[0] - u'０', row.question[2] - u'０'};
}

QStringList questions(const QuestionListBuilder& builder, int count)
{
    QStringList list;
    // Rows count from 1, while the returned list counts from 0.
    for (int i = 1; i <= count; ++i)
        list.append(toQString(builder.workList().row(i).question));
    return list;
}

} // namespace

class TestQuestionList : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fillRecitationTable(m_table);
        // The builder refers to this object, so a new value assigned in place reaches it. The
        // count of reseeds starts again from zero for each test and each data row.
        m_random = ScriptedRandom();
    }

    void builds_data()
    {
        QTest::addColumn<TableChoices>("choices");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("rows");            // row numbers checked below …
        QTest::addColumn<QStringList>("questionsThere"); // … and the questions they hold

        // Nine tables of nine questions. Row 9 ends table 1 and row 10 opens table 2, which shows
        // that a table is finished before the next begins.
        QTest::newRow("defaults: tables 1 to 9, ascending")
            << allTables() << 81 << QList{1, 2, 9, 10, 81} << QStringList{"１×１", "１×２", "１×９", "２×１", "９×９"};
        // Descending turns round the multipliers, not the tables: row 10 is １×０ and row 11 is ２×９.
        QTest::newRow("tables 1 to 9 with ×0, descending") << allTables(true, false) << 90 << QList{1, 2, 10, 11, 90}
                                                           << QStringList{"１×９", "１×８", "１×０", "２×９", "９×０"};
        // Table 0 and the multiplier 0 are separate choices. This one alone starts at ０×１ and
        // gives 10 tables of 9 questions; with both, the list starts at ０×０ and has 100.
        TableChoices withZero;
        withZero.allTablesWithZero = true;
        QTest::newRow("tables 0 to 9, ascending")
            << withZero << 90 << QList{1, 9, 10, 90} << QStringList{"０×１", "０×９", "１×１", "９×９"};
        TableChoices withZeroAndTimesZero = withZero;
        withZeroAndTimesZero.multiplierZero = true;
        QTest::newRow("tables 0 to 9 with ×0, ascending")
            << withZeroAndTimesZero << 100 << QList{1, 2, 11, 100} << QStringList{"０×０", "０×１", "１×０", "９×９"};
        QTest::newRow("tables 3 and 7, descending") << singleTables({7, 3}, false) << 18 << QList{1, 9, 10, 18}
                                                    << QStringList{"３×９", "３×１", "７×９", "７×１"};
        // With both boxes set, the wider choice wins: the list starts at ０×１, not １×１.
        TableChoices bothAll = withZero;
        bothAll.allTables = true;
        QTest::newRow("both all-table boxes: tables 0 to 9")
            << bothAll << 90 << QList{1, 90} << QStringList{"０×１", "９×９"};
        TableChoices allWithSingles = singleTables({2, 5});
        allWithSingles.allTables = true;
        QTest::newRow("all tables with single boxes: the singles are ignored")
            << allWithSingles << 81 << QList{1, 81} << QStringList{"１×１", "９×９"};
        TableChoices oneWithZero = singleTables({4});
        oneWithZero.multiplierZero = true;
        QTest::newRow("table 4 with ×0, ascending")
            << oneWithZero << 10 << QList{1, 10} << QStringList{"４×０", "４×９"};
        QTest::newRow("no table") << TableChoices{} << 0 << QList<int>{} << QStringList{};
        // Shuffling an empty list must pass quietly, with a count of 0 and no row filled.
        TableChoices noneRandom;
        noneRandom.ascending = false;
        noneRandom.random = true;
        QTest::newRow("no table, random order") << noneRandom << 0 << QList<int>{} << QStringList{};
    }

    void builds()
    {
        QFETCH(TableChoices, choices);
        QFETCH(int, count);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, questionsThere);

        QCOMPARE(m_builder.build(choices), count);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(toQString(m_builder.workList().row(rows[i]).question), questionsThere[i]);
        // Every row of the drill is a whole copy of its row of the table; every row
        // after it is empty, so the step past the last question finds nothing.
        for (int i = 1; i <= count; ++i) {
            const QuestionRow& row = m_builder.workList().row(i);
            const auto [a, b] = operandsOf(row);
            // The whole row is compared, so the answer, cue and recitation must belong to the
            // question as well.
            QVERIFY(row == m_table[a][b]);
        }
        // The builder may still hold rows from an earlier data row, so this also shows that they
        // were cleared.
        for (int i = count + 1; i <= WorkList::kRows; ++i)
            QVERIFY2(m_builder.workList().row(i).isEmpty(), qPrintable(QString::number(i)));
        // One reseed per build, even for an ordered or an empty list.
        QCOMPARE(m_random.reseeds, 1);
    }

    // The shuffle swaps every position with one drawn from the whole list. With every
    // draw landing on the last row, the descending table 1 ends as 1, 9, 8, … 2.
    void shuffleSwapsEachPositionWithADrawFromTheWholeList()
    {
        TableChoices choices = singleTables({1}, false);
        choices.random = true;
        // Draws count from 0, so n - 1 is the last row. The first swap turns 9, 8, … 2, 1 into 1,
        // 8, … 2, 9; the second brings the 9 to position 2 and sends the 8 to the end, and so on.
        m_random.script = [](int n) { return n - 1; };

        QCOMPARE(m_builder.build(choices), 9);

        QCOMPARE(questions(m_builder, 9),
                 (QStringList{"１×１", "１×９", "１×８", "１×７", "１×６", "１×５", "１×４", "１×３", "１×２"}));
        // Nine draws, each among nine rows. A shuffle that drew only from the rows still to be
        // placed would ask for a smaller range each time.
        QCOMPARE(m_random.draws, std::vector<int>(9, 9));
        QCOMPARE(m_random.reseeds, 1);
    }

    void randomOrderHoldsEveryRowOnce_data()
    {
        QTest::addColumn<TableChoices>("choices");
        QTest::addColumn<int>("count");
        TableChoices one = singleTables({6}, false);
        one.random = true;
        QTest::newRow("one table") << one << 9;
        TableChoices everything;
        everything.allTablesWithZero = true;
        everything.multiplierZero = true;
        everything.ascending = false;
        everything.random = true;
        QTest::newRow("tables 0 to 9 with ×0") << everything << 100;
    }

    void randomOrderHoldsEveryRowOnce()
    {
        QFETCH(TableChoices, choices);
        QFETCH(int, count);
        ClockSeededRandom clockRandom;
        QuestionListBuilder builder(m_table, clockRandom);
        QSet<QStringList> orders;
        for (int build = 0; build < 20; ++build) {
            QCOMPARE(builder.build(choices), count);
            const QStringList order = questions(builder, count);
            // A set drops duplicates, so its size equals the count only if no question comes
            // twice.
            QCOMPARE(QSet<QString>(order.begin(), order.end()).size(), count);
            // Each fact moves with its texts.
            for (int i = 1; i <= count; ++i) {
                const QuestionRow& row = builder.workList().row(i);
                QVERIFY(row.fact);
                QCOMPARE(row, m_table[row.fact->multiplicand][row.fact->multiplier]);
            }
            // With 100 questions this reads row 101, so the list needs one row more than the
            // longest drill.
            QVERIFY(builder.workList().row(count + 1).isEmpty());
            orders.insert(order);
        }
        // Two shuffles may happen to agree, so the test asks only that twenty of them are not all
        // alike.
        QVERIFY2(orders.size() > 1, "twenty random builds gave one and the same order");
    }

    void sameChoicesBuildTheSameListAgain()
    {
        QCOMPARE(m_builder.build(allTables(true, false)), 90);
        const QStringList first = questions(m_builder, 90);
        QCOMPARE(m_builder.build(allTables(true, false)), 90);
        QCOMPARE(questions(m_builder, 90), first);
    }

    void smallerRebuildLeavesNoOldRows()
    {
        TableChoices everything;
        everything.allTablesWithZero = true;
        everything.multiplierZero = true;
        QCOMPARE(m_builder.build(everything), 100);
        QCOMPARE(m_builder.build(singleTables({5})), 9);
        // The first build filled rows 10 to 100, and none of them may survive the smaller one.
        for (int i = 10; i <= WorkList::kRows; ++i)
            QVERIFY(m_builder.workList().row(i).isEmpty());
    }

    // The window and the fakes read the boxes through one mapping: a wrong number in
    // it fails here.
    void boxesAndOrderButtonsMapToTheChoices_data()
    {
        QTest::addColumn<int>("box"); // the one checked box, 0 for none
        QTest::addColumn<int>("orderButton");
        QTest::addColumn<TableChoices>("expected");

        for (int table = 1; table <= 9; ++table) {
            QTest::newRow(qPrintable(QStringLiteral("CheckBox%1: table %1").arg(table)))
                << table << 1 << singleTables({table});
        }
        TableChoices allWithZero;
        allWithZero.allTablesWithZero = true;
        QTest::newRow("CheckBox10: tables 0 to 9") << 10 << 1 << allWithZero;
        QTest::newRow("CheckBox11: the cue chooses nothing") << 11 << 1 << TableChoices{};
        TableChoices timesZero;
        timesZero.multiplierZero = true;
        QTest::newRow("CheckBox12: the multiplier 0") << 12 << 1 << timesZero;
        QTest::newRow("CheckBox13: tables 1 to 9") << 13 << 1 << allTables();
        TableChoices descending;
        descending.ascending = false;
        QTest::newRow("RadioButton2: descending") << 0 << 2 << descending;
        // Random keeps ascending off, so the shuffle starts from the descending list, as the
        // shuffle test above expects.
        TableChoices random = descending;
        random.random = true;
        QTest::newRow("RadioButton3: descending, then shuffled") << 0 << 3 << random;
    }

    void boxesAndOrderButtonsMapToTheChoices()
    {
        QFETCH(int, box);
        QFETCH(int, orderButton);
        FakeChoices choices;
        // Cleared first, so that the box under test is the only one of the choices set on purpose;
        // box 13 sets this one again.
        choices.box(TableBox::AllTables) = false;
        if (box != 0)
            choices.box(static_cast<TableBox>(box)) = true;
        QTEST(readTableChoices(choices, static_cast<OrderButton>(orderButton)), "expected");
    }

    void rowOutsideTheListIsRefused_data()
    {
        QTest::addColumn<int>("row");
        // Row 0 is refused because the numbering starts at 1. Row 101 is absent from these cases
        // because it is a valid, empty row.
        QTest::newRow("0") << 0;
        QTest::newRow("102") << 102;
        QTest::newRow("-1") << -1;
    }

    void rowOutsideTheListIsRefused()
    {
        QFETCH(int, row);
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, m_builder.workList().row(row));
    }

private:
    RecitationTable m_table;
    ScriptedRandom m_random;
    // Declared last because members are built in the order of declaration and this one is given
    // the two above. It keeps referring to them, so init() can refill the table and replace the
    // random source without making a new builder.
    QuestionListBuilder m_builder{m_table, m_random};
};

QTEST_GUILESS_MAIN(TestQuestionList)
#include "tst_question_list.moc"
