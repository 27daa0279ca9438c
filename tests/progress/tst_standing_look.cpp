// The grid's states told apart by more than colour: each has a mark and a word of its
// own, and no two fills share a lightness, for normal vision and as protanopes and
// deuteranopes see them; dark text reads on every fill.
//
// The colour-blind views are the severity-1.0 matrices of Machado, Oliveira and
// Fernandes, "A Physiologically-based Model for Simulation of Color Vision
// Deficiency", IEEE TVCG 15(6), 2009 (Table 1), applied to linear sRGB; lightness is
// CIE L* of the simulated colour's luminance.

#include "progress/standing_look.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tamireso;

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};

// Lightness apart for two cells to be told apart at a glance beside each other.
constexpr double kLeastLightnessApart = 6;

double linear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Rgb& colour, const Matrix& vision)
{
    const std::array<double, 3> in{linear(colour.red), linear(colour.green), linear(colour.blue)};
    std::array<double, 3> seen{};
    for (std::size_t i = 0; i < 3; ++i)
        seen.at(i) =
            std::clamp(vision.at(i).at(0) * in[0] + vision.at(i).at(1) * in[1] + vision.at(i).at(2) * in[2], 0.0, 1.0);
    return 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
}

double lightness(double y)
{
    const double f = y > 216.0 / 24389 ? std::cbrt(y) : (24389.0 / 27 * y + 16) / 116;
    return 116 * f - 16;
}

QString nameOf(FactStanding standing)
{
    const std::u16string_view word = standingLook(standing).word;
    return QString::fromUtf16(word.data(), static_cast<qsizetype>(word.size()));
}

} // namespace

Q_DECLARE_METATYPE(Matrix)

class TestStandingLook : public QObject {
    Q_OBJECT

private slots:
    void eachStateHasAMarkAndAWordOfItsOwn()
    {
        for (std::size_t i = 0; i < kStandingsForKey.size(); ++i) {
            for (std::size_t j = i + 1; j < kStandingsForKey.size(); ++j) {
                const StandingLook one = standingLook(kStandingsForKey.at(i));
                const StandingLook other = standingLook(kStandingsForKey.at(j));
                const QByteArray pair =
                    (nameOf(kStandingsForKey.at(i)) + u'/' + nameOf(kStandingsForKey.at(j))).toUtf8();
                QVERIFY2(one.mark != other.mark, pair.constData());
                QVERIFY2(one.word != other.word, pair.constData());
                QVERIFY2(!(one.fill == other.fill), pair.constData());
            }
        }
        // Only a fact never asked goes without a mark: an empty cell is "not yet".
        for (FactStanding standing : kStandingsForKey)
            QCOMPARE(standingLook(standing).mark.empty(), standing == FactStanding::NotAsked);
    }

    void noTwoStatesShareALightness_data()
    {
        QTest::addColumn<Matrix>("vision");
        QTest::newRow("normal vision") << kNormal;
        QTest::newRow("protanopia (no red cones)") << kProtanopia;
        QTest::newRow("deuteranopia (no green cones)") << kDeuteranopia;
    }
    void noTwoStatesShareALightness()
    {
        QFETCH(Matrix, vision);
        for (std::size_t i = 0; i < kStandingsForKey.size(); ++i) {
            for (std::size_t j = i + 1; j < kStandingsForKey.size(); ++j) {
                const double apart = std::abs(lightness(luminance(standingLook(kStandingsForKey.at(i)).fill, vision)) -
                                              lightness(luminance(standingLook(kStandingsForKey.at(j)).fill, vision)));
                const QByteArray pair = QStringLiteral("%1/%2: ΔL* %3")
                                            .arg(nameOf(kStandingsForKey.at(i)), nameOf(kStandingsForKey.at(j)))
                                            .arg(apart, 0, 'f', 1)
                                            .toUtf8();
                QVERIFY2(apart >= kLeastLightnessApart, pair.constData());
            }
        }
    }

    // The fact's text is drawn dark on every fill: WCAG's 4.5 : 1 for normal text.
    void darkTextReadsOnEveryFill()
    {
        const double text = luminance({0x22, 0x22, 0x22}, kNormal);
        for (FactStanding standing : kStandingsForKey) {
            const double contrast = (luminance(standingLook(standing).fill, kNormal) + 0.05) / (text + 0.05);
            QVERIFY2(contrast >= 4.5, qPrintable(nameOf(standing)));
        }
    }
};

QTEST_GUILESS_MAIN(TestStandingLook)
#include "tst_standing_look.moc"
