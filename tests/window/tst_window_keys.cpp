/*
 * Sends simulated key presses to the drill window and compares its labels, and often its timer,
 * with the expected state of the drill. A test builds a new TForm1 in its own body, so no drill
 * position carries over between tests or data rows. Slots ending in _data fill a table, and the
 * slot of the same name without that ending fetches the columns by name and type. Where keys are
 * sent, showActive comes before the first of them. Ticks of a timed drill are emitted by hand, so
 * that no test has to sit out a pause.
 */
#include "app/command_line.h"
#include "ui/drill_window/tform1.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"

#include <QSignalSpy>
#include <QTimer>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

// What the drill did: the labels and whether the timer runs.
struct DrillSeen {
    // Four texts in the order question, equals sign, answer, message; the position in the list
    // tells which label a text belongs to.
    QStringList labels;
    bool ticking;
    // QCOMPARE needs this operator. The defaulted form compares both members, so right labels with
    // the timer in the wrong state still fail.
    bool operator==(const DrillSeen&) const = default;
};

// The result holds its own values, so a state taken before a key press can be compared with the
// one after it.
DrillSeen seen(const TForm1& form)
{
    return {labelTexts(form), form.timer().isTicking()};
}

// The first three labels are empty before a drill begins and the fourth asks whether to start; a
// row expecting this list says that the key took no step.
const QStringList kStart{"", "", "", "はじめますか？"};
// With all tables ticked, as the window starts, the ascending order begins at 1×1. The answer and
// message stay empty until the next step.
const QStringList kFirstQuestion{"１×１", "＝", "", ""};

// findChild looks at descendants and not at the object itself, so the form needs its own case,
// chosen by an empty name. A name that no child has gives null, and the caller uses the result
// unchecked, so rows must name existing controls.
QWidget* control(TForm1& form, const QString& name)
{
    return name.isEmpty() ? static_cast<QWidget*>(&form) : form.findChild<QWidget*>(name);
}

// QCOMPARE finds this overload through the namespace of DrillSeen when a comparison fails, and
// frees the returned array itself. The first question of a timed drill prints as "１×１ | ＝ |  |
// (ticking)", empty labels showing as gaps between the bars.
char* toString(const DrillSeen& seen)
{
    return QTest::toString(seen.labels.join(" | ") + (seen.ticking ? " (ticking)" : " (stopped)"));
}

} // namespace

class TestWindowKeys : public QObject {
    Q_OBJECT

private slots:
    // A key does what a click on its button does, wherever the focus is; the keys of
    // the focused control keep their meaning.
    void keysReachTheHandlersOfTheClicks_data()
    {
        QTest::addColumn<QString>("focus"); // a control's name, or empty for the window itself
        // Keys and modifiers travel as int and are cast back to the Qt types just before the
        // press; QFETCH must ask for the same type as the column has.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("ticking");

        // Declared as int because values streamed into a row must match the type of their column
        // exactly, and a bare Qt enum would not.
        const int none = Qt::NoModifier;
        const int keypad = Qt::KeypadModifier;
        QTest::newRow("Return on the window: one step") << "" << int(Qt::Key_Return) << none << kFirstQuestion << false;
        // The keypad's Enter has a key code of its own and carries the keypad modifier, so the row
        // for Return does not cover it.
        QTest::newRow("keypad Enter: one step") << "" << int(Qt::Key_Enter) << keypad << kFirstQuestion << false;
        QTest::newRow("Return on a focused table box: one step, the box unchanged")
            << "CheckBox5" << int(Qt::Key_Return) << none << kFirstQuestion << false;
        // A press of the focused button would start the timer while showing the same labels, so
        // the false in the last column is what tells the two apart.
        QTest::newRow("Return on the focused タイマーで: a step, not a timed drill")
            << "Button1" << int(Qt::Key_Return) << none << kFirstQuestion << false;
        // Had the key pressed the focused button, the window would have closed; the visibility
        // check at the end of the test catches that.
        QTest::newRow("Return on the focused おわる: a step, not the end")
            << "Button2" << int(Qt::Key_Return) << none << kFirstQuestion << false;
        QTest::newRow("Return in the pause list: one step")
            << "ListBox1" << int(Qt::Key_Return) << none << kFirstQuestion << false;
        // The focused button takes Space by itself, so a second handler for the key would step
        // twice and already show the answer. The bare first question rules out both no step and
        // two.
        QTest::newRow("Space on the focused ひとつずつ: exactly one step")
            << "Button3" << int(Qt::Key_Space) << none << kFirstQuestion << false;
        // F5 leaves the same labels as a single step; the ticking column alone proves that a timed
        // drill began.
        QTest::newRow("F5: a timed drill") << "" << int(Qt::Key_F5) << none << kFirstQuestion << true;
        QTest::newRow("F5 on the focused ひとつずつ: a timed drill")
            << "Button3" << int(Qt::Key_F5) << none << kFirstQuestion << true;
        QTest::newRow("Space on a focused box ticks it, no step")
            << "CheckBox5" << int(Qt::Key_Space) << none << kStart << false;
        QTest::newRow("Right in the order group, no step")
            << "RadioButton1" << int(Qt::Key_Right) << none << kStart << false;
        QTest::newRow("Page Down in the pause list, no step")
            << "ListBox1" << int(Qt::Key_PageDown) << none << kStart << false;
        // Space counts as a step in full screen, as fullScreenKeys shows, so this row guards the
        // border between the two modes. The row for Left does the same for stepping back.
        QTest::newRow("Space on the window outside full screen, no step")
            << "" << int(Qt::Key_Space) << none << kStart << false;
        QTest::newRow("Esc outside full screen does nothing") << "" << int(Qt::Key_Escape) << none << kStart << false;
        QTest::newRow("Shift+F5: a timed drill, as F5")
            << "" << int(Qt::Key_F5) << int(Qt::ShiftModifier) << kFirstQuestion << true;
        QTest::newRow("Page Up in the pause list, no step back")
            << "ListBox1" << int(Qt::Key_PageUp) << none << kStart << false;
        QTest::newRow("Left on the window outside full screen, nothing")
            << "" << int(Qt::Key_Left) << none << kStart << false;
    }

