// Each control of the window takes its own presses, shows its caption whole and
// shows when it has the keyboard focus, in both layouts.

#include "ui/drill_window/form_layout.h"
#include "ui/drill_window/tform1.h"
#include "support/window_test_main.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>
#include <memory>
#include <vector>

using namespace tamireso;

namespace {

// Each device name goes to expectedLayout() to build a test's rows and then to TForm1's
// constructor, so the rows and the form under test come from the same choice of layout.
const QStringList kDevices{"Windows", "Android"};

// Used for row names alone; a device other than "Windows" reads as "base".
QString layoutName(const QString& device)
{
    return device == "Windows" ? QStringLiteral("desktop") : QStringLiteral("base");
}

// The rows are taken from the layout table the program itself chooses by device, so a control
// added to that table gets its rows without a change here.
FormLayout expectedLayout(const QString& device)
{
    return layoutForDevice(device.toStdString());
}

// What a press can reach: the buttons of every kind and the list.
QList<QWidget*> pressableControls(const TForm1& form)
{
    // The search stops at direct children of the form, so the geometries returned are all in the
    // form's own coordinates and can be compared with one another, as pressableControlsAreApart()
    // does.
    QList<QWidget*> pressable;
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QAbstractItemView*>(child))
            pressable.append(child);
    }
    return pressable;
}

double drawnScaleX(const QWidget* control)
{
    // A ScaledRadioButton draws itself narrower or wider by its own factor. Tests that measure its
    // ink or find its indicator must apply that factor, while other controls count as 1.0.
    const auto* radio = qobject_cast<const ScaledRadioButton*>(control);
    return radio ? radio->scaleX() : 1.0;
}

// Rows of one column "control" per named control of the kinds given, in both layouts.
void addControlRows(std::initializer_list<ControlKind> kinds)
{
    // QtTest needs the columns declared before the first row. A test that uses this helper fetches
    // "device" and "control" under these names.
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("control");
    for (const QString& device : kDevices) {
        for (const ControlRow& row : expectedLayout(device).controls) {
            if (std::find(kinds.begin(), kinds.end(), row.kind) == kinds.end())
                continue;
            const QString name = QString::fromLatin1(row.name);
            QTest::newRow(qPrintable(layoutName(device) + ": " + name)) << device << name;
        }
    }
}

// The bounding box of the pixels where two pictures differ clearly.
QRect differingPixels(const QImage& a, const QImage& b, int* count = nullptr)
{
    // Starts as a null rectangle, which the union below replaces with the first differing pixel.
    // Equal pictures therefore give a null box and a count of 0. Both pictures must have the same
    // size, because b is read at a's coordinates.
    QRect box;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int difference = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            // The largest difference in one channel decides, out of 255. An opaque grey going from
            // 100 to 180 differs by 80 and is ignored; from 100 to 200 it differs by 100 and
            // counts. Soft edges and faint tints stay out this way.
            if (difference > 96) {
                box |= QRect(x, y, 1, 1);
                ++differing;
            }
        }
    }
    if (count)
        *count = differing;
    return box;
}

