// The voice as clips: every text the program says is rendered once, at each of a few
// speeds, by Open JTalk (or espeak-ng where Open JTalk is missing) on threads of their
// own, and kept in the user's cache. What is played is chosen by the clips' lengths,
// which are known to the sample, and played through one audio stream that runs while
// the voice is on, so that a clip starts within the stream's short buffer and a stop
// silences it within the same.

#include "drill/clock.h"
#include "drill/sequencer.h"
#include "voice/clips.h"
#include "voice/plugin/engine_support.h"
#include "voice/readings.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace tamireso::plugin {

namespace {

// The stream, on the audio thread. While a clip plays it is kept filled a few
// milliseconds at a time, so that what a clip waits behind and what sounds on after a
// stop stays within the sink's short buffer. Between clips nothing is written: the
// stream runs dry, so that the next clip starts at once instead of behind silence
// already queued, and the voice, idle, wakes nothing.
class Stream : public QObject {
public:
    // False where there is nothing to play on: no sound device, or a sound server that
    // does not answer.
    bool open(int sampleRate)
    {
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        if (output.isNull())
            return false;
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_sink = new QAudioSink(output, format, this);
        m_sink->setBufferSize(sampleRate * 2 * kBufferMs / 1000);
        m_device = m_sink->start();
        if (!m_device || m_sink->error() != QAudio::NoError) {
            m_device = nullptr;
            return false;
        }
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(kBufferMs / 4);
        connect(m_timer, &QTimer::timeout, this, &Stream::feed);
        return true;
    }

    // From the UI thread: the clip (nullptr: silence) takes over at the next write,
    // which for a clip is at once, not at the next turn of the timer.
    void play(std::shared_ptr<const Clip> clip)
    {
        const bool sound = clip != nullptr;
        {
            const std::lock_guard lock(m_mutex);
            m_clip = std::move(clip);
            m_at = 0;
        }
        if (sound)
            QMetaObject::invokeMethod(this, &Stream::feed, Qt::QueuedConnection);
    }

    // How long the sound already written sounds on: a clip played now starts that
    // much later. Read from any thread.
    double aheadMs() const { return std::max(0.0, m_queuedUntilMs - steadyClock().nowMs()); }

private:
    static constexpr int kBufferMs = 40;

    // Also the first write of a clip, which starts the timer that keeps it filled.
    void feed()
    {
        if (!m_device)
            return;
        const qsizetype free = m_sink->bytesFree() & ~qsizetype{1};
        m_buffer.resize(free);
        {
            const std::lock_guard lock(m_mutex);
            if (!m_clip) {
                m_timer->stop();
                return;
            }
            const qint64 copied = std::min(free, m_clip->pcm.size() - m_at);
            std::memcpy(m_buffer.data(), m_clip->pcm.constData() + m_at, static_cast<std::size_t>(copied));
            std::memset(m_buffer.data() + copied, 0, static_cast<std::size_t>(free - copied));
            m_at += copied;
            if (m_at >= m_clip->pcm.size())
                m_clip.reset();
        }
        if (!m_timer->isActive())
            m_timer->start();
        m_device->write(m_buffer);
        m_queuedUntilMs = steadyClock().nowMs() + 1000.0 *
                                                      static_cast<double>(m_sink->bufferSize() - m_sink->bytesFree()) /
                                                      (2.0 * m_sink->format().sampleRate());
    }

    std::mutex m_mutex;
    std::shared_ptr<const Clip> m_clip; // what is left of it from m_at
    qint64 m_at = 0;
    std::atomic<double> m_queuedUntilMs = 0;
    QAudioSink* m_sink = nullptr;
    QIODevice* m_device = nullptr;
    QTimer* m_timer = nullptr;
    QByteArray m_buffer;
};

class ClipEngine final : public VoiceEngine {
public:
    ClipEngine(const Renderer& renderer, VoiceEvents events)
        : m_events(std::move(events)),
          m_store(renderer, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                                QStringLiteral("/tamireso/voice")),
          m_stream(new Stream)
    {
        m_stream->moveToThread(&m_audioThread);
        // The sink and its timer go on the thread they work on.
        QObject::connect(&m_audioThread, &QThread::finished, m_stream, &QObject::deleteLater);
        m_audioThread.setObjectName(QStringLiteral("voice audio"));
        m_audioThread.start();
        // Rendering is a program a text, run at a lower priority than the window: a
        // few at once.
        m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
        m_events.named(renderer.name);
        renderAll();
    }

    ~ClipEngine() override
    {
        m_stream->play(nullptr);
        m_pool.clear();
        m_pool.waitForDone();
        m_audioThread.quit();
        m_audioThread.wait();
    }

    ClipEngine(const ClipEngine&) = delete;
    ClipEngine& operator=(const ClipEngine&) = delete;

