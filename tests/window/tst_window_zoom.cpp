/*
 * Checks the zoom of the drill window at three levels: the zoomed layout as plain numbers, a real
 * TForm1 set to a zoom, and the choice of the step that fits a screen. The layout is first
 * compared with lengths worked by hand; the window test then takes the same scaledLayout() as its
 * measure, so a wrong length shows in the first test. The other tests look at what a zoom must
 * leave alone: texts that fit, choices, a drill under way and positions after a resize. Each
 * window test builds its own form, so nothing carries over to the next.
 */
#include "ui/drill_window/tform1.h"
#include "ui/drill_window/zoom.h"
#include "support/caption_room.h"
#include "support/window_test_main.h"

#include <QStyleOptionButton>

#include <cmath>

using namespace tamireso;

namespace {

// The layout before any zoom, which scaledLayout() needs as its input.
FormLayout designLayout(const QString& device)
{
    return layoutForDevice(device.toStdString());
}

// One row for each pair of device and step, named so that a failure tells both, as in "Windows at
// 125 %". The lone % at the end stays, since arg() replaces only numbered places. The columns have
// to exist before the first row is added.
void addDeviceAndStepRows()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("percent");
    for (const QString device : {"Windows", "Android"}) {
        for (int percent : kZoomSteps)
            QTest::newRow(qPrintable(QStringLiteral("%1 at %2 %").arg(device).arg(percent))) << device << percent;
    }
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. A failed check returns from the slot at once, so later lines can rely on
// the earlier ones.
class TestWindowZoom : public QObject {
    Q_OBJECT

private slots:
    // Worked by hand from the desktop's design: every length times the zoom, halves
    // rounded up (91.25 → 91, 52.5 → 53), the scales a control is drawn at unchanged.
    void zoomedLayoutIsTheDesignTimesTheZoom_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("fontPx");
        QTest::addColumn<QSize>("client");
        // The client area is designed at 468 × 690, so its height is 690 × 1.25 = 862.5, rounded
        // to 863, and at 175 % 1207.5, rounded to 1208.
        QTest::newRow("Label4 at 125 %") << 125 << "Label4" << QRect(30, 91, 545, 50) << 53 << QSize(585, 863);
        QTest::newRow("ListBox1 at 125 %") << 125 << "ListBox1" << QRect(201, 623, 100, 101) << 15 << QSize(585, 863);
        QTest::newRow("Label4 at 175 %") << 175 << "Label4" << QRect(42, 128, 763, 70) << 74 << QSize(819, 1208);
        QTest::newRow("Button3 at 175 %") << 175 << "Button3" << QRect(588, 1045, 168, 128) << 35 << QSize(819, 1208);
        QTest::newRow("RadioButton3 at 400 %")
            << 400 << "RadioButton3" << QRect(32, 2388, 580, 100) << 112 << QSize(1872, 2760);
    }

    void zoomedLayoutIsTheDesignTimesTheZoom()
    {
        QFETCH(int, percent);
        QFETCH(QString, control);
        // The numbers in the rows belong to the "Windows" layout, so the device is fixed here.
        const FormLayout design = designLayout("Windows");
        const FormLayout zoomed = scaledLayout(design, percent / 100.0);
        QTEST(QSize(zoomed.clientWidth, zoomed.clientHeight), "client");
        const ControlRow& row = zoomed.control(control.toStdString());
        QTEST(QRect(row.x, row.y, row.width, row.height), "rect");
        QTEST(row.fontPx, "fontPx");
        // The scales multiply a width and height that already hold the zoom. Zooming them too
        // would count it twice, so they must equal the designed ones.
        const ControlRow& designed = design.control(control.toStdString());
        QCOMPARE(row.scaleX, designed.scaleX);
        QCOMPARE(row.scaleY, designed.scaleY);
        QVERIFY(row.text == designed.text);
        QCOMPARE(row.checked, designed.checked);
        // The same controls, in the same tab order.
        QCOMPARE(zoomed.controls.size(), design.controls.size());
        // The sizes are known to be equal here, so one index is good for both lists.
        for (std::size_t i = 0; i < design.controls.size(); ++i)
            QCOMPARE(zoomed.controls[i].name, design.controls[i].name);
    }

