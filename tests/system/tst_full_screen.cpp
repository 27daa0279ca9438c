// The full-screen display on a real X server of a projector's size: run under
// scripts/with-xvfb --size WIDTHxHEIGHT, with TAMIRESO_TEST_SCREEN naming that size.
#include "app/start_options.h"
#include "ui/drill_window/tform1.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"

#include <QScreen>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

QSize screenUnderTest()
{
    const QList<QByteArray> size = qgetenv("TAMIRESO_TEST_SCREEN").split('x');
    return size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
}

QList<QWidget*> choices(TForm1& form)
{
    QList<QWidget*> controls;
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<DrillLabel*>(child) && !qobject_cast<BlankDisplay*>(child))
            controls.append(child);
    }
    return controls;
}

} // namespace

class TestFullScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(screenUnderTest().isValid(), "TAMIRESO_TEST_SCREEN is not set");
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), screenUnderTest());
    }

    // The design's display rectangle (0, 0)-(468, 121) scaled by
    // s = min(width / 468, height / 121) and centred: worked out by hand per screen.
    void displayFillsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QList<QRect>>("labels");
        QTest::addColumn<int>("fontPx");
        QTest::newRow("1280×1024: s = 2.735")
            << QSize(1280, 1024)
            << QList<QRect>{{66, 368, 328, 156}, {416, 390, 134, 90}, {572, 368, 328, 156}, {66, 546, 1192, 109}}
            << 115;
        QTest::newRow("1920×1080: s = 4.103, the question about 170 px high")
            << QSize(1920, 1080)
            << QList<QRect>{{98, 325, 492, 234}, {624, 357, 201, 135}, {857, 325, 492, 234}, {98, 591, 1789, 164}}
            << 172;
    }

    void displayFillsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QList<QRect>, labels);
        QFETCH(int, fontPx);
        if (screen != screenUnderTest())
            QSKIP("another screen size");

        TForm1 form;
        showActive(form);
        form.checkBox(TableBox::Table6)->click(); // table 6 alone: its recitations are the longest
        form.checkBox(TableBox::ShowCue)->setFocus();
        const QRect windowed = form.geometry();
        // The sizes the texts are drawn at in the window, for the same texts full screen.
        QList<int> windowedSizes;
        for (int press = 0; press < 12; ++press)
            form.button(CommandButton::Step)->click(); // the answer of 6×6: "ろくろく　さんじゅうろく"
        for (int i = 1; i <= 4; ++i)
            windowedSizes.append(form.label(static_cast<DisplayLabel>(i))->drawnPixelSize());
        const QStringList shown = labelTexts(form);
        QCOMPARE(shown, (QStringList{"６×６", "＝", "３６", "ろくろく　さんじゅうろく"}));

        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(form.showsFullScreenDisplay());
        QTRY_COMPARE(form.geometry(), QRect(QPoint(0, 0), screen));
        for (int i = 1; i <= 4; ++i) {
            DrillLabel* label = form.label(static_cast<DisplayLabel>(i));
            QCOMPARE(label->geometry(), labels[i - 1]);
            QCOMPARE(label->font().pixelSize(), fontPx);
            QVERIFY(label->isVisible());
            // Whole on one line, and as large as in the window times the scale.
            QFont drawn = label->font();
            drawn.setPixelSize(label->drawnPixelSize());
            QVERIFY(QFontMetricsF(drawn).horizontalAdvance(shown[i - 1]) <= label->width());
            const double scale = std::min(screen.width() / 468.0, screen.height() / 121.0);
            QVERIFY2(label->drawnPixelSize() >= std::floor(windowedSizes[i - 1] * scale) - 1,
                     qPrintable(QStringLiteral("Label%1 at %2 px").arg(i).arg(label->drawnPixelSize())));
        }
        for (QWidget* control : choices(form))
            QVERIFY2(!control->isVisible(), qPrintable(control->objectName()));

        // Leaving shows the window as it was, the drill where it stands.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.showsFullScreenDisplay());
        QTRY_COMPARE(form.geometry(), windowed);
        QCOMPARE(form.label(DisplayLabel::Question)->geometry(), QRect(24, 8, 120, 57));
        QCOMPARE(form.label(DisplayLabel::Message)->geometry(), QRect(24, 73, 436, 40));
        QCOMPARE(form.label(DisplayLabel::Question)->font().pixelSize(), 42);
        for (QWidget* control : choices(form))
            QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
        QCOMPARE(labelTexts(form), shown);
        QCOMPARE(QApplication::focusWidget(), form.checkBox(TableBox::ShowCue));
        form.button(CommandButton::Step)->click();
        QCOMPARE(form.label(DisplayLabel::Question)->text(), "６×７");
    }

    void drillRunsFromTheKeysInFullScreen()
    {
        TForm1 form;
        showActive(form);
        form.checkBox(TableBox::Table7)->click();
        form.radioButton(OrderButton::Descending)->click(); // descending
        form.listBox()->setCurrentRow(1);
        QTest::keyClick(&form, Qt::Key_F11);
        QTRY_COMPARE(form.geometry().size(), screenUnderTest());

        QTest::keyClick(&form, Qt::Key_Right);
        QCOMPARE(labelTexts(form), (QStringList{"７×９", "＝", "", ""}));
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(labelTexts(form), (QStringList{"７×９", "＝", "６３", "しちく　ろくじゅうさん"}));
        // F5: a timed drill with the window's choices.
        QTest::keyClick(&form, Qt::Key_F5);
        QVERIFY(form.timer().isTicking());
        QCOMPARE(form.timer().interval(), 2000u);
        QCOMPARE(labelTexts(form), (QStringList{"７×９", "＝", "", ""}));
        emit form.timer().tick();
        QCOMPARE(form.label(DisplayLabel::Answer)->text(), "６３");
        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(!form.showsFullScreenDisplay());
        QVERIFY(form.timer().isTicking()); // the timed drill goes on in the window
    }

    void startsInFullScreenWhenAsked()
    {
        TForm1 form;
        StartOptions options;
        options.fullScreen = true;
        QVERIFY(form.applyStartOptions(options).isEmpty());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.geometry().size(), screenUnderTest());
        QCOMPARE(form.label(DisplayLabel::Message)->text(), "はじめますか？");
        QVERIFY(!form.button(CommandButton::Step)->isVisible());
    }

    // The largest zoom whose window fits the screen: 690 × 1.25 = 863 px fits a
    // 1024-line screen and 1035 does not; 1035 fits 1080 lines, 1208 does not.
    void zoomStopsAtTheScreen()
    {
        TForm1 form;
        showActive(form);
        form.setZoom(400);
        const int expected = screenUnderTest().height() >= 1080 ? 150 : 125;
        QCOMPARE(form.zoomPercent(), expected);
        QVERIFY(form.frameGeometry().height() <= form.screen()->availableGeometry().height());
        StartOptions options;
        options.zoomPercent = 400;
        TForm1 asked;
        const QStringList notDone = asked.applyStartOptions(options);
        QCOMPARE(notDone.size(), 1);
        QVERIFY(notDone.first().startsWith("--zoom 400"));
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestFullScreen)
#include "tst_full_screen.moc"
