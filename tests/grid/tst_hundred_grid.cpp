// ひゃくます without a window: the grid dealt, the keys that move and fill it, its time
// and each cell's, on a fake clock.

#include "drill/checked.h"
#include "support/drill_fakes.h"
#include "support/quiz_fakes.h"
#include "grid/hundred_grid.h"

#include <QTest>

#include <algorithm>
#include <numeric>

using namespace tamireso;
using namespace tamireso::testing;

Q_DECLARE_METATYPE(tamireso::GridCell)

namespace {

using Digits = std::array<int, kGridSide>;
constexpr Digits kAscending{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr Digits kAcross{3, 0, 7, 1, 9, 4, 2, 8, 6, 5};
constexpr Digits kDown{6, 2, 9, 0, 5, 8, 1, 4, 7, 3};

// Presses the keys a string names: digits, ">" Enter, "<" ←, "^" ↑, "v" ↓, "#" Backspace.
void press(GridRun& run, const QString& keys)
{
    for (const QChar key : keys) {
        if (key.isDigit())
            run.typeDigit(key.digitValue());
        else if (key == u'>')
            run.next();
        else if (key == u'<')
            run.previous();
        else if (key == u'^')
            run.up();
        else if (key == u'v')
            run.down();
        else if (key == u'#')
            run.backspace();
    }
}

bool isDigitOrder(const HundredGrid& grid, bool across)
{
    Digits digits{};
    for (int i = 0; i < kGridSide; ++i)
        digits[static_cast<std::size_t>(i)] = across ? grid.across(i) : grid.down(i);
    std::ranges::sort(digits);
    return digits == kAscending;
}

} // namespace

class TestHundredGrid : public QObject {
    Q_OBJECT

private slots:
    void aGridAsksSideTimesTop()
    {
        const HundredGrid grid(kAcross, kDown);
        QCOMPARE(grid.fact(0, 0), (Fact{6, 3}));
        QCOMPARE(grid.fact(2, 4), (Fact{9, 9}));
        QCOMPARE(grid.product(9, 2), 21);
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, grid.product(10, 0));
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, grid.across(-1));
    }

    void digitOrdersMustHoldEachDigitOnce_data()
    {
        QTest::addColumn<bool>("across");
        QTest::addColumn<QList<int>>("digits");
        QTest::newRow("a digit twice across") << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 8};
        QTest::newRow("a 10 down") << false << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
        QTest::newRow("a negative across") << true << QList<int>{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    void digitOrdersMustHoldEachDigitOnce()
    {
        QFETCH(bool, across);
        QFETCH(QList<int>, digits);
        Digits order{};
        std::ranges::copy(digits, order.begin());
        QVERIFY_THROWS_EXCEPTION(DrillCheckFailed, across ? HundredGrid(order, kDown) : HundredGrid(kAcross, order));
    }

    void dealtAfresh()
    {
        ScriptedRandom random;
        std::vector<HundredGrid> grids;
        for (int i = 0; i < 30; ++i) {
            grids.push_back(HundredGrid::deal(random));
            QVERIFY(isDigitOrder(grids.back(), true));
            QVERIFY(isDigitOrder(grids.back(), false));
        }
        QCOMPARE(random.reseeds, 30);
        // Across and down are drawn apart, and each deal anew.
        const auto acrossEqualsDown = [](const HundredGrid& g) {
            for (int i = 0; i < kGridSide; ++i) {
                if (g.across(i) != g.down(i))
                    return false;
            }
            return true;
        };
        QVERIFY(!std::ranges::all_of(grids, acrossEqualsDown));
        QCOMPARE(std::ranges::count(grids, grids.front()), 1);
    }

    void moves_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<GridCell>("current");

        QTest::newRow("Enter goes along the row") << ">>>" << GridCell{0, 3};
        QTest::newRow("Enter at the row's end goes to the next row's start") << ">>>>>>>>>>" << GridCell{1, 0};
        QTest::newRow("← at a row's start goes to the row above's end") << "v<" << GridCell{0, 9};
        QTest::newRow("← at the first cell stays") << "<" << GridCell{0, 0};
        QTest::newRow("↑ at the top stays") << ">>^" << GridCell{0, 2};
        QTest::newRow("↓ goes down the column") << ">vvv" << GridCell{3, 1};
        QTest::newRow("↓ at the bottom stays") << "vvvvvvvvvvvv" << GridCell{9, 0};
        QTest::newRow("digits and Backspace do not move") << "56#7" << GridCell{0, 0};
        QTest::newRow("Enter at the last cell goes to the first empty one")
            << "4>" + QString(">").repeated(98) + "5>" << GridCell{0, 1};
    }
    void moves()
    {
        QFETCH(QString, keys);
        FakeClock clock;
        GridRun run(HundredGrid(kAcross, kDown), clock);
        press(run, keys);
        QTEST(run.current(), "current");
        QVERIFY(!run.finished());
    }

    void typing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("value"); // -1 for an empty cell

        QTest::newRow("one digit") << "5" << 5;
        QTest::newRow("two digits") << "56" << 56;
        QTest::newRow("a third digit is not taken") << "567" << 56;
        QTest::newRow("a leading 0 counts as a digit") << "056" << 5;
        QTest::newRow("0 alone") << "0" << 0;
        QTest::newRow("Backspace clears the cell") << "56#" << -1;
        QTest::newRow("and it takes two digits again") << "56#78" << 78;
        QTest::newRow("a cell keeps its number when left and found again") << "42><" << 42;
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(int, value);
        FakeClock clock;
        GridRun run(HundredGrid(kAcross, kDown), clock);
        press(run, keys);
        QCOMPARE(run.value({0, 0}), value < 0 ? std::nullopt : std::optional<int>(value));
    }

    // A whole grid filled row by row, 1 s a cell (2 s on the cells of two digits), with
    // two cells wrong; a pause before the first key does not count.
    void wholeGrid()
    {
        FakeClock clock;
        const HundredGrid grid(kAcross, kDown);
        GridRun run(grid, clock);
        clock.now += 60'000; // the child reads the grid first
        QVERIFY(!run.started());
        QCOMPARE(run.elapsedMs(), 0);

        const GridCell firstWrong{2, 5};
        const GridCell secondWrong{9, 9};
        std::int64_t expectedTotal = 0;
        for (int row = 0; row < kGridSide; ++row) {
            for (int column = 0; column < kGridSide; ++column) {
                const GridCell cell{row, column};
                int answer = grid.product(row, column);
                if (cell == firstWrong || cell == secondWrong)
                    answer = (answer + 1) % 100;
                const QString digits = QString::number(answer);
                for (const QChar digit : digits) {
                    run.typeDigit(digit.digitValue());
                    clock.now += 1000;
                    expectedTotal += 1000;
                }
                run.next();
            }
        }
        QVERIFY(run.finished());
        // From the first key to the last Enter.
        QCOMPARE(run.elapsedMs(), expectedTotal);
        clock.now += 5000;
        QCOMPARE(run.elapsedMs(), expectedTotal);

        const std::vector<GridMistake> mistakes = run.mistakes();
        QCOMPARE(mistakes.size(), 2u);
        QCOMPARE(mistakes[0], (GridMistake{firstWrong, (grid.product(2, 5) + 1) % 100, grid.product(2, 5)}));
        QCOMPARE(mistakes[1], (GridMistake{secondWrong, (grid.product(9, 9) + 1) % 100, grid.product(9, 9)}));

        const std::vector<GivenAnswer> answers = run.answers();
        QCOMPARE(answers.size(), 100u);
        const GivenAnswer& topLeft = answers.front();
        QCOMPARE(topLeft.fact, (Fact{kDown[0], kAcross[0]}));
        QCOMPARE(topLeft.given, 18);
        QVERIFY(topLeft.correct);
        QCOMPARE(topLeft.milliseconds, 2000);                    // "18": two keys
        QCOMPARE(answers[3 * kGridSide + 4].milliseconds, 1000); // 0 × 9: one key
        QVERIFY(!answers[2 * kGridSide + 5].correct);
        QCOMPARE(std::accumulate(answers.begin(), answers.end(), std::int64_t{0},
                                 [](std::int64_t sum, const GivenAnswer& a) { return sum + a.milliseconds; }),
                 expectedTotal);

        // Once finished, keys do nothing.
        press(run, "3#<^");
        QCOMPARE(run.current(), (GridCell{9, 9}));
        QCOMPARE(run.value({9, 9}), (grid.product(9, 9) + 1) % 100);
    }

    // A cell left and found again adds the time of both visits.
    void aCellsTimeAddsUpItsVisits()
    {
        FakeClock clock;
        GridRun run(HundredGrid(kAcross, kDown), clock);
        run.typeDigit(1); // the time starts here, at the first cell
        clock.now += 700;
        run.next();
        clock.now += 300;
        run.previous();
        clock.now += 500;
        run.typeDigit(8);
        run.next();
        const std::vector<GivenAnswer> answers = run.answers();
        QCOMPARE(answers.size(), 1u);
        QCOMPARE(answers[0].given, 18);
        QCOMPARE(answers[0].milliseconds, 1200);
        QCOMPARE(run.elapsedMs(), 1500);
        QVERIFY(!run.finished());
        QCOMPARE(run.mistakes().size(), 99u); // empty cells are not right
    }

    void pastTimes_data()
    {
        QTest::addColumn<QList<int>>("milliseconds"); // oldest first
        QTest::addColumn<QList<int>>("mistakes");
        QTest::addColumn<int>("best"); // -1 for none
        QTest::addColumn<QList<int>>("lastTen");

        QTest::newRow("no grid yet") << QList<int>{} << QList<int>{} << -1 << QList<int>{};
        QTest::newRow("a quick grid with mistakes is not the best")
            << QList<int>{120'000, 60'000, 95'000} << QList<int>{0, 4, 0} << 95'000
            << QList<int>{95'000, 60'000, 120'000};
        QTest::newRow("only grids with mistakes: no best")
            << QList<int>{80'000} << QList<int>{1} << -1 << QList<int>{80'000};
        QTest::newRow("twelve grids: the newest ten, the best from all")
            << QList<int>{50'000,  200'000, 190'000, 180'000, 170'000, 160'000,
                          150'000, 140'000, 130'000, 120'000, 110'000, 100'000}
            << QList<int>(12, 0) << 50'000
            << QList<int>{100'000, 110'000, 120'000, 130'000, 140'000, 150'000, 160'000, 170'000, 180'000, 190'000};
    }
    void pastTimes()
    {
        QFETCH(QList<int>, milliseconds);
        QFETCH(QList<int>, mistakes);
        std::vector<PastGridTime> past;
        for (qsizetype i = 0; i < milliseconds.size(); ++i)
            past.push_back({milliseconds[i], mistakes[i]});
        const GridTimes times = summarizeGridTimes(past);
        QFETCH(int, best);
        QCOMPARE(times.best, best < 0 ? std::nullopt : std::optional<std::int64_t>(best));
        QList<int> lastTen;
        for (const PastGridTime& grid : times.lastTen)
            lastTen.append(static_cast<int>(grid.milliseconds));
        QTEST(lastTen, "lastTen");
    }
};

QTEST_GUILESS_MAIN(TestHundredGrid)
#include "tst_hundred_grid.moc"
