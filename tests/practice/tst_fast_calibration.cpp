// The forecast's curve (fast_calibration.h): the defaults while there is no evidence,
// worked out by hand; the fit shrunk toward them by the amount of evidence; old
// evidence outweighed by new; a curve recovered from answers that follow one.

#include "practice/fast_calibration.h"

#include <QTest>

#include <cmath>

using namespace tamireso;

namespace {

double logistic(double x)
{
    return 1 / (1 + std::exp(-x));
}

// `answers` first answers of facts of span `span` after `gap` days on `day`, `fast` of them fast.
void observe(FastCalibration& fit, double span, double gap, int answers, int fast, std::int64_t day = 100)
{
    for (int i = 0; i < answers; ++i)
        fit.add({span, gap, i < fast, day});
}

} // namespace

class TestFastCalibration : public QObject {
    Q_OBJECT

private slots:
    // σ(a − b·ln(g/S)) at the defaults; a fact never fast has the default chance c.
    void defaultsWithoutEvidence_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("chance");

        QTest::newRow("fast once, a week away") << 1.0 << 7.0 << logistic(1.31 - 0.57 * std::log(7.0));
        QTest::newRow("a span of a week, a week away") << 7.0 << 7.0 << logistic(1.31);
        QTest::newRow("a span of 60 days, a day away") << 60.0 << 1.0 << logistic(1.31 + 0.57 * std::log(60.0));
        // A gap under a day (an answer the same day) counts as a day.
        QTest::newRow("a span of 4 days, the same day") << 4.0 << 0.0 << logistic(1.31 + 0.57 * std::log(4.0));
        QTest::newRow("never fast") << 0.0 << 7.0 << 0.23;
    }
    void defaultsWithoutEvidence()
    {
        QFETCH(double, span);
        QFETCH(double, gap);
        QFETCH(double, chance);
        const FastCurve curve = FastCalibration{}.curve();
        QVERIFY2(std::abs(curve.chance(span, gap) - chance) < 1e-12,
                 qPrintable(QString::number(curve.chance(span, gap))));
    }

    // Half of the answers fast where the defaults say 0.79 (span = gap): a few answers
    // move the chance a little, many all the way to what they show. The never-fast
    // chance likewise, from its Beta prior of 20 answers at 0.23.
    void shrunkByEvidence_data()
    {
        QTest::addColumn<int>("answers");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("neverFast");

        QTest::newRow("none") << 0 << logistic(1.31) << logistic(1.31) << 0.23;
        QTest::newRow("4 answers: nearly the defaults") << 4 << 0.70 << logistic(1.31) << (0.23 * 20 + 2) / 24;
        QTest::newRow("40 answers: between") << 40 << 0.55 << 0.70 << (0.23 * 20 + 20) / 60;
        QTest::newRow("2000 answers: the learner's own") << 2000 << 0.49 << 0.51 << (0.23 * 20 + 1000) / 2020;
    }
    void shrunkByEvidence()
    {
        QFETCH(int, answers);
        QFETCH(double, lowest);
        QFETCH(double, highest);
        QFETCH(double, neverFast);
        FastCalibration fit;
        observe(fit, 4, 4, answers, answers / 2);
        observe(fit, 0, 4, answers, answers / 2);
        QCOMPARE(fit.observations(), 2 * answers);
        const FastCurve curve = fit.curve();
        const double chance = curve.chance(4, 4);
        QVERIFY2(chance >= lowest - 1e-9 && chance <= highest + 1e-9, qPrintable(QString::number(chance)));
        QVERIFY2(std::abs(curve.neverFast - neverFast) < 1e-9, qPrintable(QString::number(curve.neverFast)));
    }

    // The same answers two months before outweighed by a learner's answers of today: the
    // evidence halves every kEvidenceHalfLifeDays.
    void newEvidenceOutweighsOld()
    {
        FastCalibration fit;
        observe(fit, 4, 4, 400, 0, 40);
        observe(fit, 4, 4, 400, 200, 100);
        const double chance = fit.curve().chance(4, 4);
        QVERIFY2(std::abs(chance - 0.5) < 0.01, qPrintable(QString::number(chance)));
        QVERIFY(fit.weight() < 400 + 400.0 / 256);
    }

    // Answers that follow σ(2 − 1·ln(g/S)) at six ratios, many of them: the fit finds
    // the curve they came from, far from the defaults.
    void recoversTheCurve()
    {
        FastCalibration fit;
        for (const double ratio : {-1.0, -0.5, 0.0, 0.5, 1.0, 1.5}) {
            const double p = logistic(2 - ratio);
            observe(fit, std::exp(-ratio), 1, 20000, static_cast<int>(std::lround(20000 * p)));
        }
        const FastCurve curve = fit.curve();
        QVERIFY2(std::abs(curve.level - 2) < 0.02, qPrintable(QString::number(curve.level)));
        QVERIFY2(std::abs(curve.slope - 1) < 0.02, qPrintable(QString::number(curve.slope)));
    }

    // Every answer fast: the answers alone would push the curve to certainty; the prior
    // keeps it finite, and below 1.
    void allFastStaysFinite()
    {
        FastCalibration fit;
        observe(fit, 10, 1, 500, 500);
        const FastCurve curve = fit.curve();
        QVERIFY(std::isfinite(curve.level) && std::isfinite(curve.slope));
        QVERIFY(curve.chance(10, 1) > 0.99 && curve.chance(10, 1) < 1);
    }
};

QTEST_GUILESS_MAIN(TestFastCalibration)
#include "tst_fast_calibration.moc"
