#pragma once

// The private null sink's sound as it plays: parec of its monitor, streamed into
// memory, so that a test or a benchmark knows which millisecond is "now" when it
// clicks and finds afterwards when the sound came and how long it lasted. The sink is
// the one scripts/with-private-audio makes.

#include <QByteArray>
#include <QProcess>

#include <limits>
#include <optional>

namespace tamireso::testing {

// A stretch of sound, in milliseconds of the recording: its first loud millisecond,
// and the one after its last.
struct Sound {
    qsizetype startMs;
    qsizetype endMs;

    qsizetype lengthMs() const { return endMs - startMs; }
};

class SoundRecorder {
public:
    static constexpr int kRate = 16000; // samples a second, mono
    static constexpr int kPerMs = kRate / 1000;
    static constexpr int kThreshold = 300;   // of 32767: quieter is silence
    static constexpr int kEndingGapMs = 700; // a pause this long ends a text (the space's is ~400 ms)

    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    bool started();

    // The millisecond being recorded now; what parec has sent so far is taken in.
    qsizetype nowMs();

    // The first stretch of sound from fromMs on, of what has been taken in, before
    // toMs: it ends at a pause longer than kEndingGapMs, or at toMs.
    std::optional<Sound> soundIn(qsizetype fromMs, qsizetype toMs = std::numeric_limits<qsizetype>::max()) const;

private:
    bool loud(qsizetype ms) const;

    QProcess m_parec;
    QByteArray m_samples;
};

} // namespace tamireso::testing