    // Each control where the zoomed layout puts it, its caption whole, and no two
    // controls on top of each other.
    void windowFollowsTheZoom_data() { addDeviceAndStepRows(); }

    // Compares a shown form with the layout worked out from the same device and percentage, first
    // control by control, then pair by pair for overlaps.
    void windowFollowsTheZoom()
    {
        QFETCH(QString, device);
        QFETCH(int, percent);
        TForm1 form(device.toStdString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The zoom comes after the window is exposed, so this covers a window that is already laid
        // out and on show.
        form.setZoom(percent);
        QCOMPARE(form.zoomPercent(), percent);
        const FormLayout zoomed = scaledLayout(designLayout(device), percent / 100.0);
        QCOMPARE(form.size(), QSize(zoomed.clientWidth, zoomed.clientHeight));

        // A second form for the same device, never zoomed or shown, gives the fonts and rectangles
        // to compare with.
        TForm1 designed(device.toStdString());
        QList<QWidget*> controls;
        for (const ControlRow& row : zoomed.controls) {
            const QString name = QString::fromLatin1(row.name);
            // A layout row and its widget are tied together by name alone: the row's name has to
            // be the widget's object name.
            QWidget* widget = form.findChild<QWidget*>(name);
            controls.append(widget);
            // Width and height in a row are lengths before the control's own scale. A zoomed width
            // of 100 at a scaleX of 1.5 is drawn 150 px wide.
            const int width = static_cast<int>(std::lround(row.width * row.scaleX));
            QCOMPARE(widget->pos(), QPoint(row.x, row.y));
            QCOMPARE(widget->height(), static_cast<int>(std::lround(row.height * row.scaleY)));
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                // A button may be wider than its rectangle to hold its caption, so the width is a
                // lower bound here, while position and height are exact.
                QVERIFY2(button->width() >= width, qPrintable(name));
                // At the zoomed size, or smaller where the caption would run into its
                // neighbour, but not much smaller than at 100 % times the zoom.
                const int atDesign = designed.findChild<QWidget*>(name)->font().pixelSize();
                QVERIFY2(button->font().pixelSize() <= row.fontPx, qPrintable(name));
                // A font of 20 px at 100 % would be 35 px at 175 % and may shrink to 28 px, four
                // fifths of that. The base is the font the unzoomed button really has, which may
                // itself be smaller than the layout's.
                QVERIFY2(button->font().pixelSize() >= std::floor(atDesign * percent / 100.0 * 0.8),
                         qPrintable(QStringLiteral("%1 at %2 px, %3 px at 100 %")
                                        .arg(name)
                                        .arg(button->font().pixelSize())
                                        .arg(atDesign)));
                // A row with textColour 0 names no colour to compare.
                if (row.textColour != 0)
                    QCOMPARE(button->palette().color(QPalette::WindowText).rgba(), row.textColour);
                // The box or circle grows with its caption.
                const QStyle::PixelMetric indicator = row.kind == ControlKind::RadioButton
                                                          ? QStyle::PM_ExclusiveIndicatorWidth
                                                          : QStyle::PM_IndicatorWidth;
                if (row.kind != ControlKind::PushButton) {
                    // The application's style gives the unzoomed indicator and the button's own
                    // style the zoomed one: 16 px in the first must be 24 px in the second at 150
                    // %. Push buttons have no indicator.
                    const int indicatorAtDesign = QApplication::style()->pixelMetric(indicator, nullptr, button);
                    QCOMPARE(button->style()->pixelMetric(indicator, nullptr, button),
                             static_cast<int>(std::lround(indicatorAtDesign * percent / 100.0)));
                }
                const auto [room, captionWidth] = captionRoomAndWidth(button, row.scaleX);
                QVERIFY2(
                    room >= captionWidth,
                    qPrintable(
                        QStringLiteral("%1 has %2 px for a caption %3 px wide").arg(name).arg(room).arg(captionWidth)));
            } else if (auto* list = qobject_cast<PauseList*>(widget)) {
                QCOMPARE(list->width(), width);
                // The list's font includes scaleY, unlike the font of the labels below, which is
                // compared with fontPx as it stands.
                QCOMPARE(list->font().pixelSize(), static_cast<int>(std::lround(row.fontPx * row.scaleY)));
                // Each item as high as designed times the zoom, all four whole.
                for (int i = 0; i < list->count(); ++i) {
                    const QRect item = list->visualItemRect(list->item(i));
                    // Heights are whole pixels, so half a pixel of rounding is allowed. With a
                    // scaleY of 1, 125 % asks for 23.75: 24 passes and 23 does not.
                    QVERIFY(std::abs(item.height() - 19 * row.scaleY * percent / 100.0) <= 0.5);
                    QVERIFY(list->viewport()->rect().contains(item));
                }
            } else {
                QCOMPARE(widget->width(), width);
                QCOMPARE(widget->font().pixelSize(), row.fontPx);
            }
        }
        // Controls that stand apart at the designed size stay apart when zoomed.
        for (int i = 0; i < controls.size(); ++i) {
            // Starting at i + 1 takes each pair once and keeps a control from being compared with
            // itself.
            for (int j = i + 1; j < controls.size(); ++j) {
                // Looks both controls up by name in the given window, because the pointers belong
                // to the zoomed form and the unzoomed one has its own widgets of the same names.
                const auto apart = [](const TForm1& window, QWidget* a, QWidget* b) {
                    return !window.findChild<QWidget*>(a->objectName())
                                ->geometry()
                                .intersects(window.findChild<QWidget*>(b->objectName())->geometry());
                };
                // Pairs that already overlap in the design are left out.
                if (apart(designed, controls[i], controls[j])) {
                    QVERIFY2(apart(form, controls[i], controls[j]),
                             qPrintable(controls[i]->objectName() + " runs into " + controls[j]->objectName()));
                }
            }
        }
    }

