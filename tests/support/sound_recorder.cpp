#include "support/sound_recorder.h"

#include <algorithm>
#include <cstdlib>

namespace tamireso::testing {

SoundRecorder::SoundRecorder()
{
    // A short latency, so that what has come in is close to what plays now.
    m_parec.start(QStringLiteral("parec"),
                  {QStringLiteral("-d"), QStringLiteral("tamireso.monitor"), QStringLiteral("--raw"),
                   QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                   QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=5")});
}

SoundRecorder::~SoundRecorder()
{
    m_parec.terminate();
    m_parec.waitForFinished();
}

bool SoundRecorder::started()
{
    return m_parec.waitForStarted();
}

qsizetype SoundRecorder::nowMs()
{
    m_samples += m_parec.readAllStandardOutput();
    return m_samples.size() / 2 / kPerMs;
}

bool SoundRecorder::loud(qsizetype ms) const
{
    const auto* data = reinterpret_cast<const qint16*>(m_samples.constData());
    return std::any_of(data + ms * kPerMs, data + (ms + 1) * kPerMs,
                       [](qint16 sample) { return std::abs(static_cast<int>(sample)) > kThreshold; });
}

std::optional<Sound> SoundRecorder::soundIn(qsizetype fromMs, qsizetype toMs) const
{
    const qsizetype end = std::min(toMs, m_samples.size() / 2 / kPerMs);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype ms = std::max(fromMs, qsizetype{0}); ms < end; ++ms) {
        if (!loud(ms))
            continue;
        if (first >= 0 && ms - last > kEndingGapMs)
            break;
        if (first < 0)
            first = ms;
        last = ms;
    }
    if (first < 0)
        return std::nullopt;
    return Sound{first, last + 1};
}

} // namespace tamireso::testing
