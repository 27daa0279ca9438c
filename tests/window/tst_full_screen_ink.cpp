// Every text of the drill shows whole in full screen, at every shape of screen a
// classroom projector has: the ink the label draws is the ink of the same text drawn
// with nothing around it to cut it.
#include "ui/common/qt_text.h"
#include "ui/drill_window/tform1.h"
#include "ui/drill_window/zoom.h"
#include "support/window_test_main.h"

#include <QPainter>
#include <QScreen>

#include <algorithm>

using namespace tamireso;

namespace {

// The box around every pixel with any ink in it.
QRect inkOf(const QImage& picture)
{
    // Starts null, and uniting a null rectangle with another gives the other, so the first inked
    // pixel sets the box. A picture without ink returns it still null, which isEmpty() reports.
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        // Reading a line as QRgb needs 32 bits a pixel with alpha, so both callers draw into
        // ARGB32_Premultiplied pictures.
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The text as the label draws it, its background left out.
QRect inkInLabel(DrillLabel* label)
{
    // Exactly the label's size, so strokes that run over its edge are lost here as they are on the
    // screen.
    QImage picture(label->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // DrawWindowBackground is left out of the flags: a painted background would count as ink over
    // the whole label.
    label->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return inkOf(picture);
}

// The same text at the same size, drawn with room all round.
QRect inkUnclipped(const DrillLabel* label)
{
    QFont font = label->font();
    // The size the label really draws at, which need not be the one its font carries. Measured at
    // different sizes, the two boxes could not be compared.
    font.setPixelSize(label->drawnPixelSize());
    const QFontMetrics metrics(font);
    // One line height is left free at either side, and the baseline lies two heights down of
    // three. With a height of 40 and an advance of 200, the picture is 280 × 120 and the text
    // starts at (40, 80).
    QImage picture(metrics.horizontalAdvance(label->text()) + 2 * metrics.height(), 3 * metrics.height(),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(metrics.height(), 2 * metrics.height()), label->text());
    painter.end();
    return inkOf(picture);
}

// Each different text once, in the table's order. Empty ones are left out, since they have no ink
// and would fail the check for it in everyTextIsWhole().
QStringList textsOfColumn(const RecitationTable& table, int column)
{
    QStringList texts;
    for (const auto& rowsOfTable : table) {
        for (QuestionRow row : rowsOfTable) {
            const QString text = toQString(row.column(column));
            if (!text.isEmpty() && !texts.contains(text))
                texts.append(text);
        }
    }
    return texts;
}

} // namespace

// Each row puts the form on one screen and runs all the texts of one label through it, comparing
// the box of the ink drawn in the label with that of the free drawing.
class TestFullScreenInk : public QObject {
    Q_OBJECT

private slots:
    // A failure here stops the whole run. The rows below are built from the screens present, so
    // with another set of screens they would pass without covering the intended shapes.
    void initTestCase() { QVERIFY2(QGuiApplication::screens().size() == 4, "not run on offscreen-projectors.json"); }

    void everyTextIsWhole_data()
    {
        // Empty for the rows that stay in the window.
        QTest::addColumn<QString>("screen"); // by name, in offscreen-projectors.json
        QTest::addColumn<int>("label");
        QTest::addColumn<QList<int>>("columns"); // the recitation table's columns shown there
        QTest::addColumn<QStringList>("texts");  // and the other texts
        // The window's own display, at the design's size, for comparison.
        QTest::addRow("the window: questions") << QString() << 1 << QList<int>{1} << QStringList{};
        QTest::addRow("the window: answers") << QString() << 3 << QList<int>{2} << QStringList{};
        QTest::addRow("the window: the message line")
            << QString() << 4 << QList<int>{3, 4} << QStringList{"はじめますか？", "おしまいです"};
        // Four rows for each of the four screens, which with the three for the window makes 19.
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QString size =
                QStringLiteral("%1 × %2").arg(screen->geometry().width()).arg(screen->geometry().height());
            const QByteArray shape = (screen->name() + QStringLiteral(", ") + size).toUtf8();
            QTest::addRow("%s: questions", shape.constData()) << screen->name() << 1 << QList<int>{1} << QStringList{};
            QTest::addRow("%s: the equals sign", shape.constData())
                << screen->name() << 2 << QList<int>{} << QStringList{"＝"};
            QTest::addRow("%s: answers", shape.constData()) << screen->name() << 3 << QList<int>{2} << QStringList{};
            QTest::addRow("%s: the message line", shape.constData())
                << screen->name() << 4 << QList<int>{3, 4} << QStringList{"はじめますか？", "おしまいです"};
        }
    }

    void everyTextIsWhole()
    {
        QFETCH(QString, screen);
        QFETCH(int, label);
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, texts);
        const QList<QScreen*> screens = QGuiApplication::screens();
        const auto named = std::ranges::find_if(screens, [&](const QScreen* each) { return each->name() == screen; });
        // An empty name matches no screen, so the window rows use the first one.
        QScreen* projector = named != screens.end() ? *named : screens.first();
        TForm1 form;
        form.setScreen(projector);
        form.move(projector->geometry().topLeft());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FormLayout display = layoutForDevice(kDesktopDevice);
        if (!screen.isEmpty()) {
            form.setFullScreenDisplay(true);
            // The change to full screen may arrive later than the call, so the geometry is waited
            // for before anything is measured.
            QTRY_COMPARE(form.geometry(), projector->geometry());
            display = fullScreenDisplay(display, projector->size());
        }
        DrillLabel* target = form.label(static_cast<DisplayLabel>(label));
        const ControlRow& row = display.control("Label" + std::to_string(label));
        // Checked before the ink, so that the texts are measured in the rectangle the layout gives
        // and not in one left from before the switch.
        QCOMPARE(target->geometry(), QRect(row.x, row.y, row.width, row.height));

        for (int column : columns)
            texts += textsOfColumn(form.recitationTable(), column);
        for (const QString& text : texts) {
            // Set before measuring, as inkUnclipped() takes both the text and the drawn size from
            // the label.
            target->setText(text);
            const QRect shown = inkInLabel(target);
            const QRect whole = inkUnclipped(target);
            // One row covers many texts, so the message has to say which one failed and by how
            // much.
            const QString sizes = QStringLiteral("\"%1\" at %2 px: ink %3 × %4 at (%5, %6) in the %7 × %8 label, "
                                                 "%9 × %10 whole")
                                      .arg(text)
                                      .arg(target->drawnPixelSize())
                                      .arg(shown.width())
                                      .arg(shown.height())
                                      .arg(shown.x())
                                      .arg(shown.y())
                                      .arg(target->width())
                                      .arg(target->height())
                                      .arg(whole.width())
                                      .arg(whole.height());
            // Without this a text that draws nothing would pass, since 0 >= 0 - 1 holds in both
            // comparisons below.
            QVERIFY2(!whole.isEmpty(), qPrintable(sizes));
            // A pixel either way for the antialiasing of a stroke that lands between two.
            QVERIFY2(shown.height() >= whole.height() - 1, qPrintable(sizes));
            // For ink 120 wide when whole, 119 passes and 118 fails.
            QVERIFY2(shown.width() >= whole.width() - 1, qPrintable(sizes));
        }
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestFullScreenInk)
#include "tst_full_screen_ink.moc"