    // The longest recitation and the shortest answer show whole on one line at every
    // zoom, the answer at the zoomed 42 px.
    void drillTextsFitAtEveryZoom_data()
    {
        QTest::addColumn<int>("percent");
        for (int percent : kZoomSteps)
            QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(percent))) << percent;
    }

    void drillTextsFitAtEveryZoom()
    {
        QFETCH(int, percent);
        TForm1 form;
        form.setZoom(percent);
        // 42 px at 125 % is 52.5, which lround() takes up to 53.
        const int zoomedSize = static_cast<int>(std::lround(42 * percent / 100.0));
        for (const QString& text :
             {QStringLiteral("ろくろく　さんじゅうろく"), QStringLiteral("しちは　ごじゅうろく")}) {
            form.label(DisplayLabel::Message)->setText(text);
            QFont font = form.label(DisplayLabel::Message)->font();
            QCOMPARE(font.pixelSize(), zoomedSize);
            // The label's font keeps the zoomed size, but the text may be drawn smaller to fit.
            // The width is therefore measured at the size really drawn.
            font.setPixelSize(form.label(DisplayLabel::Message)->drawnPixelSize());
            QVERIFY(QFontMetricsF(font).horizontalAdvance(text) <= form.label(DisplayLabel::Message)->width());
        }
        DrillLabel* question = form.label(DisplayLabel::Question);
        question->setText("９×９");
        QFont questionFont = question->font();
        questionFont.setPixelSize(question->drawnPixelSize());
        QVERIFY(QFontMetricsF(questionFont).horizontalAdvance("９×９") <= question->width());
        form.label(DisplayLabel::Answer)->setText("１");
        // One character has room enough, so the answer must be drawn at the full zoomed size.
        QCOMPARE(form.label(DisplayLabel::Answer)->drawnPixelSize(), zoomedSize);
    }

    // Zooms between the two steps of one question, so a zoom that restarted the drill or reset a
    // control would show in the checks after it.
    void zoomKeepsTheChoicesAndTheDrill()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.checkBox(TableBox::Table4)->click();
        form.radioButton(OrderButton::Descending)->click();
        form.listBox()->setCurrentRow(2);
        // The first step asks the question, ４×９ for table 4 in descending order; the second step,
        // after the zoom, has to answer that same question with ３６.
        form.button(CommandButton::Step)->click();
        form.setZoom(250);
        form.setZoom(100);
        QVERIFY(form.checkBox(TableBox::Table4)->isChecked());
        QVERIFY(!form.checkBox(TableBox::AllTables)->isChecked());
        QVERIFY(form.radioButton(OrderButton::Descending)->isChecked());
        QCOMPARE(form.listBox()->selectedIndex(), 2);
        QCOMPARE(form.label(DisplayLabel::Question)->text(), "４×９");
        QCOMPARE(form.drillState().selection, Selection::Unchanged); // a zoom is no change of the tables
        form.button(CommandButton::Step)->click();
        QCOMPARE(form.label(DisplayLabel::Answer)->text(), "３６");
    }

    // Only the zoom may move controls. The window is made larger and then smaller than its zoomed
    // size, and its direct children must keep their rectangles.
    void resizingMovesNothingAtAnyZoom()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.setZoom(175);
        QHash<QString, QRect> before;
        for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            before.insert(child->objectName(), child->geometry());
        form.resize(1500, 1700);
        form.resize(300, 200);
        // A child that was not there before the resizing is compared with a null rectangle, so it
        // fails as well.
        for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QCOMPARE(child->geometry(), before.value(child->objectName()));
        QCOMPARE(form.zoomPercent(), 175);
    }

    // A step never makes the window larger than the screen's free area.
    void largestStepThatFits_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<int>("expected");
        // At 150 % the window needs 1035 + 30 = 1065 px of height, which fits into 1080 but not
        // into the 1040 of the next row. There 125 % with 863 + 30 = 893 is the answer.
        QTest::newRow("1920×1080 without a panel, 400 % asked") << 400 << QSize(1920, 1080) << 150;
        QTest::newRow("1920×1080 less a 40 px panel, 400 % asked") << 400 << QSize(1920, 1040) << 125;
        QTest::newRow("1920×1080, 125 % asked") << 125 << QSize(1920, 1080) << 125;
        QTest::newRow("1280×1024, 400 % asked") << 400 << QSize(1280, 1024) << 125;
        QTest::newRow("1366×768: only the designed size") << 200 << QSize(1366, 768) << 100;
        // Even 100 % needs 690 + 30 = 720 px here. The designed size is the lower limit, whether
        // it fits or not.
        QTest::newRow("800×600: the designed size even so") << 150 << QSize(800, 600) << 100;
        QTest::newRow("3840×2160, 400 % asked") << 400 << QSize(3840, 2160) << 300;
        // 175 % is 819 + 2 = 821 px wide and fits into 900, while 200 % would take 938.
        QTest::newRow("width decides: 900×4000") << 400 << QSize(900, 4000) << 175;
    }

    void largestStepThatFits()
    {
        QFETCH(int, wanted);
        QFETCH(QSize, room);
        // The window's frame takes room besides the client area: 2 px in width and 30 px in
        // height.
        const QSize frame(2, 30);
        QTEST(largestZoomStepWithin(wanted, QSize(468, 690), frame, room), "expected");
    }
};

// Defines main(). The .moc include has to follow the class, since the class is declared in this
// source file and its meta-object code needs the full declaration.
TAMIRESO_WINDOW_TEST_MAIN(TestWindowZoom)
#include "tst_window_zoom.moc"
