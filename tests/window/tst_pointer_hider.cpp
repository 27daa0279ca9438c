// The pointer over the full-screen drill: hidden after a while without movement,
// shown again at the mouse's first move, and left alone when not asked for.
#include "ui/common/pointer_hider.h"
#include "support/window_test_main.h"

#include <QWidget>

using namespace tamireso;

class TestPointerHider : public QObject {
    Q_OBJECT

private slots:
    void hidesAfterTheDelayAndShowsOnAMove()
    {
        QWidget window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PointerHider hider(window);
        QCOMPARE(hider.delay(), std::chrono::milliseconds(2000));
        hider.setDelay(std::chrono::milliseconds(30));

        hider.setActive(true);
        QVERIFY(!hider.pointerHidden());
        QTRY_VERIFY(hider.pointerHidden());
        QCOMPARE(window.cursor().shape(), Qt::BlankCursor);

        QTest::mouseMove(&window, QPoint(100, 100));
        QVERIFY(!hider.pointerHidden());
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        // The wait starts again from the move.
        QTRY_VERIFY(hider.pointerHidden());

        hider.setActive(false);
        QVERIFY(!hider.pointerHidden());
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        QTest::qWait(100); // several delays: inactive, nothing hides it
        QVERIFY(!hider.pointerHidden());
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestPointerHider)
#include "tst_pointer_hider.moc"
