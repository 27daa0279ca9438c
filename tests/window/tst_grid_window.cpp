// "ひゃくます" in the test window: the keys and the pad on the grid, what a screen
// reader hears of each cell, the end with its time and marked mistakes, each cell
// handed to the record, and a grid left before its end recorded not at all.

#include "drill/recitation_table.h"
#include "grid/hundred_grid.h"
#include "support/drill_fakes.h"
#include "support/quiz_fakes.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"
#include "ui/quiz_window/fitted_label.h"
#include "ui/quiz_window/grid_board.h"
#include "ui/quiz_window/grid_page.h"
#include "session/hundred_grid_activity.h"
#include "ui/quiz_window/pad.h"
#include "ui/quiz_window/quiz_start_page.h"
#include "ui/quiz_window/quiz_window.h"

#include <QTextLayout>
#include <QAbstractButton>
#include <QPushButton>
#include <QSignalSpy>

using namespace tamireso;
using namespace tamireso::testing;

// Lets GridCell be a column of test data. The macro has to stand outside every namespace, hence
// the full name.
Q_DECLARE_METATYPE(tamireso::GridCell)

namespace {

struct GridRig {
    GridRig() : window(QuizSet::fromChoices(tables({2})), filledRecitationTable(), nullptr)
    {
        window.setClock(clock);
        window.setRandomSource(random);
        window.setAnswerRecorder(&log);
    }

    // Opens the grid from the start page by keyboard. The window must be active first, or no
    // widget has the focus and this returns false.
    bool start() const
    {
        QTest::keyClick(window.startPage().gridButton(), Qt::Key_Return);
        return window.page() == QuizWindow::Page::Grid && QApplication::focusWidget() == board();
    }

    GridBoard* board() const { return window.gridPage().board(); }
    const GridRun& run() const { return *window.hundredGrid().run(); }
    int product(GridCell cell) const { return run().grid().product(cell.row, cell.column); }
    QString said() const { return board()->accessibleName(); }

    // Types `value` into the current cell after `ms`, then Tab.
    void fill(int value, std::int64_t ms)
    {
        // The time passes before the digits are typed, so `ms` counts towards this cell and not
        // the next.
        clock.now += static_cast<double>(ms);
        QTest::keyClicks(board(), QString::number(value));
        QTest::keyClick(board(), Qt::Key_Tab);
    }

    // These three stand before the window so that they are destroyed after it, as the window goes
    // on using them.
    FakeClock clock;
    ScriptedRandom random;
    AnswerLog log;
    QuizWindow window;
};

// The number in full-width digits, as the window writes it: 42 becomes ４２.
QString full(int value)
{
    return QString::fromStdU16String(fullWidthNumber(value));
}

} // namespace

