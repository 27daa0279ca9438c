/*
 * Holds the drill window against the layout tables it is built from, for "Windows", which has a
 * view of its own, and for "Android", which gets the base layout. The layout is worked out apart
 * from the window, then each control is found by its object name or through the window's accessors
 * and compared with its row. The further tests act on the window with clicks, keys, new texts and
 * resizing, and read back what is drawn, selected or exposed to a screen reader. Tests that need
 * real geometry or input first show the window and wait until it is exposed.
 */
#include "ui/form_layout.h"
#include "ui/qt_text.h"
#include "ui/tform1.h"
#include "window_test_main.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>

using namespace tamireso;

namespace {

// Callers keep the result in a local of their own, so that the rows they refer to last as long as
// the test needs them.
FormLayout expectedLayout(const QString& device)
{
    return layoutForDevice(device.toStdString());
}

// The room the style leaves for a control's caption, in the control's own unscaled
// coordinates, against the width of the caption at its font.
std::pair<int, int> captionRoomAndWidth(QAbstractButton* control, double scaleX)
{
    // Only the width is divided by the scale, as only widths are compared: a control 90 px wide at
    // a scale of 0.75 is measured as 120 px. The caption's font is not scaled down either, so both
    // numbers of the pair are in the same unscaled pixels.
    QStyleOptionButton option;
    option.initFrom(control);
    option.text = control->text();
    option.rect = QRect(0, 0, static_cast<int>(control->width() / scaleX), control->height());
    // The style sets aside room for the indicator of a radio button or a check box, so each kind
    // needs its own sub-element. Asking for the push button's contents throughout would give the
    // wrong room for the other two.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QRadioButton*>(control))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<QCheckBox*>(control))
        contents = QStyle::SE_CheckBoxContents;
    const int room = control->style()->subElementRect(contents, &option, control).width();
    return {room, QFontMetrics(control->font()).horizontalAdvance(control->text())};
}

// One row for each device and control, named like "Windows: Button1", so that a failure names the
// control at fault and the others are still tested. The columns must be declared before the first
// row, and each row's values follow in the same order.
void addDeviceRows()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("control");
    for (const QString device : {"Windows", "Android"}) {
        const FormLayout layout = expectedLayout(device);
        for (const ControlRow& row : layout.controls) {
            const QString name = QString::fromLatin1(row.name);
            QTest::newRow(qPrintable(device + ": " + name)) << device << name;
        }
    }
}

} // namespace

