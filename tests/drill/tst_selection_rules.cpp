#include "support/drill_fakes.h"

#include <QTest>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

QList<int> checkedBoxes(const FakeChoices& choices)
{
    QList<int> checked;
    for (int box = 1; box <= 13; ++box) {
        if (choices.isChecked(static_cast<TableBox>(box)))
            checked.append(box);
    }
    return checked;
}

} // namespace

class TestSelectionRules : public QObject {
    Q_OBJECT

private slots:
    // Each row starts from the window's start-up state (only box 13 checked, the flag
    // clear) and clicks the boxes in order, through the sequencer as the window does.
    void clicks_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("checkedAfter");
        QTest::addColumn<int>("selection");

        QTest::newRow("table 3 unchecks all tables") << QList{3} << QList{3} << -1;
        QTest::newRow("tables 2 and 5, then 0 to 9 unchecks both") << QList{2, 5, 10} << QList{10} << -1;
        QTest::newRow("then all tables 1 to 9 unchecks 0 to 9") << QList{2, 5, 10, 13} << QList{13} << -1;
        QTest::newRow("all tables unchecked by hand: nothing left") << QList{13} << QList<int>{} << -1;
        QTest::newRow("single tables add up") << QList{9, 1, 4} << QList{1, 4, 9} << -1;
        QTest::newRow("unchecking a single table") << QList{9, 1, 9} << QList{1} << -1;
        QTest::newRow("0 to 9 unchecks the single tables") << QList{3, 7, 10} << QList{10} << -1;
        QTest::newRow("a single table unchecks 0 to 9") << QList{10, 6} << QList{6} << -1;
        QTest::newRow("×0 and the cue have no rules") << QList{12, 11} << QList{11, 12, 13} << 0;
    }

    void clicks()
    {
        QFETCH(QList<int>, clicks);
        DrillRig rig;
        for (int box : clicks)
            rig.choices.click(static_cast<TableBox>(box));
        QTEST(checkedBoxes(rig.choices), "checkedAfter");
        QTEST(int(rig.state.selection), "selection");
    }

    // Unchecking a contradicting box fires its own handler, which sets the flag once
    // more and does nothing else: the cascade stops after one level.
    void cascadeIsOneLevelDeep()
    {
        struct CountingBoxes : FakeChoices {
            void uncheck(TableBox box) override
            {
                unchecks.append(static_cast<int>(box));
                FakeChoices::uncheck(box);
            }
            QList<int> unchecks;
        } boxes;

        boxes.click(TableBox::AllTables); // now unchecked
        boxes.click(TableBox::Table4);
        QCOMPARE(boxes.unchecks, (QList{13, 10}));
        boxes.unchecks.clear();
        boxes.click(TableBox::AllTablesWithZero);
        QCOMPARE(boxes.unchecks, (QList{1, 2, 3, 4, 5, 6, 7, 8, 9, 13}));
        QCOMPARE(checkedBoxes(boxes), QList{10});
    }
};

QTEST_GUILESS_MAIN(TestSelectionRules)
#include "tst_selection_rules.moc"