class TestGridWindow : public QObject {
    Q_OBJECT

private slots:
    // Each of the grid's keys, and what a screen reader hears after it.
    void keysMoveAndFill_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<GridCell>("at");
        QTest::addColumn<QString>("typed"); // in the cell reached
        const int digit = Qt::Key_5;
        QTest::newRow("a digit fills the cell") << QList<int>{digit} << GridCell{0, 0} << "5";
        QTest::newRow("Enter goes along the row") << QList<int>{digit, Qt::Key_Return} << GridCell{0, 1} << "";
        QTest::newRow("Tab goes along the row") << QList<int>{Qt::Key_Tab, Qt::Key_Tab} << GridCell{0, 2} << "";
        QTest::newRow("→ goes along the row") << QList<int>{Qt::Key_Right} << GridCell{0, 1} << "";
        // The 5 must still be there after the cell was left and entered again.
        QTest::newRow("← comes back") << QList<int>{digit, Qt::Key_Right, Qt::Key_Left} << GridCell{0, 0} << "5";
        QTest::newRow("↓ and ↑ in the column")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << GridCell{1, 0} << "";
        // One Backspace empties the cell although two digits were typed: it clears the whole
        // value, not the last digit.
        QTest::newRow("Backspace clears") << QList<int>{digit, digit, Qt::Key_Backspace} << GridCell{0, 0} << "";
        // Round brackets make a list of ten Tabs, where braces would make one of two numbers. Nine
        // Tabs reach column 9 of the first row, and the tenth wraps to the start of the second.
        QTest::newRow("the row's end goes on to the next row") << QList<int>(10, Qt::Key_Tab) << GridCell{1, 0} << "";
    }
    void keysMoveAndFill()
    {
        QFETCH(QList<int>, keys);
        QFETCH(GridCell, at);
        QFETCH(QString, typed);
        GridRig rig;
        showActive(rig.window);
        QVERIFY(rig.start());
        for (const int key : keys) {
            // Digits go in as characters, Qt::Key_5 becoming "5"; the other keys have no text to
            // type and are sent as key codes.
            if (key >= Qt::Key_0 && key <= Qt::Key_9)
                QTest::keyClicks(rig.board(), QString(QChar(u'0' + (key - Qt::Key_0))));
            else
                QTest::keyClick(rig.board(), Qt::Key(key));
        }
        QCOMPARE(rig.run().current(), at);
        // Tab and the arrows normally move the focus between widgets; here the board has to keep
        // it.
        QCOMPARE(QApplication::focusWidget(), rig.board());
        const Fact fact = rig.run().grid().fact(at.row, at.column);
        // The name holds the question and then what was typed, so an empty cell ends at the equals
        // sign.
        QCOMPARE(rig.said(), full(fact.multiplicand) + "×" + full(fact.multiplier) + "＝" +
                                 (typed.isEmpty() ? QString() : full(typed.toInt())));
    }

    // The projector's → in full screen is the grid's too.
    void rightGoesOnInFullScreen()
    {
        GridRig rig;
        showActive(rig.window);
        rig.window.setFullScreen(true);
        QVERIFY(rig.start());
        // With the pad hidden in full screen, the keys are what is left to move with.
        QVERIFY(!rig.window.gridPage().pad()->isVisible());
        QTest::keyClick(rig.board(), Qt::Key_Right);
        QCOMPARE(rig.run().current(), (GridCell{0, 1}));
    }

    // The pad fills and goes on as the keys do.
    void padFillsTheGrid()
    {
        GridRig rig;
        showActive(rig.window);
        QVERIFY(rig.start());
        const QuizPad* pad = rig.window.gridPage().pad();
        QTest::mouseClick(pad->digitKey(4), Qt::LeftButton);
        QTest::mouseClick(pad->digitKey(2), Qt::LeftButton);
        // The digits join from the left: 4 and then 2 make 42.
        QCOMPARE(rig.run().value({0, 0}), 42);
        QTest::mouseClick(pad->eraseKey(), Qt::LeftButton);
        // Erasing leaves no value at all, neither the 4 nor a zero.
        QCOMPARE(rig.run().value({0, 0}), std::nullopt);
        // The answer key moves on from a cell that was just emptied, as Tab does.
        QTest::mouseClick(pad->answerKey(), Qt::LeftButton);
        QCOMPARE(rig.run().current(), (GridCell{0, 1}));
        // Clicks on the pad must not take the focus, or keys typed next would miss the board.
        QCOMPARE(QApplication::focusWidget(), rig.board());
    }

    // A whole grid: the time from the first key to the last, each cell recorded with
    // its time, the mistakes marked with the right answer, and the learner's times.
    void wholeGridEndsWithTimeAndMistakes()
    {
        GridRig rig;
        showActive(rig.window);
        QVERIFY(rig.start());
        QSignalSpy finished(&rig.window, &QuizWindow::gridFinished);
        const std::vector<GridCell> wrong{{0, 3}, {4, 4}, {9, 9}};
        for (int row = 0; row < kGridSide; ++row) {
            for (int column = 0; column < kGridSide; ++column) {
                const GridCell cell{row, column};
                const bool miss = std::ranges::find(wrong, cell) != wrong.end();
                rig.fill(miss ? (rig.product(cell) + 1) % 100 : rig.product(cell), 500 + row);
                QCOMPARE(finished.count(), row == 9 && column == 9 ? 1 : 0);
            }
        }
        QVERIFY(rig.run().finished());
        // The first key started the time: the first cell's 500 ms before it do not count.
        const std::int64_t expected = 10 * (500 + 501 + 502 + 503 + 504 + 505 + 506 + 507 + 508 + 509) - 500;
        QCOMPARE(rig.run().elapsedMs(), expected);
        QCOMPARE(int(rig.log.answers.size()), 100);
        std::int64_t recorded = 0;
        int wrongRecorded = 0;
        for (const GivenAnswer& answer : rig.log.answers) {
            recorded += answer.milliseconds;
            wrongRecorded += answer.correct ? 0 : 1;
        }
        QCOMPARE(recorded, expected);
        QCOMPARE(wrongRecorded, 3);

        const GridPage& page = rig.window.gridPage();
        QCOMPARE(page.timeLabel()->text(),
                 QStringLiteral("じかん　") + QString::fromStdU16String(durationText(expected)));
        QCOMPARE(page.mistakesLabel()->text(), "まちがい　３こ");
        const Fact first = rig.run().grid().fact(0, 3);
        QVERIFY2(page.mistakesLabel()->accessibleName().contains(
                     full(first.multiplicand) + "×" + full(first.multiplier) + "＝" + full(first.product()) + "（" +
                     full((first.product() + 1) % 100) + "ではなく）"),
                 qPrintable(page.mistakesLabel()->accessibleName()));
        QVERIFY(!page.pad()->isVisible());
        QCOMPARE(QApplication::focusWidget(), page.againButton());

        // Keys after the end change nothing.
        QTest::keyClicks(rig.board(), "7");
        QCOMPARE(int(rig.log.answers.size()), 100);

        rig.window.gridPage().showTimes(summarizeGridTimes({{90000, 0}, {80000, 2}, {expected, 3}}));
        QCOMPARE(page.timesLabel()->accessibleName(),
                 QStringLiteral("いちばん　はやい　１ぷん　３０びょう\nさいきん　") +
                     QString::fromStdU16String(durationText(expected)) +
                     "（まちがい３）、１ぷん　２０びょう（まちがい２）、１ぷん　３０びょう");
        // Drawn, the same words, wrapped only between them at any width.
        QString drawn = page.timesLabel()->text();
        QCOMPARE(drawn.remove(QChar(0x2060)), page.timesLabel()->accessibleName());
        for (int width = 60; width <= 480; width += 9) {
            QTextLayout layout(page.timesLabel()->text().section(u'\n', 1), page.timesLabel()->font());
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                line.setLineWidth(width);
            layout.endLayout();
            const QString text = layout.text();
            for (int i = 0; i + 1 < layout.lineCount(); ++i) {
                const QTextLine line = layout.lineAt(i);
                const QChar last = text.at(line.textStart() + line.textLength() - 1);
                const QChar next = text.at(line.textStart() + line.textLength());
                QVERIFY2(last == u'　' || last == u'、' || next == u'　',
                         qPrintable(QStringLiteral("%1 px: %2|%3").arg(width).arg(last).arg(next)));
            }
        }
    }

    // A grid left before its end, by Esc or もどる, records nothing.
    void leftUnfinishedRecordsNothing()
    {
        GridRig rig;
        showActive(rig.window);
        QVERIFY(rig.start());
        rig.fill(rig.product({0, 0}), 300);
        QTest::keyClick(rig.board(), Qt::Key_Escape);
        QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
        QVERIFY(rig.window.isVisible());
        QVERIFY(rig.log.answers.empty());
        QVERIFY(!rig.window.hundredGrid().running());
    }

    // A wrong cell's right answer, the one to learn, in type a child reads, larger than
    // the struck one given, both whole in the cell, from the smallest window to full screen.
    void mistakesAreReadable_data()
    {
        QTest::addColumn<int>("cell");
        for (int cell : {30, 38, 52, 90})
            QTest::addRow("%d px cells", cell) << cell;
    }
    void mistakesAreReadable()
    {
        QFETCH(int, cell);
        const GridBoard::MistakeType type = GridBoard::mistakeType(cell);
        QVERIFY(type.right >= 12);
        QVERIFY(type.right > type.given);
        QFont font = QApplication::font();
        font.setPixelSize(type.right);
        QVERIFY(QFontMetrics(font).horizontalAdvance(QStringLiteral("８８")) <= cell - 5);
        QVERIFY(type.right + type.given <= cell);
    }

    void everyControlNamed()
    {
        GridRig rig;
        showActive(rig.window);
        QCOMPARE(rig.window.startPage().gridButton()->accessibleName(), "ひゃくます");
        QVERIFY(rig.start());
        // The search takes in hidden widgets as well, so buttons on the window's other pages are
        // checked too.
        for (const QAbstractButton* button : rig.window.findChildren<QAbstractButton*>())
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->text()));
        QVERIFY(!rig.board()->accessibleName().isEmpty());
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestGridWindow)
#include "tst_grid_window.moc"
