// The window's place under a real window manager (Openbox on Xvfb, through
// scripts/with-xvfb --wm): leaving a full screen that the command line asked for, and
// zooming, keep the window whole on the screen with its frame and title bar.
#include "app/start_options.h"
#include "ui/drill_window/tform1.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"

#include <QScreen>
#include <QToolTip>

using namespace tamireso;
using tamireso::testing::showActive;

namespace {

QString describe(const QRect& rect)
{
    return QStringLiteral("(%1, %2) %3 × %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The window manager frames the window: its frame is larger than the window and
// lies whole within the screen's free area.
bool framedAndWhole(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    return frame.top() < window.geometry().top() && window.screen()->availableGeometry().contains(frame);
}

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs a real X server with a window manager: run it through scripts/with-xvfb --wm");
    }

    // tamireso --full-screen, then Esc: the window comes back framed and whole, as
    // the window manager places a new window, not at (0, 0) with its title bar above
    // the screen.
    void leavingAFullScreenAskedAtStart_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("--full-screen") << 100;
        QTest::newRow("--zoom 150 --full-screen") << 150;
    }

    void leavingAFullScreenAskedAtStart()
    {
        QFETCH(int, zoom);
        TForm1 form;
        StartOptions options;
        options.zoomPercent = zoom;
        options.fullScreen = true;
        QVERIFY(form.applyStartOptions(options).isEmpty());
        showActive(form);
        QTRY_COMPARE(form.geometry(), form.screen()->geometry());

        QTest::keyClick(&form, Qt::Key_Escape);
        QTRY_VERIFY(!form.isFullScreen());
        QTRY_VERIFY2(framedAndWhole(form), qPrintable(describe(form.frameGeometry())));
        QCOMPARE(form.zoomPercent(), zoom);
        QCOMPARE(form.size(), QSize(468, 690) * zoom / 100);
    }

    // F11 and then Esc: back where it was.
    void leavingAFullScreenOfF11()
    {
        TForm1 form;
        showActive(form);
        QTRY_VERIFY(framedAndWhole(form));
        const QRect before = form.frameGeometry();
        QTest::keyClick(&form, Qt::Key_F11);
        QTRY_COMPARE(form.geometry(), form.screen()->geometry());
        QTest::keyClick(&form, Qt::Key_Escape);
        QTRY_COMPARE(form.frameGeometry(), before);
    }

    // Ctrl+Plus and Ctrl+Minus grow and shrink the window about its centre; near the
    // screen's edge it moves no further than it must to stay whole.
    void zoomKeepsTheCentre()
    {
        TForm1 form;
        showActive(form);
        const QRect available = form.screen()->availableGeometry();
        form.move(available.center() - QPoint(form.frameGeometry().width(), form.frameGeometry().height()) / 2);
        QTRY_VERIFY(framedAndWhole(form));
        const QPoint centre = form.frameGeometry().center();

        QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(form.zoomPercent(), 125);
        QTRY_COMPARE(form.size(), QSize(585, 863));
        QTRY_VERIFY2((form.frameGeometry().center() - centre).manhattanLength() <= 2,
                     qPrintable(describe(form.frameGeometry())));
        QVERIFY(framedAndWhole(form));

        QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier);
        QTRY_COMPARE(form.size(), QSize(468, 690));
        QTRY_VERIFY2((form.frameGeometry().center() - centre).manhattanLength() <= 2,
                     qPrintable(describe(form.frameGeometry())));

        // In the top left corner, the larger window stays whole.
        form.move(available.topLeft());
        QTRY_COMPARE(form.frameGeometry().topLeft(), available.topLeft());
        QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier);
        QTRY_COMPARE(form.size(), QSize(585, 863));
        QTRY_VERIFY2(framedAndWhole(form), qPrintable(describe(form.frameGeometry())));
    }

    // At the largest step that fits, Ctrl+Plus says why nothing happens.
    void largestStepSaysWhy()
    {
        TForm1 form;
        showActive(form);
        int previous = 0;
        while (form.zoomPercent() != previous) {
            previous = form.zoomPercent();
            QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier);
        }
        QVERIFY(form.zoomPercent() < 400);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains("がめん"), qPrintable(QToolTip::text()));
        QVERIFY(framedAndWhole(form));
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestWindowManager)
#include "tst_window_manager.moc"
