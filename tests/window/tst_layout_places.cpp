// The scripts and benchmarks that click in the real window take their places from
// tools/print_layout. Each place it prints must be on the control it names, and a
// click at its centre must reach that control, or a script would silently press
// something else.

#include "ui/drill_window/tform1.h"
#include "support/window_test_main.h"

#include <QAbstractButton>
#include <QProcess>
#include <QSignalSpy>

using namespace tamireso;

namespace {

struct PrintedPlace {
    QString name;
    QRect rect;
    QPoint centre;
};

// What the scripts read: NAME X Y WIDTH HEIGHT CENTRE-X CENTRE-Y, one line each.
QList<PrintedPlace> printedPlaces()
{
    QProcess tool;
    tool.start(QStringLiteral(PRINT_LAYOUT), {});
    if (!tool.waitForFinished() || tool.exitCode() != 0)
        qFatal("print_layout failed: %s", tool.readAllStandardError().constData());
    QList<PrintedPlace> places;
    for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 7)
            continue;
        places.append({QString::fromLatin1(fields[0]),
                       QRect(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt()),
                       QPoint(fields[5].toInt(), fields[6].toInt())});
    }
    return places;
}

} // namespace

class TestLayoutPlaces : public QObject {
    Q_OBJECT

private slots:
    void windowHasThePrintedSize()
    {
        const QList<PrintedPlace> places = printedPlaces();
        QVERIFY(!places.isEmpty());
        QCOMPARE(places.first().name, QStringLiteral("window"));
        TForm1 form;
        QCOMPARE(QRect(QPoint(0, 0), form.size()), places.first().rect);
    }

    void centreIsOnTheControlAndTakesItsClick_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QPoint>("centre");
        for (const PrintedPlace& place : printedPlaces()) {
            if (place.name != QLatin1String("window"))
                QTest::newRow(qPrintable(place.name)) << place.rect << place.centre;
        }
    }

    void centreIsOnTheControlAndTakesItsClick()
    {
        QFETCH(QRect, rect);
        QFETCH(QPoint, centre);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control != nullptr);

        // The printed centre lies in the printed rectangle and on the control itself.
        QVERIFY(rect.contains(centre));

        // The drill's labels let clicks through to the window; the probe only reads them.
        if (control->testAttribute(Qt::WA_TransparentForMouseEvents))
            return;
        QWidget* hit = form.childAt(centre);
        QVERIFY2(hit == control || control->isAncestorOf(hit),
                 qPrintable("the centre is on " + (hit != nullptr ? hit->objectName() : QStringLiteral("nothing"))));
        // "こえでよむ" is greyed out where this machine has no voice; a click then does nothing.
        if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isEnabled()) {
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&form, centre));
            QCOMPARE(clicked.count(), 1);
        }
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestLayoutPlaces)
#include "tst_layout_places.moc"