// No window is shared between tests: each builds its own TForm1, so a text, selection or size left
// by one test cannot reach the next.
class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    // The values are written out here and not taken from a table, so that a slip in the layout
    // data itself is noticed. The other tests compare the window with that same data and would
    // follow the slip.
    void desktopViewChangesWhatItLists()
    {
        const FormLayout desktop = expectedLayout("Windows");
        const FormLayout& base = baseLayout();
        QCOMPARE(base.clientHeight, 677);
        QCOMPARE(desktop.clientHeight, 690);
        QCOMPARE(desktop.clientWidth, 468);
        QCOMPARE(desktop.control("CheckBox11").x, 161);
        const ControlRow& list = desktop.control("ListBox1");
        QCOMPARE((std::array{list.x, list.y, list.width, list.height}), (std::array{161, 498, 80, 81}));
        QCOMPARE((std::array{list.scaleX, list.scaleY}), (std::array{2.0, 2.0}));
        const ControlRow& timed = desktop.control("Button1");
        QCOMPARE((std::array{timed.x, timed.y, timed.width, timed.height}), (std::array{336, 495, 96, 76}));
        QCOMPARE(toQString(timed.text), "タイマーで");
        QCOMPARE(toQString(base.control("Button1").text), "←はじめる");
        QCOMPARE(desktop.control("Button2").x, 336);
        QCOMPARE((std::array{desktop.control("Button3").x, desktop.control("Button3").y}), (std::array{336, 597}));

        // Rows are paired by index, so both layouts must list their controls in the same order;
        // the comparison of names guards that. With the count fixed at 5, a view that also changed
        // some further row would fail here even though the values above still held.
        int changed = 0;
        for (std::size_t i = 0; i < base.controls.size(); ++i) {
            const ControlRow& before = base.controls[i];
            const ControlRow& after = desktop.controls[i];
            QCOMPARE(after.name, before.name);
            const bool same = before.x == after.x && before.y == after.y && before.width == after.width &&
                              before.height == after.height && before.text == after.text &&
                              before.scaleX == after.scaleX && before.fontPx == after.fontPx;
            changed += same ? 0 : 1;
        }
        QCOMPARE(changed, 5);
    }

    void controlsFollowTheLayout_data() { addDeviceRows(); }

    void controlsFollowTheLayout()
    {
        QFETCH(QString, device);
        QFETCH(QString, control);
        TForm1 form(device.toStdString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const FormLayout layout = expectedLayout(device);
        const ControlRow& row = layout.control(control.toStdString());
        QWidget* widget = form.findChild<QWidget*>(control);
        QVERIFY(widget);
        // A widget's position is relative to its parent, so it can be compared with the row's
        // coordinates only while the control sits directly on the form.
        QCOMPARE(widget->parentWidget(), &form);

        const QString text = toQString(row.text);
        // The row holds the size before scaling, and the widget has the scaled one, rounded to
        // whole pixels. The desktop's ListBox1 is 80 × 81 at a scale of 2, so its widget must be
        // 160 × 162.
        const int designedWidth = static_cast<int>(std::lround(row.width * row.scaleX));
        QCOMPARE(widget->pos(), QPoint(row.x, row.y));
        QCOMPARE(widget->height(), static_cast<int>(std::lround(row.height * row.scaleY)));

        switch (row.kind) {
        case ControlKind::Label: {
            auto* label = qobject_cast<DrillLabel*>(widget);
            QVERIFY(label);
            QCOMPARE(label->width(), designedWidth);
            QCOMPARE(label->font().pixelSize(), row.fontPx);
            // A label takes no part in input: it is no stop for the Tab key, and mouse events pass
            // through it to what lies beneath.
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
            QCOMPARE(label->text(),
                     control == "Label4" ? "はじめますか？" : ""); // the creation replaced the design text
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::PushButton: {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            QVERIFY(button);
            QCOMPARE(button->text(), text);
            QCOMPARE(button->font().pixelSize(), row.fontPx);
            // The designed width, or wider to the right where the whole caption needs it.
            QCOMPARE(button->width(), std::max(designedWidth, button->width()));
            // The width alone does not show that the caption fits, since the indicator and margins
            // take part of it. The style is therefore asked what is left for the text.
            const auto [room, captionWidth] = captionRoomAndWidth(button, row.scaleX);
            QVERIFY2(
                room >= captionWidth,
                qPrintable(
                    QStringLiteral("%1 has %2 px for a caption %3 px wide").arg(control).arg(room).arg(captionWidth)));
            QCOMPARE(button->isChecked(), row.checked);
            // A colour of 0 in the row skips this check, so such a control may have whatever
            // colour its palette gives.
            if (row.textColour != 0)
                QCOMPARE(button->palette().color(QPalette::WindowText).rgba(), row.textColour);
            // Masked, because a focus policy may also contain click or wheel focus, which is of no
            // interest here.
            QCOMPARE(button->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
            if (auto* radio = qobject_cast<ScaledRadioButton*>(button))
                QCOMPARE(radio->scaleX(), row.scaleX);
            break;
        }
        // The row's text holds the items separated by line breaks. Unlike the labels and buttons,
        // whose font is the row's fontPx as it stands, the list's font grows with its vertical
        // scale.
        case ControlKind::ListBox: {
            auto* list = qobject_cast<PauseList*>(widget);
            QVERIFY(list);
            QCOMPARE(list->width(), designedWidth);
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items.append(list->item(i)->text());
            QCOMPARE(items, text.split('\n'));
            QCOMPARE(list->font().pixelSize(), static_cast<int>(std::lround(row.fontPx * row.scaleY)));
            QCOMPARE(list->selectedIndex(), 0);
            // At the desktop's scale of 2 an item is 19 × 2 = 38 px high, so four take 152 px of
            // the 162 px high list. That leaves 10 px for the frame, and a taller item could push
            // the last one out of view.
            for (int i = 0; i < list->count(); ++i) {
                const QRect drawn = list->visualItemRect(list->item(i));
                QCOMPARE(drawn.height(), static_cast<int>(std::lround(19 * row.scaleY)));
                QVERIFY(list->viewport()->rect().contains(drawn)); // all four show whole
            }
            break;
        }
        }
    }

    // The window keeps each control as its creation returned it, at its designer's
    // number: a slip there would drill the wrong box.
    void accessorsReachTheNumberedControls()
    {
        TForm1 form;
        const auto named = [](const QString& kind, int number) { return kind + QString::number(number); };
        for (int number = 1; number <= 4; ++number)
            QCOMPARE(form.label(number)->objectName(), named("Label", number));
        for (int number = 1; number <= 13; ++number)
            QCOMPARE(form.checkBox(static_cast<TableBox>(number))->objectName(), named("CheckBox", number));
        for (int number = 1; number <= 3; ++number) {
            QCOMPARE(form.radioButton(static_cast<OrderButton>(number))->objectName(), named("RadioButton", number));
            QCOMPARE(form.button(number)->objectName(), named("Button", number));
        }
        // 4 labels, 13 check boxes, 3 radio buttons, 3 buttons and this list make up the 24. Only
        // direct children are counted below, or the list's own inner widgets would be added.
        QCOMPARE(form.listBox()->objectName(), "ListBox1");
        // The 24 designed controls and the voice's toggle, an addition.
        QCOMPARE(form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 25);
    }

    void windowFrameAndTabOrder_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("desktop") << "Windows";
        QTest::newRow("device without a view: the base layout") << "Android";
    }

    void windowFrameAndTabOrder()
    {
        QFETCH(QString, device);
        TForm1 form(device.toStdString());
        const FormLayout layout = expectedLayout(device);
        QCOMPARE(form.windowTitle(), "Tamireso");
        QCOMPARE(form.size(), QSize(layout.clientWidth, layout.clientHeight));
        QVERIFY(form.windowFlags() & Qt::WindowMinMaxButtonsHint);
        QVERIFY(!(form.windowFlags() & Qt::WindowContextHelpButtonHint));
        // A window of fixed size has the same minimum and maximum, so a difference shows that it
        // can be resized.
        QVERIFY(form.minimumSize() != form.maximumSize());

        // The order of the rows is the expected tab order. Labels are left out, as they take no
        // focus.
        QStringList focusable;
        for (const ControlRow& row : layout.controls) {
            if (row.kind != ControlKind::Label)
                focusable.append(QString::fromLatin1(row.name));
        }
        QStringList tabOrder{focusable.first()};
        // The focus chain is a ring that also holds widgets Tab does not stop at and others
        // outside the layout, such as the voice's toggle, so both are filtered out. The loop ends
        // by the number found: if a control were missing, the walk would come round and add an
        // earlier name again, and the comparison would fail instead of the loop running on.
        for (QWidget* w = form.findChild<QWidget*>(focusable.first())->nextInFocusChain();
             tabOrder.size() < focusable.size(); w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) != 0 && focusable.contains(w->objectName()))
                tabOrder.append(w->objectName());
        }
        QCOMPARE(tabOrder, focusable);
    }

    void resizingMovesNothing()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Geometries are kept by object name, relative to the window, so moving the window itself
        // would not count as a change.
        QHash<QString, QRect> before;
        for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            before.insert(child->objectName(), child->geometry());
        // One size is above the desktop layout's 468 × 690 and one below it, so both spare room
        // and lack of room are tried, with no reset between them.
        form.resize(900, 1000);
        form.resize(300, 200);
        for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QCOMPARE(child->geometry(), before.value(child->objectName()));
    }

    // Every question, answer and recitation shows whole on one line: at 42 px where it
    // fits, else at the largest size that does.
    void drillTextsShowWholeOnOneLine_data()
    {
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("column");
        QTest::newRow("questions in Label1") << 1 << 1;
        QTest::newRow("answers in Label3") << 3 << 2;
        QTest::newRow("cues in Label4") << 4 << 3;
        QTest::newRow("recitations in Label4") << 4 << 4;
    }

    // The column numbers pick the text from a question's row: 1 the question, 2 the answer, 3 the
    // cue and 4 the recitation. Cues and recitations share Label4, so both must fit its width.
    void drillTextsShowWholeOnOneLine()
    {
        QFETCH(int, label);
        QFETCH(int, column);
        TForm1 form;
        DrillLabel* target = form.label(label);
        for (const auto& tableRow : form.recitationTable()) {
            for (QuestionRow row : tableRow) {
                const QString text = toQString(row.column(column));
                target->setText(text, DrillLabel::Fit::ShrinkToOneLine);
                QCOMPARE(target->drawnLines(), QStringList{text});
                const int size = target->drawnPixelSize();
                // A copy of the label's font is measured, so that other sizes can be tried without
                // touching the label.
                QFont font = target->font();
                font.setPixelSize(size);
                QVERIFY2(QFontMetricsF(font).horizontalAdvance(text) <= target->width(), qPrintable(text));
                // Checked from both sides: a text drawn at 37 px must fit at 37 and be too wide at
                // 38, which proves that no larger size was possible. At 42 px there is nothing to
                // prove, as that is the upper limit.
                if (size < 42) {
                    font.setPixelSize(size + 1);
                    QVERIFY2(QFontMetricsF(font).horizontalAdvance(text) > target->width(), qPrintable(text));
                }
            }
        }
        // Twelve full-width characters at 42 px come to about 504 px, more than even the desktop
        // window's 468 px, so Label4 has to shrink them.
        target->setText("ろくろく　さんじゅうろく", DrillLabel::Fit::ShrinkToOneLine);
        if (label == 4)
            QVERIFY(target->drawnPixelSize() < 42);
        // The short text after the long one must be back at 42 px: the size is worked out anew for
        // each text, not carried over from the last.
        target->setText("１", DrillLabel::Fit::ShrinkToOneLine);
        QCOMPARE(target->drawnPixelSize(), 42);
    }

    void otherTextsWrapThenElide()
    {
        // Without the fit argument the size stays at 42 px and a text too long for the label is
        // cut with an ellipsis instead of being shrunk.
        TForm1 form;
        form.label(1)->setText("被乗数");
        const QStringList lines = form.label(1)->drawnLines();
        QCOMPARE(lines.size(), 1); // one 42 px line is already taller than the label
        QVERIFY(lines.first().endsWith(u'…'));
        QCOMPARE(form.label(1)->drawnPixelSize(), 42);
        QCOMPARE(form.label(4)->drawnLines(), QStringList{"はじめますか？"});
        QCOMPARE(form.label(4)->drawnPixelSize(), 42);
    }

    void pauseListKeepsOneSelectedItem()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PauseList* list = form.listBox();
        // An item view receives its mouse events on the viewport, and the item rectangles are in
        // the viewport's coordinates too, so clicks are aimed there and not at the list.
        QWidget* area = list->viewport();
        const auto centreOf = [&](int item) { return list->visualItemRect(list->item(item)).center(); };

        QTest::mouseClick(area, Qt::LeftButton, {}, centreOf(2));
        QCOMPARE(list->selectedIndex(), 2);
        // In an ordinary single-selection list Ctrl and a click on the selected item clears the
        // selection. This list must keep it, as there must be a pause selected at any time.
        QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, centreOf(2));
        QCOMPARE(list->selectedIndex(), 2);
        QTest::mouseClick(area, Qt::LeftButton, {}, centreOf(2));
        QCOMPARE(list->selectedIndex(), 2);
        // The point lies 4 px under the last item, and the check that no item is there comes
        // first; otherwise the two clicks would prove nothing about empty space.
        const QPoint belowTheItems(area->width() / 2, list->visualItemRect(list->item(3)).bottom() + 4);
        QVERIFY(!list->indexAt(belowTheItems).isValid());
        QTest::mouseClick(area, Qt::LeftButton, {}, belowTheItems);
        QCOMPARE(list->selectedIndex(), 2);
        QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, belowTheItems);
        QCOMPARE(list->selectedIndex(), 2);
        // Pressed on one item and released on the next: the selection ends where the pointer does.
        QTest::mousePress(area, Qt::LeftButton, {}, centreOf(0));
        QTest::mouseMove(area, centreOf(1));
        QTest::mouseRelease(area, Qt::LeftButton, {}, centreOf(1));
        QCOMPARE(list->selectedIndex(), 1);

        list->setFocus();
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Down, {}},
                                                                  {Qt::Key_Down, {}},
                                                                  {Qt::Key_Space, Qt::ControlModifier},
                                                                  {Qt::Key_Home, {}},
                                                                  {Qt::Key_Up, {}},
                                                                  {Qt::Key_End, {}},
                                                                  {Qt::Key_PageUp, {}},
                                                                  {Qt::Key_PageDown, {}},
                                                                  {Qt::Key_Up, Qt::ControlModifier},
                                                                  {Qt::Key_Space, Qt::ControlModifier}};
        // The keys start from item 1, left by the drag. Down twice gives 2 and 3, Home and End go
        // to 0 and 3, and Up at 0 stays there. Page Up and Page Down cross the whole list, since
        // all four items are in view. Ctrl+Up moves the selection from 3 to 2 as plain Up would,
        // and Ctrl+Space never clears it.
        const int expected[] = {2, 3, 3, 0, 0, 3, 0, 3, 2, 2};
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            QTest::keyClick(list, keys[i].first, keys[i].second);
            QCOMPARE(list->selectedIndex(), expected[i]);
        }
    }

    void squeezedRadioButtonTakesClicksOnItsWholeCaption()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ScaledRadioButton* descending = form.radioButton(OrderButton::Descending);
        // Clicked 3 px inside the right edge and later 5 px inside the left one, so the area that
        // takes clicks must span the button's whole width as drawn.
        QTest::mouseClick(descending, Qt::LeftButton, {}, QPoint(descending->width() - 3, descending->height() / 2));
        QVERIFY(descending->isChecked());
        QVERIFY(!form.radioButton(OrderButton::Ascending)->isChecked());
        QTest::mouseClick(descending, Qt::LeftButton, {}, QPoint(5, descending->height() / 2));
        QVERIFY(descending->isChecked()); // a click on the selected one leaves it selected
    }

    void assistiveTechnologySeesEveryControl_data() { addDeviceRows(); }

    void assistiveTechnologySeesEveryControl()
    {
        QFETCH(QString, device);
        QFETCH(QString, control);
        TForm1 form(device.toStdString());
        QWidget* widget = form.findChild<QWidget*>(control);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        const FormLayout layout = expectedLayout(device);
        const ControlRow& row = layout.control(control.toStdString());
        // Labels are compared with the text they show now, as creation has replaced the design
        // text; the other captions still come from the row. The checked state is a bit-field,
        // converted so that two bools are compared.
        switch (row.kind) {
        case ControlKind::Label:
            QCOMPARE(accessible->role(), QAccessible::StaticText);
            QCOMPARE(accessible->text(QAccessible::Name), qobject_cast<QLabel*>(widget)->text());
            break;
        case ControlKind::CheckBox:
            QCOMPARE(accessible->role(), QAccessible::CheckBox);
            QCOMPARE(accessible->text(QAccessible::Name), toQString(row.text));
            QCOMPARE(bool(accessible->state().checked), row.checked);
            break;
        case ControlKind::RadioButton:
            QCOMPARE(accessible->role(), QAccessible::RadioButton);
            QCOMPARE(accessible->text(QAccessible::Name), toQString(row.text));
            QCOMPARE(bool(accessible->state().checked), row.checked);
            break;
        case ControlKind::PushButton:
            QCOMPARE(accessible->role(), QAccessible::Button);
            QCOMPARE(accessible->text(QAccessible::Name), toQString(row.text));
            break;
        case ControlKind::ListBox: {
            QCOMPARE(accessible->role(), QAccessible::List);
            QCOMPARE(accessible->childCount(), 4);
            // The items are the list's accessible children, and the first is already selected in a
            // new window.
            QAccessibleInterface* first = accessible->child(0);
            QCOMPARE(first->text(QAccessible::Name), "１びょうおき");
            QVERIFY(first->state().selected);
            break;
        }
        }
    }

    // A screen reader reads each label's name; it must follow every step of the drill.
    // (Qt delivers the change notices only to a live accessibility bridge, which the
    // offscreen platform has not; the names are what the bridge sends.)
    void labelsExposeTheirCurrentText()
    {
        TForm1 form;
        // Queries the names afresh at each call, in the order of the label numbers, so the lists
        // below read as question, equals sign, answer and message.
        const auto names = [&] {
            QStringList seen;
            for (DrillLabel* label : {form.label(1), form.label(2), form.label(3), form.label(4)})
                seen.append(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name));
            return seen;
        };
        QCOMPARE(names(), (QStringList{"", "", "", "はじめますか？"}));
        // Steps alternate between question and answer. The first puts up １×１ and empties the
        // message, the second adds the answer and its recitation, and the third moves on to １×２
        // and clears both again, while the equals sign stays.
        form.button(3)->click();
        QCOMPARE(names(), (QStringList{"１×１", "＝", "", ""}));
        form.button(3)->click();
        QCOMPARE(names(), (QStringList{"１×１", "＝", "１", "いんいちが　いち"}));
        form.button(3)->click();
        QCOMPARE(names(), (QStringList{"１×２", "＝", "", ""}));
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