    // The text has gone to its label; the clip starts once the label has painted,
    // with the time the paint took taken from the text's time.
    void say(std::u16string_view text, double withinMs) override
    {
        const double dueMs = withinMs <= 0 ? 0 : steadyClock().nowMs() + withinMs;
        m_afterPaint.post([this, text = std::u16string(text), dueMs] { play(text, dueMs); });
    }

    void stop() override
    {
        m_afterPaint.cancel();
        ++m_generation;
        m_stream->play(nullptr);
    }

private:
    void renderAll()
    {
        const std::vector<std::u16string> texts = fixedSpokenTexts();
        m_left = texts.size() * kSpeeds.size();
        // Every text at the normal pace first: the step drill needs no other.
        for (std::size_t speed = 0; speed < kSpeeds.size(); ++speed) {
            for (const std::u16string& text : texts) {
                m_pool.start([this, text, speed] {
                    m_store.clip(text, speed);
                    if (--m_left == 0)
                        onUiThread([this] { allRendered(); });
                });
            }
        }
    }

    void allRendered()
    {
        const std::shared_ptr<const Clip> any = m_store.kept(kFinished, 0);
        if (!any) {
            m_events.failed(QStringLiteral("こえがありません：%1 でよめません。").arg(m_store.renderer().name), true);
            return;
        }
        bool opened = false;
        QMetaObject::invokeMethod(
            m_stream, [stream = m_stream, rate = any->sampleRate, &opened] { opened = stream->open(rate); },
            Qt::BlockingQueuedConnection);
        // The clips are there, but nothing would be heard: the toggle says so rather than
        // showing a voice that is on. Not lasting: a headset plugged in, a press again.
        if (!opened) {
            m_events.failed(QStringLiteral("こえが　でません：スピーカーが　みつかりません"), false);
            return;
        }
        m_events.ready();
    }

    std::vector<double> lengths(std::u16string_view text) const
    {
        std::vector<double> result;
        for (std::size_t speed = 0; speed < kSpeeds.size() && !text.empty(); ++speed) {
            const std::shared_ptr<const Clip> clip = m_store.kept(text, speed);
            if (!clip)
                return {};
            result.push_back(clip->lengthMs());
        }
        return result;
    }

    // dueMs: when the next text comes (0: no limit).
    void play(const std::u16string& text, double dueMs)
    {
        const std::vector<double> whole = lengths(text);
        if (whole.empty()) {
            // A text outside the fixed set (a line with a count in it): rendered now,
            // and said once rendered if nothing has been said or stopped meanwhile and
            // it has no next text to end before.
            if (dueMs > 0)
                return;
            m_pool.start([this, text, generation = m_generation] {
                if (std::shared_ptr<const Clip> clip = m_store.clip(text, 0)) {
                    onUiThread([this, clip, generation] {
                        if (generation == m_generation)
                            m_stream->play(clip);
                    });
                }
            });
            return;
        }
        const std::u16string_view product = productOf(text);
        // Behind the sound already written: the time the clip has is that much less.
        const double withinMs = dueMs <= 0 ? 0 : std::max(1.0, dueMs - steadyClock().nowMs() - m_stream->aheadMs());
        const ClipChoice choice = chooseClip(whole, lengths(product), withinMs);
        ++m_generation;
        const std::u16string_view chosen = choice.part == ClipChoice::Part::Whole ? text : product;
        m_stream->play(choice.part == ClipChoice::Part::Nothing ? nullptr : m_store.kept(chosen, choice.speed));
    }

    // The renderers' reports go to the UI thread; the pool is drained before the
    // engine goes, and what it posted goes with it.
    template <typename Call> void onUiThread(Call&& call)
    {
        QMetaObject::invokeMethod(&m_uiContext, std::forward<Call>(call), Qt::QueuedConnection);
    }

    VoiceEvents m_events;
    QObject m_uiContext;
    ClipStore m_store;
    std::atomic<std::size_t> m_left = 0; // texts still to render
    AfterPaint m_afterPaint;
    std::uint64_t m_generation = 0; // of what is played, on the UI thread
    QThread m_audioThread;
    Stream* m_stream;
    QThreadPool m_pool;
};

} // namespace

std::unique_ptr<VoiceEngine> createClipEngine(const VoiceEvents& events, const QString& voice)
{
    if (voice == QStringLiteral("speech-dispatcher"))
        return nullptr;
    std::optional<Renderer> renderer = voice == QStringLiteral("espeak-ng") ? espeakNg() : std::nullopt;
    if (!renderer)
        renderer = openJTalk();
    if (!renderer && (renderer = espeakNg()))
        std::fprintf(stderr, "tamireso: Open JTalk is not installed (open-jtalk, open-jtalk-mecab-naist-jdic, "
                             "hts-voice-nitech-jp-atr503-m001): the voice is espeak-ng's\n");
    return renderer ? std::make_unique<ClipEngine>(*renderer, events) : nullptr;
}

} // namespace tamireso::plugin
