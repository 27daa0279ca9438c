// A clicker's "blank screen" (B or "."): the drill's display goes plain black and a
// running timed drill holds; B, "." or a step key brings it back as it was. In full
// screen the pointer hides while the mouse is still.
#include "ui/common/pointer_hider.h"
#include "ui/drill_window/tform1.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"

#include <QAccessible>

using namespace tamireso;
using tamireso::testing::labelTexts;
using tamireso::testing::showActive;

namespace {

QList<DrillLabel*> labels(const TForm1& form)
{
    return {form.label(DisplayLabel::Question), form.label(DisplayLabel::Equals), form.label(DisplayLabel::Answer),
            form.label(DisplayLabel::Message)};
}

// The colour the window shows at a point of its own.
QRgb shownAt(TForm1& form, QPoint point)
{
    return form.grab().toImage().pixel(point);
}

} // namespace

class TestWindowBlank : public QObject {
    Q_OBJECT

private slots:
    void blankHidesTheDisplayAndNamesItself_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<int>("key");
        QTest::newRow("B in the window") << false << int(Qt::Key_B);
        QTest::newRow("\".\" in the window") << false << int(Qt::Key_Period);
        QTest::newRow("B in full screen") << true << int(Qt::Key_B);
        QTest::newRow("\".\" in full screen") << true << int(Qt::Key_Period);
    }

    void blankHidesTheDisplayAndNamesItself()
    {
        QFETCH(bool, fullScreen);
        QFETCH(int, key);
        TForm1 form;
        showActive(form);
        if (fullScreen)
            QTest::keyClick(&form, Qt::Key_F11);
        form.checkBox(TableBox::Table8)->click();
        form.checkBox(TableBox::AllTables)->click(); // all tables again, so 8 goes
        QTest::keyClick(&form, Qt::Key_Return);
        QTest::keyClick(&form, Qt::Key_Return);
        const QStringList shown = labelTexts(form);
        QCOMPARE(shown, (QStringList{"１×１", "＝", "１", "いんいちが　いち"}));

        QTest::keyClick(&form, Qt::Key(key));
        QVERIFY(form.isBlank());
        const BlankDisplay* blank = form.blankDisplay();
        QVERIFY(blank->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<BlankDisplay*>(blank))->text(QAccessible::Name),
                 "まっくら");
        for (DrillLabel* label : labels(form)) {
            // Not read as if it showed: hidden, and so invisible to assistive technology.
            QVERIFY(!label->isVisible());
            QVERIFY(QAccessible::queryAccessibleInterface(label)->state().invisible);
            QCOMPARE(shownAt(form, label->geometry().center()), qRgb(0, 0, 0));
        }
        if (fullScreen) {
            QCOMPARE(blank->geometry(), form.rect());
            QCOMPARE(shownAt(form, QPoint(2, 2)), qRgb(0, 0, 0));
        } else {
            // The voice's toggle stays to be seen and pressed; the choices are untouched.
            const QRect toggle = form.voiceToggle()->geometry();
            QVERIFY(!blank->mask().translated(blank->pos()).intersects(toggle));
            QVERIFY(form.checkBox(TableBox::Table1)->isVisible());
            QVERIFY(shownAt(form, form.checkBox(TableBox::Table1)->geometry().center()) != qRgb(0, 0, 0));
        }

        // Back as it was, with the same key; no step was taken.
        QTest::keyClick(&form, Qt::Key(key));
        QVERIFY(!form.isBlank());
        QVERIFY(!blank->isVisible());
        for (DrillLabel* label : labels(form))
            QVERIFY(label->isVisible());
        QCOMPARE(labelTexts(form), shown);
    }

    // Any key or button that steps only brings the display back.
    void stepKeysOnlyBringItBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << false;
        QTest::newRow("Shift+F5") << int(Qt::Key_F5) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Page Down in full screen") << int(Qt::Key_PageDown) << int(Qt::NoModifier) << true;
        QTest::newRow("Space in full screen") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
        QTest::newRow("Right in full screen") << int(Qt::Key_Right) << int(Qt::NoModifier) << true;
        QTest::newRow("Page Up in full screen") << int(Qt::Key_PageUp) << int(Qt::NoModifier) << true;
        QTest::newRow("Left in full screen") << int(Qt::Key_Left) << int(Qt::NoModifier) << true;
    }

    void stepKeysOnlyBringItBack()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, fullScreen);
        TForm1 form;
        showActive(form);
        if (fullScreen)
            QTest::keyClick(&form, Qt::Key_F11);
        for (int press = 0; press < 3; ++press)
            QTest::keyClick(&form, Qt::Key_Return); // question 2 of a step drill
        const QStringList shown = labelTexts(form);
        QTest::keyClick(&form, Qt::Key_B);
        QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!form.isBlank());
        QCOMPARE(labelTexts(form), shown);
        QVERIFY(!form.timer().isTicking());
        QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); // now it acts
        QVERIFY(labelTexts(form) != shown);
    }

    void stepButtonOnlyBringsItBack()
    {
        TForm1 form;
        showActive(form);
        form.button(CommandButton::Step)->click();
        QTest::keyClick(&form, Qt::Key_Period);
        form.button(CommandButton::Step)->click();
        QVERIFY(!form.isBlank());
        QCOMPARE(labelTexts(form), (QStringList{"１×１", "＝", "", ""}));
    }

    // A running timed drill holds while blank and goes on after; its rhythm is the
    // drill core's (tst_sequencer: the next step one full pause after the resume).
    void timedDrillHoldsWhileBlank()
    {
        TForm1 form;
        showActive(form);
        QTest::keyClick(&form, Qt::Key_F11);
        QTest::keyClick(&form, Qt::Key_F5);
        QVERIFY(form.timer().isTicking());
        QTest::keyClick(&form, Qt::Key_B);
        QVERIFY(!form.timer().isTicking());
        const QStringList shown = labelTexts(form);
        QTest::keyClick(&form, Qt::Key_B);
        QVERIFY(form.timer().isTicking());
        QCOMPARE(form.timer().interval(), 1000u);
        QCOMPARE(labelTexts(form), shown);

        // Esc leaves full screen and the black together, and the drill goes on.
        QTest::keyClick(&form, Qt::Key_Period);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.showsFullScreenDisplay());
        QVERIFY(!form.isBlank());
        QVERIFY(form.timer().isTicking());
        QVERIFY(form.label(DisplayLabel::Question)->isVisible());
    }

    // The pointer hides in full screen only, after 2 s still.
    void pointerHidesInFullScreenOnly()
    {
        TForm1 form;
        showActive(form);
        QVERIFY(!form.pointerHider().isActive());
        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(form.pointerHider().isActive());
        QCOMPARE(form.pointerHider().delay(), PointerHider::kDelay);
        QCOMPARE(PointerHider::kDelay, std::chrono::milliseconds(2000));
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.pointerHider().isActive());
        QVERIFY(!form.pointerHider().pointerHidden());
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestWindowBlank)
#include "tst_window_blank.moc"