    void keysReachTheHandlersOfTheClicks()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, labels);
        QFETCH(bool, ticking);
        TForm1 form;
        // Qt fires a window's shortcuts only while that window is active, so this has to come
        // before the focus is set and the key is sent.
        showActive(form);
        QWidget* target = control(form, focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(seen(form), (DrillSeen{labels, ticking}));
        QVERIFY(form.isVisible());
    }

    // The keys the focused control keeps: Space ticks a box (through the table rules),
    // Tab moves on, the arrows and Page Down move the pause.
    void focusedControlsKeepTheirKeys()
    {
        TForm1 form;
        showActive(form);
        form.checkBox(TableBox::Table5)->setFocus();
        // Ticking one table also unticks the box for all tables, which leaves table 5 as the whole
        // drill; that is why the step below shows 5×1 and not 1×1.
        QTest::keyClick(form.checkBox(TableBox::Table5), Qt::Key_Space);
        QVERIFY(form.checkBox(TableBox::Table5)->isChecked());
        QVERIFY(!form.checkBox(TableBox::AllTables)->isChecked());
        QTest::keyClick(form.checkBox(TableBox::Table5), Qt::Key_Return);
        // Return must step without also toggling the focused box; a box that had been unticked
        // here would change which tables are drilled.
        QVERIFY(form.checkBox(TableBox::Table5)->isChecked());
        QCOMPARE(labelTexts(form), (QStringList{"５×１", "＝", "", ""}));

        QTest::keyClick(form.checkBox(TableBox::Table5), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.checkBox(TableBox::Table6));
        QTest::keyClick(form.checkBox(TableBox::Table6), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.checkBox(TableBox::Table5));

        form.listBox()->setFocus();
        // From the first item, index 0, Down goes to 1 and Page Down to the last of the four,
        // index 3. The labels are compared afterwards because Page Down is a step key in full
        // screen.
        QTest::keyClick(form.listBox(), Qt::Key_Down);
        QTest::keyClick(form.listBox(), Qt::Key_PageDown);
        QCOMPARE(form.listBox()->selectedIndex(), 3);
        QCOMPARE(labelTexts(form), (QStringList{"５×１", "＝", "", ""}));
    }

    void stepKeysRunAWholeStepDrill()
    {
        TForm1 form;
        showActive(form);
        form.checkBox(TableBox::Table9)->setFocus();
        QTest::keyClick(form.checkBox(TableBox::Table9), Qt::Key_Space); // table 9 alone
        // A question takes two presses, one to ask and one to answer, so press 17 asks question
        // (17 + 1) / 2 = 9. Odd presses use the keypad's Enter and even ones Return, which shows
        // that both keys move the same drill.
        for (int press = 1; press <= 17; ++press)
            QTest::keyClick(&form, press % 2 == 0 ? Qt::Key_Return : Qt::Key_Enter,
                            press % 2 == 0 ? Qt::NoModifier : Qt::KeypadModifier);
        QCOMPARE(labelTexts(form), (QStringList{"９×９", "＝", "", ""}));
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(labelTexts(form), (QStringList{"９×９", "＝", "８１", "くく　はちじゅういち"}));
        // Press 19 follows the ninth answer. No question is left, so the first three labels are
        // cleared and the closing message appears.
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(labelTexts(form), (QStringList{"", "", "", "おしまいです"}));
    }

    void ctrlQEndsTheProgramWithZero()
    {
        TForm1 form;
        showActive(form);
        QTest::keyClick(&form, Qt::Key_F5);
        QVERIFY(form.timer().isTicking());
        // The focus sits in the list and a timed drill is running, so the key has to work past a
        // focused control and an active timer.
        form.listBox()->setFocus();
        // The press is queued because exec blocks and a quit requested before the event loop runs
        // has no effect. The lambda may hold references to locals, since exec returns within this
        // same function.
        QTimer::singleShot(0, &form, [&] { QTest::keyClick(form.listBox(), Qt::Key_Q, Qt::ControlModifier); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form.isVisible());
    }

    void tooltipsNameTheKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("ひとつずつ") << "Button3"
                                    << "Enter";
        QTest::newRow("タイマーで") << "Button1"
                                    << "F5";
        QTest::newRow("おわる") << "Button2"
                                << "Ctrl+Q";
    }

    void tooltipsNameTheKeys()
    {
        QFETCH(QString, button);
        TForm1 form;
        // QTEST reads the expected value from the named column of the current row, so the tooltip
        // needs no QFETCH. Nor does the window have to be shown, since a tooltip is a plain
        // property.
        QTEST(form.findChild<QWidget*>(button)->toolTip(), "tooltip");
    }

    void zoomKeysStepThroughTheZooms()
    {
        TForm1 form;
        showActive(form);
        // Presses one key, with Ctrl unless told otherwise, and returns the zoom that results.
        // QCOMPARE evaluates its arguments once, so a comparison below stands for exactly one
        // press.
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
            QTest::keyClick(&form, key, modifiers);
            return form.zoomPercent();
        };
        QCOMPARE(press(Qt::Key_Equal), 125);
        QCOMPARE(press(Qt::Key_Plus), 150);
        QCOMPARE(press(Qt::Key_Minus), 125);
        QCOMPARE(press(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier), 150);
        // The window grows with the zoom: 468 × 1.5 = 702 and 690 × 1.5 = 1035.
        QCOMPARE(form.size(), QSize(702, 1035));
        QCOMPARE(press(Qt::Key_0), 100);
        QCOMPARE(form.size(), QSize(468, 690));
        QCOMPARE(press(Qt::Key_Minus), 100);
        // The zoom is 100 here, since Ctrl+Minus just left it there. Ten presses must end at 400;
        // equal steps of 25 would give 350.
        for (int i = 0; i < 10; ++i)
            press(Qt::Key_Equal);
        QCOMPARE(form.zoomPercent(), 400);
    }

    void fullScreenKeys()
    {
        TForm1 form;
        showActive(form);
        // The focus is put on this box on purpose: it is hidden in full screen, and the test later
        // checks that leaving full screen gives the focus back to it.
        form.checkBox(TableBox::Table3)->setFocus();
        QTest::keyClick(form.checkBox(TableBox::Table3), Qt::Key_Space); // table 3 alone
        QTest::keyClick(&form, Qt::Key_F11);
        // Two separate states: whether the form shows its full-screen display, and whether Qt
        // reports the window itself as full screen.
        QVERIFY(form.showsFullScreenDisplay());
        QVERIFY(form.isFullScreen());
        QVERIFY(!form.checkBox(TableBox::Table3)->isVisible());
        QVERIFY(!form.button(CommandButton::Step)->isVisible());
        QVERIFY(form.label(DisplayLabel::Question)->isVisible());

        // A presentation clicker's keys each take one step.
        const std::pair<Qt::Key, Qt::KeyboardModifiers> steps[] = {{Qt::Key_Space, Qt::NoModifier},
                                                                   {Qt::Key_PageDown, Qt::NoModifier},
                                                                   {Qt::Key_Right, Qt::NoModifier},
                                                                   {Qt::Key_Return, Qt::NoModifier},
                                                                   {Qt::Key_Enter, Qt::KeypadModifier}};
        // Entry i is the state after key i, so both arrays must stay equally long. Questions and
        // answers alternate, and the five keys run from 3×1 to the question 3×3.
        const QStringList after[] = {{"３×１", "＝", "", ""},
                                     {"３×１", "＝", "３", "さんいちが　さん"},
                                     {"３×２", "＝", "", ""},
                                     {"３×２", "＝", "６", "さんにが　ろく"},
                                     {"３×３", "＝", "", ""}};
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            // A real key press goes to the focused widget. The box that had the focus is hidden
            // now, so there may be none, and the form then takes the key.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, steps[i].first,
                            steps[i].second);
            QCOMPARE(labelTexts(form), after[i]);
        }
        // Zoom waits for the window.
        QTest::keyClick(&form, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(form.zoomPercent(), 100);

        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.showsFullScreenDisplay());
        // The window system may change the window state with a delay, so this check retries, while
        // the form's own display mode is expected to change at once.
        QTRY_VERIFY(!form.isFullScreen());
        QVERIFY(form.button(CommandButton::Step)->isVisible());
        QCOMPARE(QApplication::focusWidget(), form.checkBox(TableBox::Table3));
        QCOMPARE(labelTexts(form), after[4]); // the drill where it stands
        QTest::keyClick(form.checkBox(TableBox::Table3), Qt::Key_Space);
        QVERIFY(!form.checkBox(TableBox::Table3)->isChecked()); // Space is the box's again
        QCOMPARE(labelTexts(form), after[4]);

        // F11 works both ways, so the second press has to leave full screen just as Esc did.
        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(form.showsFullScreenDisplay());
        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(!form.showsFullScreenDisplay());
    }

    // A clicker's "previous": Page Up and ← go one step back in the step drill, in
    // full screen; the next step forward goes on from there.
    void clickerStepsBackInFullScreen()
    {
        TForm1 form;
        showActive(form);
        form.checkBox(TableBox::Table3)->click(); // table 3 alone
        // With the cue on, a question shows the start of its recitation in the message label.
        // Going back is then checked in two labels: the answer must vanish and the message shrink
        // to the cue.
        form.checkBox(TableBox::ShowCue)->click();
        QTest::keyClick(&form, Qt::Key_F11);
        // Three steps are question 1, answer 1 and question 2, which leaves three states to walk
        // back through.
        for (int press = 0; press < 3; ++press)
            QTest::keyClick(&form, Qt::Key_PageDown); // question 2
        QCOMPARE(labelTexts(form), (QStringList{"３×２", "＝", "", "さんにが"}));
        // Stepping back undoes one step and not a whole question: from 3×2 it returns to the
        // answer of 3×1.
        QTest::keyClick(&form, Qt::Key_PageUp);
        QCOMPARE(labelTexts(form), (QStringList{"３×１", "＝", "３", "さんいちが　さん"}));
        QTest::keyClick(&form, Qt::Key_Left);
        QCOMPARE(labelTexts(form), (QStringList{"３×１", "＝", "", "さんいちが"}));
        QTest::keyClick(&form, Qt::Key_Left); // the first question: nothing
        QCOMPARE(labelTexts(form), (QStringList{"３×１", "＝", "", "さんいちが"}));
        // The refused step back must not have moved the position, so one step forward shows the
        // first answer again.
        QTest::keyClick(&form, Qt::Key_Right);
        QCOMPARE(labelTexts(form), (QStringList{"３×１", "＝", "３", "さんいちが　さん"}));
        // In a timed drill they do nothing.
        QTest::keyClick(&form, Qt::Key_F5);
        // The tick takes the timed drill on by one state, so that Page Up would have an earlier
        // one to return to.
        emit form.timer().tick();
        const QStringList timed = labelTexts(form);
        QTest::keyClick(&form, Qt::Key_PageUp);
        QCOMPARE(labelTexts(form), timed);
        QVERIFY(form.timer().isTicking());
    }

    // A clicker's "next" in full screen must not throw a running timed drill back to
    // its first question; in the window Enter steps as "ひとつずつ", which starts over.
    void stepKeysDuringATimedDrill_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("startsOver");
        const int none = Qt::NoModifier;
        // These five rows use the keys that fullScreenKeys steps with. In a timed drill the same
        // keys must leave both the labels and the timer as they are.
        QTest::newRow("full screen, Space: the drill runs on") << true << int(Qt::Key_Space) << none << false;
        QTest::newRow("full screen, Page Down: the drill runs on") << true << int(Qt::Key_PageDown) << none << false;
        QTest::newRow("full screen, →: the drill runs on") << true << int(Qt::Key_Right) << none << false;
        QTest::newRow("full screen, Return: the drill runs on") << true << int(Qt::Key_Return) << none << false;
        QTest::newRow("full screen, keypad Enter: the drill runs on")
            << true << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
        QTest::newRow("window, Return: a step drill from the start") << false << int(Qt::Key_Return) << none << true;
    }

    void stepKeysDuringATimedDrill()
    {
        QFETCH(bool, fullScreen);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, startsOver);
        TForm1 form;
        showActive(form);
        form.checkBox(TableBox::Table3)->click(); // table 3 alone
        if (fullScreen)
            QTest::keyClick(&form, Qt::Key_F11);
        QTest::keyClick(&form, Qt::Key_F5);
        // F5 shows 3×1, the first tick its answer and the second the question 3×2.
        for (int tick = 0; tick < 2; ++tick)
            emit form.timer().tick();
        const DrillSeen running = seen(form);
        // Makes sure the drill has left its first question; otherwise starting over and running on
        // would show the same question.
        QCOMPARE(running.labels.first(), "３×２");
        QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (startsOver)
            QCOMPARE(seen(form), (DrillSeen{{"３×１", "＝", "", ""}, false}));
        else
            QCOMPARE(seen(form), running);
        // B still holds the drill and a step key lifts the black, without a step.
        const DrillSeen beforeBlack = seen(form);
        QTest::keyClick(&form, Qt::Key_B);
        QVERIFY(form.isBlank());
        QTest::keyClick(&form, Qt::Key_Return);
        // In the window row the drill stands at the question 3×1, where an ordinary Return would
        // show the answer 3. Unchanged labels therefore prove that this press went into lifting
        // the black.
        QCOMPARE(seen(form).labels, beforeBlack.labels);
        QVERIFY(!form.isBlank());
        QCOMPARE(form.showsFullScreenDisplay(), fullScreen);
    }

    // Ctrl+T and Ctrl+R are hidden buttons' keys in full screen, and a hidden button's
    // key does not fire: they are the window's there.
    void buttonKeysWorkInFullScreen_data()
    {
        QTest::addColumn<bool>("startedInFullScreen");
        QTest::newRow("F11 pressed") << false;
        QTest::newRow("started with --full-screen") << true;
    }

    void buttonKeysWorkInFullScreen()
    {
        QFETCH(bool, startedInFullScreen);
        TForm1 form;
        // The start option is applied before the window shows, while F11 needs a window that is
        // already active; hence the two separate places.
        if (startedInFullScreen)
            form.applyStartOptions(parseCommandLine({"tamireso", "--full-screen"}).options);
        showActive(form);
        if (!startedInFullScreen)
            QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(form.showsFullScreenDisplay());
        // A spy counts from its construction on, so it has to exist before the first Ctrl+T.
        QSignalSpy requested(&form, &TForm1::quizRequested);
        QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
        QTRY_COMPARE(requested.count(), 1);
        // Not while a timed drill runs, as with the button.
        QTest::keyClick(&form, Qt::Key_F5);
        QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
        // A signal that must not come cannot be waited for, so a fixed time lets a late one arrive
        // before the count is checked again.
        QTest::qWait(100);
        QCOMPARE(requested.count(), 1);
    }

    // --help names every key the window answers to.
    void helpListsEveryKey()
    {
        TForm1 form;
        const QString help = parseCommandLine({"tamireso", "--help"}).standardOutput;
        // Qt's portable names of the keys, as the help spells them.
        const QList<std::pair<QString, QString>> spelled{{"PgDown", "Page Down"},
                                                         {"PgUp", "Page Up"},
                                                         {"Return", "Enter"},
                                                         {"Ctrl++", "Ctrl+Plus"},
                                                         {"Ctrl+-", "Ctrl+Minus"}};
        QStringList keys;
        // An action can have several shortcuts, and each must be in the help. The voice toggle
        // keeps its shortcut on the control itself, so it is added separately below.
        for (const QAction* action : form.actions()) {
            for (const QKeySequence& sequence : action->shortcuts())
                keys.append(sequence.toString(QKeySequence::PortableText));
        }
        keys.append(form.voiceToggle()->shortcut().toString(QKeySequence::PortableText));
        // Without this check an empty list of keys would pass the loop below without testing
        // anything.
        QVERIFY(keys.size() > 10);
        for (QString key : keys) {
            // The whole key text must match, so "Ctrl++" becomes "Ctrl+Plus" and a key that is not
            // in the list is looked up as Qt writes it.
            for (const auto& [portable, written] : spelled) {
                if (key == portable)
                    key = written;
            }
            QVERIFY2(help.contains(key), qPrintable(key));
        }
    }
};

// The moc include below must stay. The class with Q_OBJECT is defined in a source file, and Qt
// Test finds the slots through the meta-object code that the include brings in.
TAMIRESO_WINDOW_TEST_MAIN(TestWindowKeys)
#include "tst_window_keys.moc"
