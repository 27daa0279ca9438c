/*
 * Drives the drill window with clicks, keys and timer ticks emitted by hand, then reads back its
 * labels, check boxes, timer and drillState(). The form is built afresh in each test, and wherever
 * the mouse is used it is shown and exposed before the first click. Ticks are emitted directly, so
 * no test waits for real pauses to pass. The error reporter is shared beyond a single form, so the
 * test that replaces it puts the former one back.
 */
#include "ui/common/error_report.h"
#include "ui/drill_window/tform1.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"

#include <QTimer>
#include <QWindow>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

QList<int> checkedTableBoxes(const TForm1& form)
{
    // Lists the boxes that choose tables, in ascending order, so the result can be compared with a
    // literal list. Values 1 to 9 are single tables, 10 is all tables with 0 and 13 is all tables
    // from 1 to 9.
    QList<int> checked;
    for (int box : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13}) {
        if (form.checkBox(static_cast<TableBox>(box))->isChecked())
            checked.append(box);
    }
    return checked;
}

} // namespace

class TestWindowDrill : public QObject {
    Q_OBJECT

private slots:
    void startsReadyToDrill()
    {
        // The form is never shown here, so these values are what construction alone leaves behind.
        TForm1 form;
        QCOMPARE(labelTexts(form), (QStringList{"", "", "", "はじめますか？"}));
        QCOMPARE(checkedTableBoxes(form), QList{13});
        QVERIFY(!form.checkBox(TableBox::ShowCue)->isChecked());
        QVERIFY(!form.checkBox(TableBox::MultiplierZero)->isChecked());
        QVERIFY(form.radioButton(OrderButton::Ascending)->isChecked());
        QCOMPARE(form.listBox()->selectedIndex(), 0);
        QCOMPARE(form.listBox()->item(0)->text(), "１びょうおき");
        QVERIFY(!form.timer().isTicking());
        QCOMPARE(form.drillState().timedPhase, TimedPhase::Idle);
        QCOMPARE(form.drillState().stepPhase, StepPhase::TimedOrNothing);
        QCOMPARE(form.drillState().selection, Selection::Unchanged); // the initial check ran no handler
    }

    void shortStepDrillByClicks()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        click(form.checkBox(TableBox::Table2));  // table 2 alone
        click(form.checkBox(TableBox::ShowCue)); // with its cue
        QCOMPARE(checkedTableBoxes(form), QList{2});

