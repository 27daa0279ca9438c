/*
 * Compares the drill window's controls with a second, hand-typed table of their places, sizes,
 * fonts, captions and states. The desktop table is a copy of the base one with some entries
 * replaced; designFor picks one of the two by device name, and addDeviceRows makes a data row of
 * each control in both. The tests fetch device and control, build a TForm1 for that device and
 * look the expected values up again through designedControl. Further tests use the form directly,
 * for its accessors, text fitting, pause list, radio buttons and the names a screen reader gets.
 */
#include "ui/drill_window/form_layout.h"
#include "ui/common/qt_text.h"
#include "ui/drill_window/tform1.h"
#include "support/caption_room.h"
#include "support/window_test_main.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>

using namespace tamireso;

namespace {

// One control as the design gives it, in device-independent pixels: position and
// size before any drawing scale, the font size, the caption (the list's items one per
// line) and the initial state.
struct Designed {
    QString name;
    // Chooses the branch of the switch in the tests, and with it the widget class and the
    // properties that are checked.
    ControlKind kind;
    QRect geometry;
    int fontPx;
    QString text;
    bool checked = false;
    // Colours are written with full alpha, as in 0xFFA52A2A, because they are compared with
    // QColor::rgba(), which includes it. An opaque colour therefore cannot collide with the 0.
    QRgb textColour = 0; // 0: the style's
    // The factors apply to the size and not to the position. A radio button 145 px wide at 0.8
    // takes 116 px, and the desktop's list of 80 by 81 at 2.0 takes 160 by 162.
    double scaleX = 1.0;
    double scaleY = 1.0;
};

struct DesignedWindow {
    // Compared with QWidget::size(), which leaves out the title bar and frame.
    QSize client;
    QList<Designed> controls; // in tab order
};

// The list test splits this at the line breaks and compares the items in order, so both the order
// and the number of lines count.
const QString kPauseItems = QStringLiteral("１びょうおき\n２びょうおき\n３びょうおき\n４びょうおき");

// Typed from the design's figures, not taken from the program's layout table, so that
// a slip in that table fails here.
DesignedWindow baseDesign()
{
    using enum ControlKind;
    // clang-format off
    return {{468, 677}, {
        {"Label1",       Label,       { 24,   8, 120,  57}, 42, "被乗数"},
        {"Label2",       Label,       {152,  16,  49,  33}, 42, "＝"},
        {"Label3",       Label,       {209,   8, 120,  57}, 42, "乗数"},
        {"Label4",       Label,       { 24,  73, 436,  40}, 42, "メッセージ"},
        {"CheckBox1",    CheckBox,    { 24, 144, 120,  25}, 24, "１のだん"},
        {"CheckBox2",    CheckBox,    {217, 144, 120,  25}, 24, "２のだん"},
        {"CheckBox3",    CheckBox,    { 24, 189, 120,  28}, 24, "３のだん"},
        {"CheckBox4",    CheckBox,    {217, 189, 120,  26}, 24, "４のだん"},
        {"CheckBox5",    CheckBox,    { 24, 240, 120,  25}, 24, "５のだん"},
        {"CheckBox6",    CheckBox,    {217, 240, 120,  25}, 24, "６のだん"},
        {"CheckBox7",    CheckBox,    { 24, 288, 120,  25}, 24, "７のだん"},
        {"CheckBox8",    CheckBox,    {217, 288, 120,  25}, 24, "８のだん"},
        {"CheckBox9",    CheckBox,    { 24, 336, 120,  28}, 24, "９のだん"},
        {"CheckBox10",   CheckBox,    { 24, 388, 241,  28}, 24, "ぜんぶのだんで０×あり"},
        {"CheckBox11",   CheckBox,    {152, 440, 176,  32}, 24, "となえかたをだす", false, 0xFFA52A2A},
        {"CheckBox12",   CheckBox,    { 24, 440, 120,  32}, 24, "×０もあり",       false, 0xFF8A2BE2},
        {"CheckBox13",   CheckBox,    {217, 336, 145,  28}, 24, "ぜんぶのだん",     true},
        {"ListBox1",     ListBox,     {161, 488, 112, 169}, 12, kPauseItems,      true},
        {"Button1",      PushButton,  {304, 488, 112,  76}, 20, "←はじめる"},
        {"Button2",      PushButton,  {320, 388,  96,  44}, 20, "おわる"},
        {"RadioButton1", RadioButton, {  8, 488, 145,  33}, 28, "のぼり九九", true,  0, 0.8},
        {"RadioButton2", RadioButton, {  8, 541, 145,  30}, 28, "くだり九九", false, 0, 0.8},
        {"RadioButton3", RadioButton, {  8, 597, 145,  25}, 28, "バラ九九",   false, 0, 0.8},
        {"Button3",      PushButton,  {320, 584,  96,  73}, 20, "ひとつずつ"},
    }};
    // clang-format on
}

// The desktop view: a taller window and these five controls, each given whole.
DesignedWindow desktopDesign()
{
    using enum ControlKind;
    // clang-format off
    const QList<Designed> changed{
        {"CheckBox11",   CheckBox,    {161, 440, 176,  32}, 24, "となえかたをだす", false, 0xFFA52A2A},
        {"ListBox1",     ListBox,     {161, 498,  80,  81}, 12, kPauseItems,      true,  0, 2.0, 2.0},
        {"Button1",      PushButton,  {336, 495,  96,  76}, 20, "タイマーで"},
        {"Button2",      PushButton,  {336, 388,  96,  44}, 20, "おわる"},
        {"Button3",      PushButton,  {336, 597,  96,  73}, 20, "ひとつずつ"},
    };
    // clang-format on
    DesignedWindow desktop = baseDesign();
    // The width stays at the base's 468; the desktop window is 13 px taller than the 677 of the
    // base.
    desktop.client.setHeight(690);
    for (const Designed& control : changed) {
        // The match is by name and the entry is overwritten in place, so the list keeps its tab
        // order. The search result is used unchecked, so a changed control must also be in the
        // base design. Button1, for example, moves from x 304 to 336 and gets a new caption.
        const auto same = [&](const Designed& other) { return other.name == control.name; };
        *std::ranges::find_if(desktop.controls, same) = control;
    }
    return desktop;
}

const DesignedWindow& designFor(const QString& device)
{
    // Both tables are built once and live until the program ends, so references into them stay
    // valid, including those that designedControl hands on.
    static const DesignedWindow desktop = desktopDesign();
    static const DesignedWindow base = baseDesign();
    return device == "Windows" ? desktop : base;
}

// Returns a reference into the static table and not a copy. The name must be in the design, since
// a failed search is not caught here; the data rows take their names from the same tables.
const Designed& designedControl(const QString& device, const QString& name)
{
    const QList<Designed>& controls = designFor(device).controls;
    return *std::ranges::find_if(controls, [&](const Designed& control) { return control.name == name; });
}

// Rounds to the nearest pixel. A plain cast would cut off the fraction, so a product that floating
// point leaves just under a whole number would come out one pixel short.
int scaled(int length, double scale)
{
    return static_cast<int>(std::lround(length * scale));
}

// "Windows" has the desktop view; "Android" has no view and keeps the base layout.
void addDevices()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("desktop") << "Windows";
    QTest::newRow("device without a view: the base layout") << "Android";
}

