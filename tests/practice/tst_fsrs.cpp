// The memory model against FSRS's reference implementation. The figures come from
// ts-fsrs 5.4.2 (FSRS-6, default parameters, npm package "ts-fsrs"), computed with its
// FSRSAlgorithm.next_state, next_interval and forgetting_curve for each history below:
//
//   const { FSRSAlgorithm, generatorParameters } = require('ts-fsrs');
//   const f = new FSRSAlgorithm(generatorParameters());
//   let s = null; for (const [t, g] of history) s = f.next_state(s, t, g);
//   console.log(s.stability, s.difficulty, f.next_interval(s.stability, 0),
//               f.forgetting_curve(7, s.stability));
//
// ts-fsrs rounds each step to 8 decimals; we do not, so the figures agree to 1e-5.

#include "practice/fsrs.h"

#include <QTest>

using namespace tamireso;

namespace {

// "3@0 3@2 1@30": Good first, Good 2 days later, Again 30 days after that.
struct Review {
    int elapsedDays = 0;
    fsrs::Grade grade = fsrs::Grade::Good;
};

std::vector<Review> reviewsFrom(const QString& text)
{
    std::vector<Review> reviews;
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('@'));
        reviews.push_back({parts.value(1).toInt(), static_cast<fsrs::Grade>(parts.value(0).toInt())});
    }
    return reviews;
}

} // namespace

class TestFsrs : public QObject {
    Q_OBJECT

private slots:
    void referenceFigures_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<int>("interval");
        QTest::addColumn<double>("recallAfterAWeek");

        QTest::newRow("good at every interval") << "3@0 3@3 3@11 3@40" << 156.011610 << 2.097455 << 156 << 0.993384;
        QTest::newRow("easy, easy, then hard after a long gap")
            << "4@0 4@15 2@40" << 168.868962 << 4.010609 << 169 << 0.993876;
        QTest::newRow("again twice on the first day, then good")
            << "1@0 1@0 3@1 3@3" << 2.600558 << 8.779162 << 3 << 0.819407;
        QTest::newRow("a lapse after a month, then relearnt")
            << "3@0 3@2 1@30 3@1 3@2" << 7.418474 << 7.367923 << 7 << 0.903939;
        QTest::newRow("hard first, back after two years") << "2@0 3@730" << 31.714233 << 5.102287 << 32 << 0.970247;
        QTest::newRow("ten goods on one day: the short-term rule never lowers stability")
            << "3@0 3@0 3@0 3@0 3@0 3@0 3@0 3@0 3@0 3@0" << 2.306500 << 2.056344 << 2 << 0.808310;
        QTest::newRow("eight agains on one day: stability at its floor")
            << "1@0 1@0 1@0 1@0 1@0 1@0 1@0 1@0" << 0.001000 << 9.976518 << 1 << 0.256098;
        QTest::newRow("easy for years: difficulty at its floor")
            << "4@0 4@20 4@100 4@400 4@1500 4@6000" << 21136.568098 << 1.000000 << 21137 << 0.999950;
        QTest::newRow("again at a review, good the same day, easy later")
            << "3@0 1@10 3@0 4@5" << 9.323293 << 6.492864 << 9 << 0.918458;
    }
    void referenceFigures()
    {
        QFETCH(QString, history);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        QFETCH(int, interval);
        QFETCH(double, recallAfterAWeek);

        const std::vector<Review> reviews = reviewsFrom(history);
        QVERIFY(!reviews.empty());
        fsrs::MemoryState memory = fsrs::firstState(reviews.front().grade);
        for (std::size_t i = 1; i < reviews.size(); ++i)
            memory = fsrs::nextState(memory, reviews[i].elapsedDays, reviews[i].grade);

        const auto near = [](double actual, double expected) {
            return std::abs(actual - expected) <= 1e-5 * std::max(1.0, std::abs(expected));
        };
        QVERIFY2(near(memory.stability, stability), qPrintable(QString::number(memory.stability, 'f', 6)));
        QVERIFY2(near(memory.difficulty, difficulty), qPrintable(QString::number(memory.difficulty, 'f', 6)));
        QCOMPARE(fsrs::nextIntervalDays(memory.stability), interval);
        QVERIFY2(near(fsrs::retrievability(7, memory.stability), recallAfterAWeek),
                 qPrintable(QString::number(fsrs::retrievability(7, memory.stability), 'f', 6)));
    }

    // The curve's defining point, and what a caller with a clock set wrong may hand in.
    void curveEnds()
    {
        QCOMPARE(fsrs::retrievability(0, 5.0), 1.0);
        QVERIFY(std::abs(fsrs::retrievability(5.0, 5.0) - fsrs::kDesiredRetention) < 1e-9);
        QCOMPARE(fsrs::retrievability(-3, 5.0), 1.0);
        QCOMPARE(fsrs::nextIntervalDays(1e9), fsrs::kMaximumIntervalDays);
        QCOMPARE(fsrs::nextIntervalDays(0.0), 1);
        const fsrs::MemoryState backwards = fsrs::nextState(fsrs::firstState(fsrs::Grade::Good), -5, fsrs::Grade::Good);
        const fsrs::MemoryState sameDay = fsrs::nextState(fsrs::firstState(fsrs::Grade::Good), 0, fsrs::Grade::Good);
        QCOMPARE(backwards.stability, sameDay.stability);
    }
};

QTEST_GUILESS_MAIN(TestFsrs)
#include "tst_fsrs.moc"
