#include "practice/fast_calibration.h"

#include <algorithm>
#include <cmath>

namespace tamireso {

namespace {

double logistic(double x)
{
    return 1 / (1 + std::exp(-x));
}

// ln σ(x), without overflow for large |x|.
double logLogistic(double x)
{
    return x >= 0 ? -std::log1p(std::exp(-x)) : x - std::log1p(std::exp(x));
}

double logRatioOf(std::size_t bin)
{
    return FastCalibration::kLowestLogRatio + static_cast<double>(bin) * FastCalibration::kBinWidth;
}

} // namespace

double FastCurve::chance(double spanDays, double gapDays) const
{
    if (spanDays <= 0)
        return neverFast;
    return logistic(level - slope * std::log(std::max(gapDays, 1.0) / spanDays));
}

void FastCalibration::ageTo(std::int64_t day)
{
    if (m_count > 0 && day > m_day) {
        const double keep = std::exp2(-static_cast<double>(day - m_day) / kEvidenceHalfLifeDays);
        for (Bin& bin : m_bins) {
            bin.answers *= keep;
            bin.fast *= keep;
        }
        m_neverFast.answers *= keep;
        m_neverFast.fast *= keep;
    }
    if (m_count == 0 || day > m_day)
        m_day = day;
}

void FastCalibration::add(const FastObservation& observation)
{
    ageTo(observation.day);
    ++m_count;
    Bin* bin = &m_neverFast;
    if (observation.spanDays > 0) {
        const double ratio = std::log(std::max(observation.gapDays, 1.0) / observation.spanDays);
        bin = &m_bins[static_cast<std::size_t>(
            std::clamp(static_cast<int>(std::lround((ratio - kLowestLogRatio) / kBinWidth)), 0, kBins - 1))];
    }
    bin->answers += 1;
    bin->fast += observation.fast ? 1 : 0;
}

void FastCalibration::merge(const FastCalibration& other)
{
    for (std::size_t b = 0; b < m_bins.size(); ++b) {
        m_bins[b].answers += other.m_bins[b].answers;
        m_bins[b].fast += other.m_bins[b].fast;
    }
    m_neverFast.answers += other.m_neverFast.answers;
    m_neverFast.fast += other.m_neverFast.fast;
    m_count += other.m_count;
}

double FastCalibration::weight() const
{
    double total = m_neverFast.answers;
    for (const Bin& bin : m_bins)
        total += bin.answers;
    return total;
}

FastCurve FastCalibration::curve() const
{
    FastCurve curve;
    curve.neverFast = (kDefaultNeverFastChance * kNeverFastPriorAnswers + m_neverFast.fast) /
                      (kNeverFastPriorAnswers + m_neverFast.answers);
    const auto logPosterior = [this](double level, double slope) {
        const double levelOff = (level - kDefaultFastLevel) / kFastLevelPriorSd;
        const double slopeOff = (slope - kDefaultFastSlope) / kFastSlopePriorSd;
        double sum = -0.5 * (levelOff * levelOff + slopeOff * slopeOff);
        for (std::size_t b = 0; b < m_bins.size(); ++b) {
            if (m_bins[b].answers <= 0)
                continue;
            const double x = level - slope * logRatioOf(b);
            sum += m_bins[b].fast * logLogistic(x) + (m_bins[b].answers - m_bins[b].fast) * logLogistic(-x);
        }
        return sum;
    };
    // Newton's method on the log posterior, from the defaults, each step halved until it
    // climbs: the posterior is concave, so this finds its one maximum, even where the
    // answers alone would have none (all of them fast).
    double level = kDefaultFastLevel;
    double slope = kDefaultFastSlope;
    double current = logPosterior(level, slope);
    for (int step = 0; step < 50; ++step) {
        const double pl = 1 / (kFastLevelPriorSd * kFastLevelPriorSd);
        const double ps = 1 / (kFastSlopePriorSd * kFastSlopePriorSd);
        double gl = -pl * (level - kDefaultFastLevel);
        double gs = -ps * (slope - kDefaultFastSlope);
        double hll = -pl;
        double hss = -ps;
        double hls = 0;
        for (std::size_t b = 0; b < m_bins.size(); ++b) {
            if (m_bins[b].answers <= 0)
                continue;
            // x = level − slope·z: d/dlevel = 1, d/dslope = −z.
            const double z = logRatioOf(b);
            const double p = logistic(level - slope * z);
            const double residual = m_bins[b].fast - m_bins[b].answers * p;
            const double w = m_bins[b].answers * p * (1 - p);
            gl += residual;
            gs -= residual * z;
            hll -= w;
            hss -= w * z * z;
            hls += w * z;
        }
        const double determinant = hll * hss - hls * hls;
        double moveLevel = (hss * gl - hls * gs) / determinant;
        double moveSlope = (hll * gs - hls * gl) / determinant;
        bool climbed = false;
        for (int half = 0; half < 30 && !climbed; ++half) {
            const double next = logPosterior(level - moveLevel, slope - moveSlope);
            if (next >= current) {
                level -= moveLevel;
                slope -= moveSlope;
                climbed = next - current >= 1e-12;
                current = next;
                break;
            }
            moveLevel /= 2;
            moveSlope /= 2;
        }
        if (!climbed || std::abs(moveLevel) + std::abs(moveSlope) < 1e-9)
            break;
    }
    curve.level = level;
    curve.slope = slope;
    return curve;
}

} // namespace tamireso