QImage rendered(QWidget* control, double pixelRatio)
{
    // The picture is sized in device pixels: a control of 100 × 20 at ratio 1.5 gives 150 × 30.
    // With the ratio set on the image, the control still paints in its own units, but boxes
    // measured on the result are in device pixels.
    QImage picture((QSizeF(control->size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out the window background, so what the control doesn't
    // paint stays transparent.
    control->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// The caption's ink as drawn by the control: the control drawn with its caption
// against the same control drawn without it, so indicator and frame cancel out.
QRect captionInkInControl(QAbstractButton* control, double pixelRatio)
{
    // The caption is put back before returning, because captionInkUnclipped() reads the text from
    // the same control afterwards.
    const QString caption = control->text();
    const QImage with = rendered(control, pixelRatio);
    control->setText(QString());
    const QImage without = rendered(control, pixelRatio);
    control->setText(caption);
    return differingPixels(with, without);
}

// The ink of the same caption in the same font with nothing to cut it.
QRect captionInkUnclipped(const QAbstractButton* control, double pixelRatio)
{
    // Room is left on all sides for ink that reaches beyond the font's advance width or line. With
    // a line height of 20 the canvas is 60 high and the baseline lies at 30; the text starts 20
    // units from the left.
    const QFontMetrics metrics(control->font());
    const QSize room(metrics.horizontalAdvance(control->text()) * 2 + 40, metrics.height() * 3);
    QImage blank((QSizeF(room) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    blank.setDevicePixelRatio(pixelRatio);
    blank.fill(Qt::transparent);
    // The copy shares its pixels with blank until the painter writes to it, so blank stays empty
    // for the comparison.
    QImage drawn = blank;
    QPainter painter(&drawn);
    painter.setFont(control->font());
    // A push button's caption has its own palette role. The pen follows it so that both inks are
    // measured in the colour the control uses.
    painter.setPen(control->palette().color(qobject_cast<const QPushButton*>(control) ? QPalette::ButtonText
                                                                                      : QPalette::WindowText));
    painter.drawText(QPointF(20, metrics.height() * 1.5), control->text());
    painter.end();
    return differingPixels(drawn, blank);
}

} // namespace

// Each test builds its own TForm1, so a caption, check mark or focus changed in one row can't
// reach the next. Geometry and captions are checked on a form that is never shown; presses and
// focus need a window that is exposed or active.
class TestWindowControls : public QObject {
    Q_OBJECT

private slots:
    void pressableControlsAreApart_data()
    {
        QTest::addColumn<QString>("device");
        for (const QString& device : kDevices)
            QTest::newRow(qPrintable(layoutName(device))) << device;
    }

    void pressableControlsAreApart()
    {
        QFETCH(QString, device);
        TForm1 form(device.toStdString());
        const QList<QWidget*> pressable = pressableControls(form);
        // 13 check boxes, 3 radio buttons, 3 buttons, the list, "テスト" and the voice's
        // toggle
        QCOMPARE(pressable.size(), 22);
        // Each pair is compared once, 231 pairs for 22 controls. Controls that merely touch pass:
        // one at x 10 with width 20 ends at pixel 29, and its neighbour may begin at 30.
        for (qsizetype i = 0; i < pressable.size(); ++i) {
            for (qsizetype j = i + 1; j < pressable.size(); ++j) {
                const QRect a = pressable[i]->geometry();
                const QRect b = pressable[j]->geometry();
                QVERIFY2(!a.intersects(b),
                         qPrintable(QStringLiteral("%1 (%2, %3, %4 × %5) overlaps %6 (%7, %8, %9 × %10)")
                                        .arg(pressable[i]->objectName())
                                        .arg(a.x())
                                        .arg(a.y())
                                        .arg(a.width())
                                        .arg(a.height())
                                        .arg(pressable[j]->objectName())
                                        .arg(b.x())
                                        .arg(b.y())
                                        .arg(b.width())
                                        .arg(b.height())));
            }
        }
    }

    // Drawn at the window's scale 1, 1.5 and 2 (QT_SCALE_FACTOR), each caption's ink
    // is as tall and as wide inside its control as drawn with nothing around it.
    void captionsShowWhole_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("pixelRatio");
        for (const QString& device : kDevices) {
            for (const ControlRow& row : expectedLayout(device).controls) {
                // Labels and the list are no QAbstractButton, so captionsShowWhole() would find no
                // control for such a row.
                if (row.kind == ControlKind::Label || row.kind == ControlKind::ListBox)
                    continue;
                // The ratio 1.5 brings in rounding to whole device pixels, which 1 and 2 don't.
                for (const double ratio : {1.0, 1.5, 2.0}) {
                    const QString name = QString::fromLatin1(row.name);
                    QTest::newRow(
                        qPrintable(QStringLiteral("%1: %2 at scale %3").arg(layoutName(device), name).arg(ratio)))
                        << device << name << ratio;
                }
            }
        }
    }

    void captionsShowWhole()
    {
        QFETCH(QString, device);
        QFETCH(QString, control);
        QFETCH(double, pixelRatio);
        TForm1 form(device.toStdString());
        auto* button = form.findChild<QAbstractButton*>(control);
        const QRect inControl = captionInkInControl(button, pixelRatio);
        const QRect unclipped = captionInkUnclipped(button, pixelRatio);
        const QString sizes = QStringLiteral("ink %1 × %2 in the control, %3 × %4 whole, at %5 px")
                                  .arg(inControl.width())
                                  .arg(inControl.height())
                                  .arg(unclipped.width())
                                  .arg(unclipped.height())
                                  .arg(button->font().pixelSize());
        // Without this check a caption that drew nothing would pass the size checks below, since
        // its height and width of 0 ask for no ink at all.
        QVERIFY2(!unclipped.isEmpty(), qPrintable(sizes));
        // One pixel of height and two of width are allowed for rounding and soft edges.
        QVERIFY2(inControl.height() >= unclipped.height() - 1, qPrintable(sizes));
        // The free drawing isn't squeezed, so its width is scaled first. Ink 60 wide at a scale of
        // 0.8 becomes 48, and the control must show at least 46.
        const int squeezedWidth = static_cast<int>(unclipped.width() * drawnScaleX(button));
        QVERIFY2(inControl.width() >= squeezedWidth - 2, qPrintable(sizes));
        // Ink at the very edge could be cut off there, so the last pixel column must stay empty. A
        // button 100 wide at ratio 1.5 has columns 0 to 149, and the ink may reach 148 at most.
        QVERIFY2(inControl.right() < std::lround(button->width() * pixelRatio) - 1, qPrintable(sizes));
    }

    // A press 4 px inside the left edge of a check box's or radio button's indicator
    // reaches that control and no other.
    void pressNearTheIndicatorsLeftEdge_data() { addControlRows({ControlKind::CheckBox, ControlKind::RadioButton}); }

    void pressNearTheIndicatorsLeftEdge()
    {
        QFETCH(QString, device);
        QFETCH(QString, control);
        TForm1 form(device.toStdString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* target = form.findChild<QAbstractButton*>(control);
        if (target == form.radioButton(OrderButton::Ascending))
            form.radioButton(OrderButton::Descending)->setChecked(true); // so that the press has something to change
        const bool wasChecked = target->isChecked();

        QStyleOptionButton option;
        option.initFrom(target);
        const double scaleX = drawnScaleX(target);
        // The style is asked about the unsqueezed width: a control 80 wide at scale 0.8 is laid
        // out as 100. The indicator's left edge is scaled back below, so a left of 10 becomes 8
        // and the press lands at x 12.
        option.rect = QRect(0, 0, static_cast<int>(std::ceil(target->width() / scaleX)), target->height());
        const QStyle::SubElement element =
            qobject_cast<QCheckBox*>(target) ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator;
        const QRect indicator = target->style()->subElementRect(element, &option, target);
        const QPoint inTarget(static_cast<int>(std::lround(indicator.left() * scaleX)) + 4, indicator.center().y());
        const QPoint inWindow = target->mapTo(&form, inTarget);

        // The window itself is asked which child lies at the point, so a neighbour covering the
        // indicator is found here instead of being bypassed by a click sent straight to the
        // target.
        QWidget* hit = form.childAt(inWindow);
        QVERIFY2(hit == target, qPrintable(QStringLiteral("the press at (%1, %2) lands on %3")
                                               .arg(inWindow.x())
                                               .arg(inWindow.y())
                                               .arg(hit ? hit->objectName() : QStringLiteral("nothing"))));
        // A QSignalSpy can't be copied or moved, so the vector holds pointers. The spies keep the
        // order of buttons, which the count at the end relies on.
        std::vector<std::unique_ptr<QSignalSpy>> clicks;
        const QList<QAbstractButton*> buttons = form.findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons)
            clicks.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&form, inWindow));
        // Clicking a radio button that is already checked leaves it checked. The flip holds for
        // Ascending because the selection was moved to Descending beforehand.
        QCOMPARE(target->isChecked(), !wasChecked);
        // clicked() isn't emitted by setChecked() or when a radio button loses its mark to
        // another, so a count of 1 elsewhere means that the press itself arrived there.
        for (qsizetype i = 0; i < buttons.size(); ++i)
            QCOMPARE(clicks[static_cast<std::size_t>(i)]->count(), buttons[i] == target ? 1 : 0);
    }

    // The window opens with its first Tab stop focused and the focus drawn, before any
    // key is pressed.
    void firstTabStopShowsItsFocusFromTheStart()
    {
        TForm1 form;
        form.show();
        // Before the window is active the application has no focus widget to compare.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.checkBox(TableBox::Table1));
        QStyleOptionButton option;
        option.initFrom(form.checkBox(TableBox::Table1));
        QVERIFY(option.state.testFlag(QStyle::State_HasFocus));
        QVERIFY(option.state.testFlag(QStyle::State_KeyboardFocusChange)); // what styles wait for to draw focus
    }

    // With the keyboard focus, every control looks clearly different from without it.
    void focusIsVisibleOnEveryControl_data()
    {
        addControlRows(
            {ControlKind::CheckBox, ControlKind::RadioButton, ControlKind::PushButton, ControlKind::ListBox});
    }

    void focusIsVisibleOnEveryControl()
    {
        QFETCH(QString, device);
        QFETCH(QString, control);
        TForm1 form(device.toStdString());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget* target = form.findChild<QWidget*>(control);
        // The focus needs another control to go to, so Quit gives way to Step when Quit itself is
        // under test.
        QWidget* elsewhere = target == form.button(CommandButton::Quit) ? form.button(CommandButton::Step)
                                                                        : form.button(CommandButton::Quit);

        // The Tab reason marks the window as driven by keyboard, which styles may require before
        // they draw focus. Using it for both pictures leaves the target's own focus as the
        // difference between them.
        elsewhere->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!target->hasFocus());
        const QImage without = target->grab().toImage();
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        const QImage with = target->grab().toImage();
        int changed = 0;
        // The box is of no interest here, just the count. A tint that shifts the whole control by
        // 30 levels adds nothing to it.
        differingPixels(with, without, &changed);
        // A frame around the caption or the control, not a faint tint.
        QVERIFY2(changed >= 40, qPrintable(QStringLiteral("%1 pixels change clearly with the focus").arg(changed)));
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestWindowControls)
#include "tst_window_controls.moc"