void addDeviceRows()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("control");
    // Both designs hold 24 controls, so this makes 48 rows. The device is part of the row's name,
    // which keeps the names distinct and tells which layout failed.
    for (const QString device : {"Windows", "Android"}) {
        for (const Designed& control : designFor(device).controls)
            QTest::newRow(qPrintable(device + ": " + control.name)) << device << control.name;
    }
}

} // namespace

// Tests that use the mouse or read item rectangles first show the form and wait until it is
// exposed. The others read properties, which a hidden form has as well.
class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void controlsFollowTheDesign_data() { addDeviceRows(); }

    // Every widget where the design puts it. Captions never wrap and show whole, so a
    // check box, radio button or button may be wider, to the right, than designed.
    void controlsFollowTheDesign()
    {
        QFETCH(QString, device);
        QFETCH(QString, control);
        TForm1 form(device.toStdString());
        // Qt applies the style to widgets and lays out list items when they are shown, so fonts
        // and item sizes are read after this.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const Designed& designed = designedControl(device, control);
        QWidget* widget = form.findChild<QWidget*>(control);
        QVERIFY(widget);
        // The designed positions are window coordinates, and pos() is relative to the parent; the
        // two compare only if the form itself is the parent.
        QCOMPARE(widget->parentWidget(), &form);

        const int designedWidth = scaled(designed.geometry.width(), designed.scaleX);
        // The top left corner stays where it is designed whatever the scale, and scaling extends
        // the control to the right and down. The height must match exactly, while the width is
        // left to the branches below.
        QCOMPARE(widget->pos(), designed.geometry.topLeft());
        QCOMPARE(widget->height(), scaled(designed.geometry.height(), designed.scaleY));

        switch (designed.kind) {
        case ControlKind::Label: {
            auto* label = qobject_cast<DrillLabel*>(widget);
            QVERIFY(label);
            QCOMPARE(label->width(), designedWidth);
            // The font keeps its designed size even when a long text is drawn smaller; the size in
            // use is drawnPixelSize(), which drillTextsShowWholeOnOneLine checks.
            QCOMPARE(label->font().pixelSize(), designed.fontPx);
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
            QCOMPARE(label->text(),
                     control == "Label4" ? "はじめますか？" : ""); // the creation replaced the design text
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        // The three kinds share a branch because text, checked state, font and focus can all be
        // read through QAbstractButton.
        case ControlKind::PushButton: {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            QVERIFY(button);
            QCOMPARE(button->text(), designed.text);
            // Two captions do not fit at their designed size: "×０もあり" would run into
            // the cue box, and "バラ九九" is taller than its 25 px.
            if (control == "CheckBox12" || control == "RadioButton3")
                QVERIFY(button->font().pixelSize() < designed.fontPx);
            else
                QCOMPARE(button->font().pixelSize(), designed.fontPx);
            QVERIFY2(button->width() >= designedWidth,
                     qPrintable(QStringLiteral("%1 px wide, designed %2").arg(button->width()).arg(designedWidth)));
            const auto [room, captionWidth] = captionRoomAndWidth(button, designed.scaleX);
            QVERIFY2(
                room >= captionWidth,
                qPrintable(
                    QStringLiteral("%1 has %2 px for a caption %3 px wide").arg(control).arg(room).arg(captionWidth)));

            QCOMPARE(button->isChecked(), designed.checked);
            // The design gives a colour to CheckBox11 and CheckBox12; the others follow the style,
            // so there is no fixed value to compare.
            if (designed.textColour != 0)
                QCOMPARE(button->palette().color(QPalette::WindowText).rgba(), designed.textColour);
            // Masking with TabFocus accepts a policy that also takes focus by click, as long as
            // Tab reaches the control.
            QCOMPARE(button->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
            // The cast gives null for check boxes and push buttons, so the horizontal squeeze is
            // checked for the radio buttons alone.
            if (auto* radio = qobject_cast<ScaledRadioButton*>(button))
                QCOMPARE(radio->scaleX(), designed.scaleX);
            break;
        }
        case ControlKind::ListBox: {
            auto* list = qobject_cast<PauseList*>(widget);
            QVERIFY(list);
            QCOMPARE(list->width(), designedWidth);
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items.append(list->item(i)->text());
            QCOMPARE(items, designed.text.split('\n'));
            // The list's text grows with its vertical scale: 12 px in the base layout and 24 px on
            // the desktop.
            QCOMPARE(list->font().pixelSize(), scaled(designed.fontPx, designed.scaleY));
            QCOMPARE(list->selectedIndex(), 0);
            for (int i = 0; i < list->count(); ++i) {
                const QRect drawn = list->visualItemRect(list->item(i));
                // On the desktop an item is 19 × 2 = 38 px high, so four take 152 px of the 162 px
                // list. In the base layout they take 76 px of 169.
                QCOMPARE(drawn.height(), scaled(19, designed.scaleY)); // the style's 19 px items, scaled
                QVERIFY(list->viewport()->rect().contains(drawn));     // all four show whole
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
        // Builds the object name from the number, such as "CheckBox13". The loops cast the same
        // number to the enum, so the enumerators must keep the values 1, 2, 3 and so on in the
        // order of the names.
        const auto named = [](const QString& kind, int number) { return kind + QString::number(number); };
        for (int number = 1; number <= 4; ++number)
            QCOMPARE(form.label(static_cast<DisplayLabel>(number))->objectName(), named("Label", number));
        for (int number = 1; number <= 13; ++number)
            QCOMPARE(form.checkBox(static_cast<TableBox>(number))->objectName(), named("CheckBox", number));
        // The radio buttons and the push buttons both run from 1 to 3, so one loop covers the two
        // sets.
        for (int number = 1; number <= 3; ++number) {
            QCOMPARE(form.radioButton(static_cast<OrderButton>(number))->objectName(), named("RadioButton", number));
            QCOMPARE(form.button(static_cast<CommandButton>(number))->objectName(), named("Button", number));
        }
        QCOMPARE(form.listBox()->objectName(), "ListBox1");
        // The 24 designed controls, and three additions: "テスト", the voice's toggle and
        // the black that covers the display at a clicker's "blank screen".
        QCOMPARE(form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 27);
    }

    void windowFrameAndTabOrder_data() { addDevices(); }

    void windowFrameAndTabOrder()
    {
        QFETCH(QString, device);
        TForm1 form(device.toStdString());
        const DesignedWindow& designed = designFor(device);
        QCOMPARE(form.windowTitle(), "Tamireso");
        QCOMPARE(form.size(), designed.client);
        QVERIFY(form.windowFlags() & Qt::WindowMinMaxButtonsHint);
        QVERIFY(!(form.windowFlags() & Qt::WindowContextHelpButtonHint));
        // Equal minimum and maximum sizes would fix the window's size; a difference means that the
        // user can resize it.
        QVERIFY(form.minimumSize() != form.maximumSize());

        QStringList focusable;
        // Labels take no focus, so they are left out of the expected order; the rest keep the
        // order of the design table.
        for (const Designed& control : designed.controls) {
            if (control.kind != ControlKind::Label)
                focusable.append(control.name);
        }
        QStringList tabOrder{focusable.first()};
        // Qt's focus chain is a ring that also holds the form and widgets outside the design, so
        // the walk keeps just the designed names that accept Tab. Were one missing, the ring would
        // come round to the first control again and the list would fill with repeats, so the loop
        // ends and the comparison fails.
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
        // Geometries are stored under the object name, so the second pass finds a widget's old
        // place whatever order findChildren returns.
        QHash<QString, QRect> before;
        for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            before.insert(child->objectName(), child->geometry());
        // The first request is larger than the designed 468 by 690 in both directions, the second
        // smaller in both; the positions are compared after the two together.
        form.resize(900, 1000);
        form.resize(300, 200);
        for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QCOMPARE(child->geometry(), before.value(child->objectName()));
    }

    // Every question, answer and recitation shows whole on one line: at 42 px where it
    // fits, else at the largest size that does, in width and in the height of its ink
    // (tst_full_screen_ink looks at the ink as drawn).
    void drillTextsShowWholeOnOneLine_data()
    {
        // The label number picks where the text is shown, and the column picks what is taken from
        // a row of the recitation table: 1 the question, 2 the answer, 3 the cue, 4 the
        // recitation.
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("column");
        QTest::newRow("questions in Label1") << 1 << 1;
        QTest::newRow("answers in Label3") << 3 << 2;
        QTest::newRow("cues in Label4") << 4 << 3;
        QTest::newRow("recitations in Label4") << 4 << 4;
    }

    void drillTextsShowWholeOnOneLine()
    {
        QFETCH(int, label);
        QFETCH(int, column);
        TForm1 form;
        DrillLabel* target = form.label(static_cast<DisplayLabel>(label));
        for (const auto& tableRow : form.recitationTable()) {
            for (QuestionRow row : tableRow) {
                const QString text = toQString(row.column(column));
                target->setText(text);
                const int size = target->drawnPixelSize();
                // Measures with a copy of the label's font set to the drawn size, so the result is
                // checked independently of the label's own fitting. The label's font stays as it
                // was.
                QFont font = target->font();
                font.setPixelSize(size);
                QVERIFY2(QFontMetricsF(font).horizontalAdvance(text) <= target->width(), qPrintable(text));
                QVERIFY2(QFontMetricsF(font).tightBoundingRect(text).height() <= target->height(), qPrintable(text));
                // A shrunken text must also be as large as possible, so one pixel more has to
                // overflow in width or in height. At a full 42 px there is nothing to prove, as
                // the text is not to grow beyond that.
                if (size < 42) {
                    font.setPixelSize(size + 1);
                    const QFontMetricsF larger(font);
                    QVERIFY2(larger.horizontalAdvance(text) > target->width() ||
                                 larger.tightBoundingRect(text).height() > target->height(),
                             qPrintable(text));
                }
            }
        }
        // Twelve full-width characters at 42 px need about 12 × 42 = 504 px, more than the 436 px
        // of Label4, so the text has to shrink there.
        target->setText("ろくろく　さんじゅうろく");
        if (label == 4)
            QVERIFY(target->drawnPixelSize() < 42);
        // The size must be worked out anew for each text: after the long one, a short one returns
        // to 42 px instead of keeping the reduced size.
        target->setText("１");
        QCOMPARE(target->drawnPixelSize(), 42);
    }

    void pauseListKeepsOneSelectedItem()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PauseList* list = form.listBox();
        // Item views receive mouse events on their viewport, and visualItemRect uses its
        // coordinates, so the clicks are sent there and not to the list.
        QWidget* area = list->viewport();
        const auto centreOf = [&](int item) { return list->visualItemRect(list->item(item)).center(); };

        QTest::mouseClick(area, Qt::LeftButton, {}, centreOf(2));
        QCOMPARE(list->selectedIndex(), 2);
        // In an ordinary Qt list a Ctrl+click on the selected item deselects it. The pause list
        // must keep its choice, because the drill needs one pause at any time.
        QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, centreOf(2));
        QCOMPARE(list->selectedIndex(), 2);
        QTest::mouseClick(area, Qt::LeftButton, {}, centreOf(2));
        QCOMPARE(list->selectedIndex(), 2);
        // Four pixels under the last item; the check that follows makes sure that the point hits
        // no item, so the clicks there really land on empty space.
        const QPoint belowTheItems(area->width() / 2, list->visualItemRect(list->item(3)).bottom() + 4);
        QVERIFY(!list->indexAt(belowTheItems).isValid());
        QTest::mouseClick(area, Qt::LeftButton, {}, belowTheItems);
        QCOMPARE(list->selectedIndex(), 2);
        QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, belowTheItems);
        QCOMPARE(list->selectedIndex(), 2);
        // Pressing on item 0 and dragging to item 1 before letting go must leave one selection, at
        // the item under the pointer on release.
        QTest::mousePress(area, Qt::LeftButton, {}, centreOf(0));
        QTest::mouseMove(area, centreOf(1));
        QTest::mouseRelease(area, Qt::LeftButton, {}, centreOf(1));
        QCOMPARE(list->selectedIndex(), 1);

        list->setFocus();
        // Key i leads to expected[i], so the two arrays must stay equally long. Every press starts
        // from where the one before it ended, and the first from index 1, where the drag left the
        // selection.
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
        // Down gives 2 and 3, and Ctrl+Space does not deselect. Home gives 0, Up stops there, and
        // End, Page Up and Page Down jump between the ends. Ctrl+Up, which in an ordinary list
        // moves the current item without the selection, must take the selection along to 2, and
        // the last Ctrl+Space keeps it.
        const int expected[] = {2, 3, 3, 0, 0, 3, 0, 3, 2, 2};
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            QTest::keyClick(list, keys[i].first, keys[i].second);
            QCOMPARE(list->selectedIndex(), expected[i]);
        }
    }

    // The caption is drawn at 0.8 of its width, so the area that takes clicks has to match what is
    // drawn and not the unsqueezed shape.
    void squeezedRadioButtonTakesClicksOnItsWholeCaption()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ScaledRadioButton* descending = form.radioButton(OrderButton::Descending);
        // A point 3 px inside the right edge, at half height, is the far end of the caption, where
        // a click area of the wrong width would show first.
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
        // Qt keeps and owns the interface it returns, so the test must not delete it.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        const Designed& designed = designedControl(device, control);
        switch (designed.kind) {
        case ControlKind::Label:
            QCOMPARE(accessible->role(), QAccessible::StaticText);
            // Compared with the label's current text and not the designed one, because creating
            // the window replaces the design texts.
            QCOMPARE(accessible->text(QAccessible::Name), qobject_cast<QLabel*>(widget)->text());
            break;
        case ControlKind::CheckBox:
            QCOMPARE(accessible->role(), QAccessible::CheckBox);
            QCOMPARE(accessible->text(QAccessible::Name), designed.text);
            // The state's flags are bit-fields, which cannot be passed by reference to QCOMPARE,
            // so the value is converted to bool first.
            QCOMPARE(bool(accessible->state().checked), designed.checked);
            break;
        case ControlKind::RadioButton:
            QCOMPARE(accessible->role(), QAccessible::RadioButton);
            QCOMPARE(accessible->text(QAccessible::Name), designed.text);
            QCOMPARE(bool(accessible->state().checked), designed.checked);
            break;
        case ControlKind::PushButton:
            QCOMPARE(accessible->role(), QAccessible::Button);
            QCOMPARE(accessible->text(QAccessible::Name), designed.text);
            break;
        case ControlKind::ListBox: {
            QCOMPARE(accessible->role(), QAccessible::List);
            QCOMPARE(accessible->text(QAccessible::Name), "まつじかん"); // what it chooses: the pause
            QCOMPARE(accessible->childCount(), 4);
            QAccessibleInterface* first = accessible->child(0);
            QCOMPARE(first->text(QAccessible::Name), "１びょうおき");
            // The selection must be readable on the item itself, so that a screen reader can say
            // which pause is chosen at the start.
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
        // Asks for the names afresh at every call, in the order question, equals, answer, message,
        // so a name left over from an earlier step would show up in the comparison.
        const auto names = [&] {
            QStringList seen;
            for (DrillLabel* label : {form.label(DisplayLabel::Question), form.label(DisplayLabel::Equals),
                                      form.label(DisplayLabel::Answer), form.label(DisplayLabel::Message)})
                seen.append(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name));
            return seen;
        };
        QCOMPARE(names(), (QStringList{"", "", "", "はじめますか？"}));
        form.button(CommandButton::Step)->click();
        QCOMPARE(names(), (QStringList{"１×１", "＝", "", ""}));
        // The second click keeps the question and adds the answer and its recitation; the third
        // clears both and asks 1×2.
        form.button(CommandButton::Step)->click();
        QCOMPARE(names(), (QStringList{"１×１", "＝", "１", "いんいちが　いち"}));
        form.button(CommandButton::Step)->click();
        QCOMPARE(names(), (QStringList{"１×２", "＝", "", ""}));
    }
};

// As the test class is defined in a source file, its moc output has to be included after it;
// without that the class's meta-object, which Q_OBJECT declares, would have no definition.
TAMIRESO_WINDOW_TEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