        click(form.button(CommandButton::Step));
        QCOMPARE(labelTexts(form), (QStringList{"２×１", "＝", "", "にいちが"}));
        click(form.button(CommandButton::Step));
        QCOMPARE(labelTexts(form), (QStringList{"２×１", "＝", "２", "にいちが　に"}));
        click(form.button(CommandButton::Step));
        QCOMPARE(labelTexts(form), (QStringList{"２×２", "＝", "", "ににんが"}));
        // Each question takes two presses, one for the question and one for the answer. Nine
        // questions make 18 presses, so this loop stops at the answer to ２×９ and the press after
        // it ends the drill.
        for (int press = 4; press <= 18; ++press)
            click(form.button(CommandButton::Step));
        QCOMPARE(labelTexts(form), (QStringList{"２×９", "＝", "１８", "にく　じゅうはち"}));
        click(form.button(CommandButton::Step));
        QCOMPARE(labelTexts(form), (QStringList{"", "", "", "おしまいです"}));
        QVERIFY(!form.timer().isTicking());
    }

    void tableBoxesKeepTheWaysOfChoosingApart_data()
    {
        // A row's clicks are applied in order to one new form, which starts with box 13 checked.
        // Clicking 13 first therefore unchecks it and leaves no table chosen, while 2, 5, 10 ends
        // with 10 alone.
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("checkedAfter");
        QTest::newRow("table 3 unchecks all tables") << QList{3} << QList{3};
        QTest::newRow("tables 2 and 5, then 0 to 9") << QList{2, 5, 10} << QList{10};
        QTest::newRow("then all tables 1 to 9") << QList{2, 5, 10, 13} << QList{13};
        QTest::newRow("all tables unchecked by hand") << QList{13} << QList<int>{};
    }

    void tableBoxesKeepTheWaysOfChoosingApart()
    {
        QFETCH(QList<int>, clicks);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (int box : clicks)
            click(form.checkBox(static_cast<TableBox>(box)));
        QTEST(checkedTableBoxes(form), "checkedAfter");
        // The selection counts as changed even when the clicks leave no box checked.
        QCOMPARE(form.drillState().selection, Selection::Changed);
    }

    void spaceTogglesAFocusedBoxThroughTheSameRules()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.checkBox(TableBox::AllTablesWithZero)->setFocus();
        // Box 13 is checked at the start, so a result of 10 alone shows that toggling by key also
        // clears the other choice.
        QTest::keyClick(form.checkBox(TableBox::AllTablesWithZero), Qt::Key_Space);
        QCOMPARE(checkedTableBoxes(form), QList{10});
    }

    void changedTableRestartsTheStepDrillAtTheNextPress()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The first press shows １×１. The ×0 box is clicked between question and answer, and the
        // second press still gives that question's answer. Choosing table 5 makes the third press
        // begin anew, now at ５×０ because ×0 has come into effect.
        click(form.button(CommandButton::Step));
        click(form.checkBox(TableBox::MultiplierZero)); // ×0: no restart
        click(form.button(CommandButton::Step));
        QCOMPARE(form.label(DisplayLabel::Answer)->text(), "１");
        click(form.checkBox(TableBox::Table5));
        click(form.button(CommandButton::Step));
        QCOMPARE(labelTexts(form), (QStringList{"５×０", "＝", "", ""}));
    }

    void stepButtonDuringTimedDrillStopsTheTicks()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        click(form.button(CommandButton::TimedDrill));
        QVERIFY(form.timer().isTicking());
        QCOMPARE(form.timer().interval(), 1000u);
        // The first tick gives the answer to the question shown at the start, the second moves on
        // to the next question.
        emit form.timer().tick();
        QCOMPARE(labelTexts(form), (QStringList{"１×１", "＝", "１", "いんいちが　いち"}));
        emit form.timer().tick();
        QCOMPARE(form.label(DisplayLabel::Question)->text(), "１×２");

        // The step drill doesn't take over at １×２, where the timed drill stood; it begins at １×１
        // and goes on by presses alone.
        click(form.button(CommandButton::Step));
        QVERIFY(!form.timer().isTicking());
        QCOMPARE(labelTexts(form), (QStringList{"１×１", "＝", "", ""}));
        click(form.button(CommandButton::Step));
        QCOMPARE(form.label(DisplayLabel::Answer)->text(), "１");
    }

    void pauseListSetsTheTimedDrillsInterval()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.listBox()->setFocus();
        // End selects the last entry, a pause of 4 seconds, which reaches the timer as 4000 ms.
        QTest::keyClick(form.listBox(), Qt::Key_End);
        click(form.button(CommandButton::TimedDrill));
        QCOMPARE(form.timer().interval(), 4000u);
        QCOMPARE(form.drillState().pauseSeconds, 4);
    }

    // "おわる" and the title bar's close button take the same path: the window closes,
    // the event loop ends, and the exit code is 0, also in the middle of a drill.
    void quitting_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("おわる") << true;
        QTest::newRow("title bar close") << false;
    }

    void quitting()
    {
        QFETCH(bool, byButton);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        click(form.button(CommandButton::TimedDrill));
        // Queued before exec() so that it runs once the event loop is going; closing the window
        // earlier would leave no loop to end. The captured locals stay alive, because exec()
        // returns within this function.
        QTimer::singleShot(0, &form, [&] {
            if (byButton)
                click(form.button(CommandButton::Quit));
            else
                form.windowHandle()->close();
        });
        // exec() returns only when closing the window has ended the loop, so this line checks both
        // the end of the loop and the exit code.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form.isVisible());
    }

    // Nothing the user can do leaves the pause list without a selection; should it
    // happen, a timed drill starts with no tick and no error, and the window goes on.
    void pauseListWithoutSelectionStartsNoTicks()
    {
        QStringList reports;
        // Installed before the form is built, so an error reported during construction would be
        // collected too.
        const ErrorReporter previous =
            setErrorReporter([&](QWidget*, const QString& message) { reports.append(message); });
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.listBox()->clearSelection();
        click(form.button(CommandButton::TimedDrill));
        QCOMPARE(reports.size(), 0);
        QVERIFY(!form.timer().isTicking());
        // With no entry selected the pause is 0 seconds, and the timer is left stopped instead of
        // ticking at an interval of 0.
        QCOMPARE(form.drillState().pauseSeconds, 0);

        click(form.button(CommandButton::Step));
        QCOMPARE(form.label(DisplayLabel::Question)->text(), "１×１");
        // The collecting reporter refers to the local list of messages, so it must not stay
        // installed after this function returns.
        setErrorReporter(previous);
    }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after the class.
TAMIRESO_WINDOW_TEST_MAIN(TestWindowDrill)
#include "tst_window_drill.moc"
