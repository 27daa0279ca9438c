// "テスト" and "こえでよむ", the two buttons added in the window's free corner: where
// they sit in both layouts, what a screen reader and a tooltip say of them, and how
// they follow the zoom and stand aside in full screen.

#include "ui/drill_window/form_layout.h"
#include "ui/drill_window/tform1.h"
#include "support/window_test_main.h"

#include <QToolButton>

using namespace tamireso;

namespace {

// Every control the Tab key reaches, in its order, from the first.
QStringList tabOrder(TForm1& form)
{
    QStringList order;
    QWidget* first = form.checkBox(TableBox::Table1);
    QWidget* w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->parentWidget() == &form)
            order.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != first);
    return order;
}

QRect zoomed(const QRect& design, double factor)
{
    return {qRound(design.x() * factor), qRound(design.y() * factor), qRound(design.width() * factor),
            qRound(design.height() * factor)};
}

} // namespace

class TestCornerButtons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QRect>("design");
        QTest::addColumn<int>("placeFromTheEndOfTheTabOrder");
        const QString desktop = QString::fromLatin1(kDesktopDevice.data(), kDesktopDevice.size());
        for (const QString& device : {desktop, QStringLiteral("none")}) {
            const QString layout = device == desktop ? "desktop layout" : "base layout";
            QTest::newRow(qPrintable("テスト, " + layout)) << device << "QuizButton"
                                                           << "テスト"
                                                           << "Ctrl+T" << QRect(356, 12, 44, 44) << 2;
            QTest::newRow(qPrintable("こえでよむ, " + layout)) << device << "VoiceToggle"
                                                               << "こえでよむ"
                                                               << "Ctrl+R" << QRect(408, 12, 44, 44) << 1;
        }
    }

    // In its corner, on no other control, the last stops of the Tab key; a picture for
    // the eye, its caption for a screen reader, its key in the tooltip.
    void sitsInTheCornerNamedAndReachable()
    {
        QFETCH_GLOBAL(QString, device);
        QFETCH_GLOBAL(QString, button);
        QFETCH_GLOBAL(QString, name);
        QFETCH_GLOBAL(QString, key);
        QFETCH_GLOBAL(QRect, design);
        QFETCH_GLOBAL(int, placeFromTheEndOfTheTabOrder);
        TForm1 form(device.toStdString());
        auto* corner = form.findChild<QToolButton*>(button);
        QVERIFY(corner);
        QCOMPARE(corner->geometry(), design);
        QVERIFY(form.rect().contains(corner->geometry()));
        for (const QWidget* other : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != corner)
                QVERIFY2(!other->geometry().intersects(corner->geometry()), qPrintable(other->objectName()));
        }
        QCOMPARE(corner->accessibleName(), name);
        QVERIFY(!corner->icon().isNull());
        QCOMPARE(corner->toolButtonStyle(), Qt::ToolButtonIconOnly);
        if (corner->isEnabled())
            QCOMPARE(corner->toolTip(), QStringLiteral("%1（%2）").arg(name, key));
        QVERIFY(corner->focusPolicy() & Qt::TabFocus);
        const QStringList order = tabOrder(form);
        QCOMPARE(order.at(order.size() - placeFromTheEndOfTheTabOrder), button);
    }

    // It grows with the window's zoom, in its corner, its picture with it, and stands
    // aside in full screen, where only the drill's display shows.
    void followsTheZoomAndTheFullScreen()
    {
        QFETCH_GLOBAL(QString, device);
        QFETCH_GLOBAL(QString, button);
        QFETCH_GLOBAL(QRect, design);
        TForm1 form(device.toStdString());
        auto* corner = form.findChild<QToolButton*>(button);
        form.setZoom(200);
        const double factor = form.zoomPercent() / 100.0;
        QVERIFY(factor > 1.0);
        QCOMPARE(corner->geometry(), zoomed(design, factor));
        QCOMPARE(corner->iconSize(), corner->size() * 32 / 44);
        form.show();
        form.setFullScreenDisplay(true);
        QVERIFY(corner->isHidden());
        form.setFullScreenDisplay(false);
        QVERIFY(!corner->isHidden());
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestCornerButtons)
#include "tst_corner_buttons.moc"
