/*
 * Feeds short written records of answers through answersFrom() and summarise(), and checks the
 * standing of single facts, their figures and the mark of a whole table. A record lists answers as
 * fact, sign for right or wrong, and milliseconds, with " | " between one test and the next. Each
 * data function fills the rows for the slot named after it, and each row builds its own summary,
 * so no row depends on another. The last data table ties the two views together: a table's mark
 * has to agree with its nine cells, whatever record it gets.
 */
#include "progress/progress.h"
#include "support/record_fixtures.h"

#include <QTest>

using namespace tamireso;

// QTest carries column values by meta-type, so the enum is declared to it here, outside any
// namespace, before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(tamireso::FactStanding)

class TestProgress : public QObject {
    Q_OBJECT

private slots:
    void standing_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<FactStanding>("standing"); // of 7×8

        // The record holds an answer to 8×7 only, so 7×8 has none: the order of the factors makes
        // them two facts.
        QTest::newRow("never asked: grey") << "8x7 +500" << FactStanding::NotAsked;
        QTest::newRow("one quick right answer is not yet several: yellow") << "7x8 +500" << FactStanding::Fluent;
        QTest::newRow("exactly 6 s is still yellow") << "7x8 +6000" << FactStanding::Fluent;
        // The last answer decides here: the quick 500 ms before it does not soften 6001 ms, the
        // first time past the limit.
        QTest::newRow("right but over 6 s: orange") << "7x8 +500, 7x8 +6001" << FactStanding::Slow;
        QTest::newRow("a walk-away's right answer counts, as slow")
            << "7x8 +500, 7x8 +500, 7x8 +45000" << FactStanding::Slow;
        QTest::newRow("a question left unanswered is wrong: red") << "7x8 +500, 7x8 -6000" << FactStanding::Missed;
        // The three answers lie in two tests, so the run of quick right answers goes on across the
        // " | ".
        QTest::newRow("three quick right answers: green") << "7x8 +500, 7x8 +900 | 7x8 +1200" << FactStanding::Known;
        QTest::newRow("exactly 3 s is still quick") << "7x8 +3000, 7x8 +3000, 7x8 +3000" << FactStanding::Known;
        // 3001 ms is just too long for green, but the last answer is right and within 6 s, so the
        // cell is yellow and not orange.
        QTest::newRow("one of the last three slow: yellow") << "7x8 +500, 7x8 +3001, 7x8 +500" << FactStanding::Fluent;
        QTest::newRow("last answer wrong after many right: red")
            << "7x8 +500, 7x8 +500, 7x8 +500, 7x8 -400" << FactStanding::Missed;
        QTest::newRow("wrong and then right: yellow") << "7x8 -500, 7x8 +500" << FactStanding::Fluent;
        QTest::newRow("a wrong answer within the last three: yellow")
            << "7x8 +500, 7x8 -500, 7x8 +500, 7x8 +500" << FactStanding::Fluent;
        // Four answers, and the wrong one is the fourth from the end, outside the three that are
        // looked at.
        QTest::newRow("a wrong answer before the last three no longer counts")
            << "7x8 -500, 7x8 +500, 7x8 +500, 7x8 +500" << FactStanding::Known;
        QTest::newRow("the turned-round fact is another fact")
            << "7x8 +500, 7x8 +500, 7x8 +500, 8x7 -500" << FactStanding::Known;
    }
    void standing()
    {
        QFETCH(QString, record);
        QFETCH(FactStanding, standing);
        QCOMPARE(summarise(answersFrom(record)).at(7, 8).standing, standing);
    }

    void figures_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("right");
        // The rows write qint64(...) because QTest stops at a value whose type differs from its
        // column's.
        QTest::addColumn<qint64>("median");

        QTest::newRow("never asked") << "" << 0 << 0 << qint64(0);
        // Sorted, the times are 1000, 2000 and 4000; the wrong answer's 1000 ms takes its place
        // among them though it is not in the right count.
        QTest::newRow("odd count: the middle time") << "0x0 +4000, 0x0 -1000, 0x0 +2000" << 3 << 2 << qint64(2000);
        // Sorted 1000, 2000, 3000, 5000, so the median is (2000 + 3000) / 2 = 2500, taken over
        // both tests.
        QTest::newRow("even count: between the middle two")
            << "0x0 +1000, 0x0 +5000 | 0x0 +2000, 0x0 -3000" << 4 << 3 << qint64(2500);
        // The last three times alone would give 100; all five, sorted 100, 100, 9000, 9000, 9000,
        // give 9000.
        QTest::newRow("every answer counts, not only the recent ones")
            << "0x0 +9000, 0x0 +9000, 0x0 +9000, 0x0 +100, 0x0 +100" << 5 << 5 << qint64(9000);
    }
    void figures()
    {
        QFETCH(QString, record);
        QFETCH(int, asked);
        QFETCH(int, right);
        QFETCH(qint64, median);
        const FactFigures figures = summarise(answersFrom(record)).at(0, 0);
        QCOMPARE(figures.asked, asked);
        QCOMPARE(figures.right, right);
        QCOMPARE(figures.medianMilliseconds, median);
    }

    void tablePassed_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("passed"); // the 7 table

        // One answer to each fact is enough inside a whole-table test, where a fact alone needs
        // three; 3000 ms still counts as quick.
        QTest::newRow("×1 to ×9 right and quick in one test") << wholeTable(7, 3000) << true;
        QTest::newRow("with ×0 right too") << wholeTable(7, 800) + ", 7x0 +800" << true;
        // ×0 may be left out of the test, but a wrong ×0 in it spoils the pass.
        QTest::newRow("×0 wrong in the same test") << wholeTable(7, 800) + ", 7x0 -800" << false;
        // The edit relies on the exact text wholeTable() writes: if "7x5 +800" were not found, the
        // record would stay a passing one and the row would fail.
        QTest::newRow("one fact slow") << wholeTable(7, 800).replace("7x5 +800", "7x5 +3001") << false;
        QTest::newRow("one fact missing") << wholeTable(7, 800).remove("7x9 +800") << false;
        QTest::newRow("one fact wrong, then right in the same test")
            << wholeTable(7, 800) + ", 7x4 -800, 7x4 +800" << false;
        // All nine facts are right and quick once, but neither test holds all of them.
        QTest::newRow("split over two tests")
            << QStringLiteral("7x1 +800, 7x2 +800, 7x3 +800, 7x4 +800 | 7x5 +800, 7x6 +800, 7x7 +800, 7x8 +800, "
                              "7x9 +800")
            << false;
        QTest::newRow("passed once and failed later: the mark goes")
            << wholeTable(7, 800) + " | " + wholeTable(7, 800).replace("7x2 +800", "7x2 -800") << false;
        QTest::newRow("another table passed") << wholeTable(6, 800) << false;
        QTest::newRow("the turned-round facts are another table")
            << QStringLiteral("1x7 +800, 2x7 +800, 3x7 +800, 4x7 +800, 5x7 +800, 6x7 +800, 7x7 +800, 8x7 +800, "
                              "9x7 +800")
            << false;
    }
    void tablePassed()
    {
        QFETCH(QString, record);
        QFETCH(bool, passed);
        const Progress progress = summarise(answersFrom(record));
        QCOMPARE(progress.tablePassed.at(7), passed);
        // 7 was compared above and 6 is left out because one row passes the 6 table; the other
        // eight tables must stay unmarked in every row.
        for (int n : {0, 1, 2, 3, 4, 5, 8, 9})
            QVERIFY2(!progress.tablePassed.at(static_cast<std::size_t>(n)), qPrintable(QString::number(n)));
    }

    // After a perfect table the mark and the cells' colours say the same thing, and
    // keep saying it as later answers come.
    void markAndColoursAgree_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("marked"); // the 7 table
        QTest::addColumn<QString>("fact");
        QTest::addColumn<FactStanding>("standing");

        const QString perfect = wholeTable(7, 800);
        QTest::newRow("a perfect test: ◎ and every cell green") << perfect << true << "7x1" << FactStanding::Known;
        QTest::newRow("a perfect test, then right and quick again: still ◎")
            << perfect + " | 7x2 +800" << true << "7x2" << FactStanding::Known;
        QTest::newRow("a perfect test, then a wrong answer: no ◎, the cell red")
            << perfect + " | 7x2 -800" << false << "7x2" << FactStanding::Missed;
        QTest::newRow("a perfect test, then a slow right answer: no ◎, the cell yellow")
            << perfect + " | 7x2 +3001" << false << "7x2" << FactStanding::Fluent;
        QTest::newRow("a perfect test, then a right answer over 6 s: no ◎, the cell orange")
            << perfect + " | 7x2 +6001" << false << "7x2" << FactStanding::Slow;
        // The answers to 7×2 run right, wrong, right, which would be yellow by the last three; the
        // second perfect test makes it green all the same.
        QTest::newRow("a slip, then another perfect test: ◎ again")
            << perfect + " | 7x2 -800 | " + perfect << true << "7x2" << FactStanding::Known;
        QTest::newRow("a slip before the perfect test does not count")
            << "7x2 -800 | " + perfect << true << "7x2" << FactStanding::Known;
        QTest::newRow("one slow fact in the test: no ◎, that cell yellow")
            << QString(perfect).replace("7x5 +800", "7x5 +3001") << false << "7x5" << FactStanding::Fluent;
        // 7×3 was answered once, right and quick: without the pass it stays yellow, where a
        // perfect test would have turned it green.
        QTest::newRow("×0 wrong in the test: not passed, no cell made green")
            << perfect + ", 7x0 -800" << false << "7x3" << FactStanding::Fluent;
        QTest::newRow("the pass does not make ×0 green")
            << perfect + ", 7x0 +800" << true << "7x0" << FactStanding::Fluent;
        // Three tests of eight facts, then 7×9 three times: each cell turns green by its own three
        // quick answers, and the mark follows without any test of the whole table.
        QTest::newRow("three quick answers each, never in one test: ◎ too")
            << QStringList(3, QString(perfect).remove(", 7x9 +800")).join(" | ") + " | 7x9 +800, 7x9 +800, 7x9 +800"
            << true << "7x9" << FactStanding::Known;
    }
    void markAndColoursAgree()
    {
        QFETCH(QString, record);
        QFETCH(bool, marked);
        QFETCH(QString, fact);
        const Progress progress = summarise(answersFrom(record));
        QCOMPARE(progress.tablePassed.at(7), marked);
        const QStringList factors = fact.split('x');
        QTEST(progress.at(factors.at(0).toInt(), factors.at(1).toInt()).standing, "standing");
        // Whatever the answers, a table is marked exactly when its cells ×1 to ×9 are green.
        for (int n = 0; n < 10; ++n) {
            // Starts at ×1, since ×0 is no part of the mark; tables without answers are compared
            // too, where both sides must be false.
            bool allGreen = true;
            for (int b = 1; b <= 9; ++b)
                allGreen = allGreen && progress.at(n, b).standing == FactStanding::Known;
            QCOMPARE(progress.tablePassed.at(static_cast<std::size_t>(n)), allGreen);
        }
    }

    void tableZeroIsItsOwn()
    {
        const Progress progress = summarise(answersFrom(wholeTable(0, 500)));
        QVERIFY(progress.tablePassed.at(0));
    }
};

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
