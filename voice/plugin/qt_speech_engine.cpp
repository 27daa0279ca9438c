// The system's voice through Qt's QTextToSpeech: the engine where no clip can be
// rendered (speech-dispatcher on Linux, the system's own voices elsewhere). It speaks
// at its normal rate, not fitted to the pause: the next text cuts it off.

#include "voice/plugin/engine_support.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVoice>
#ifdef TAMIRESO_WATCH_DAEMON
#include <QLocalSocket>
#endif

#include <csignal>

namespace tamireso::plugin {

namespace {

// Where speech-dispatcher is, as libspeechd finds it: SPEECHD_ADDRESS, or the user's
// runtime folder.
QString daemonAddress()
{
    QString address = qEnvironmentVariable("SPEECHD_ADDRESS");
    if (!address.isEmpty())
        return address;
    // GLib's runtime folder, which libspeechd asks for, falls back to the cache.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QDir::homePath() + QStringLiteral("/.cache");
    return QStringLiteral("unix_socket:") + runtime + QStringLiteral("/speech-dispatcher/speechd.sock");
}

// speech-dispatcher is installed (the window checked), yet no daemon answered and
// none could be started there.
QString noDaemon()
{
    const bool fromEnvironment = qEnvironmentVariableIsSet("SPEECHD_ADDRESS");
    return QStringLiteral("こえがありません：%1 で speech-dispatcher が応答しません。%2")
        .arg(daemonAddress(), fromEnvironment ? QStringLiteral("SPEECHD_ADDRESS をたしかめてください。")
                                              : QStringLiteral("spd-say -l ja あ でたしかめてください。"));
}

// Far longer than the silent text that warms the voice takes, even on a busy machine:
// a module that never reports its end must not keep the voice getting ready for ever,
// so after this it counts as ready anyway.
constexpr int kWarmUpGiveUpMs = 10'000;

// Everything that touches QTextToSpeech runs here, on the engine's own thread:
// creating it connects to speech-dispatcher, which starts itself and its voice
// module on first use and takes over a second. Its reports are handled on the UI
// thread's event loop, and are dropped there once the engine, which holds the
// events, is gone: a worker still starting when the engine goes (a daemon slow to
// answer) outlives it.
class Worker : public QObject {
public:
    explicit Worker(std::weak_ptr<const VoiceEvents> events) : m_events(std::move(events)) {}

    void start()
    {
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty())
            return fail(QStringLiteral("こえがありません：Qt の音声プラグインがありません。"
                                       "qt6-speech-speechd-plugin をインストールしてください。"),
                        true);
        // On Linux the voice is speech-dispatcher's; elsewhere the system's own. Creating
        // it also reads the list of all its voices, over ten thousand with espeak-ng.
        const bool speechd = engines.contains(QStringLiteral("speechd"));
        m_speech = new QTextToSpeech(speechd ? QStringLiteral("speechd") : QString(), this);
        const QString installVoice = QStringLiteral("speech-dispatcher-espeak-ng");
        if (m_speech->state() == QTextToSpeech::Error && m_speech->availableLocales().isEmpty()) {
            if (speechd && m_speech->errorReason() == QTextToSpeech::ErrorReason::Initialization)
                return fail(noDaemon(), false);
            return fail(
                speechd
                    ? QStringLiteral("こえがありません：speech-dispatcher に音声モジュールがありません。"
                                     "%1 をインストールしてください。")
                          .arg(installVoice)
                    : QStringLiteral("こえがありません：音声エンジンが使えません（%1）。").arg(m_speech->errorString()),
                true);
        }
        if (!chooseJapaneseVoice())
            return fail(QStringLiteral("こえがありません：日本語の声がありません。"
                                       "%1（または日本語の声のある音声モジュール）をインストールしてください。")
                            .arg(installVoice),
                        true);
        QObject::connect(m_speech, &QTextToSpeech::stateChanged, this,
                         [this](QTextToSpeech::State state) { stateChanged(state); });
        QObject::connect(m_speech, &QTextToSpeech::errorOccurred, this,
                         [this](QTextToSpeech::ErrorReason, const QString& message) {
                             fail(QStringLiteral("こえがとまりました（%1）。").arg(message), false);
                         });
        if (speechd)
            watchDaemon();
        // The first text after the daemon's start also opens the module's sound
        // output; a silent one does it now, so that the first recitation starts at
        // once too.
        m_warming = true;
        m_speech->setVolume(0.0);
        m_speech->say(QStringLiteral("あ"));
        QTimer::singleShot(kWarmUpGiveUpMs, this, [this] { warmedUp(); });
    }

    void say(const QString& text)
    {
        if (!m_speech || m_failed)
            return;
        if (m_warming) {
            m_speech->stop();
            warmedUp();
        }
        m_saying = true;
        m_speech->say(text);
    }

    // Also a text whose start the daemon has not reported yet: its sound would
    // otherwise begin over the next text.
    void stop()
    {
        const bool saying = m_saying || (m_speech != nullptr && m_speech->state() == QTextToSpeech::Speaking);
        m_saying = false;
        if (m_speech && !m_failed && saying)
            m_speech->stop();
    }

private:
    // Neither libspeechd nor Qt's speech-dispatcher engine notices when the daemon goes
    // away in the middle of a text: it just never hears the end. A connection of our
    // own to the daemon's socket closes when the daemon ends, and says so at once.
    // Qt for Windows, built without Qt Network, has no daemon to watch.
    void watchDaemon()
    {
#ifdef TAMIRESO_WATCH_DAEMON
        const QString address = daemonAddress();
        if (!address.startsWith(QStringLiteral("unix_socket:")))
            return; // over the network: nothing to watch
        auto* socket = new QLocalSocket(this);
        QObject::connect(socket, &QLocalSocket::disconnected, this, [this] {
            fail(QStringLiteral("こえがとまりました：speech-dispatcher が終了しました。もう一度押すと起動します。"),
                 false);
        });
        socket->connectToServer(address.mid(12));
#endif
    }

    void fail(const QString& reason, bool lasting)
    {
        if (m_failed)
            return;
        m_failed = true;
        report([reason, lasting](const VoiceEvents& events) { events.failed(reason, lasting); });
    }

    template <typename Report> void report(Report report)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [events = m_events, report] {
                if (const std::shared_ptr<const VoiceEvents> alive = events.lock())
                    report(*alive);
            },
            Qt::QueuedConnection);
    }

    bool chooseJapaneseVoice()
    {
        for (const QLocale& locale : m_speech->availableLocales()) {
            if (locale.language() == QLocale::Japanese) {
                m_speech->setLocale(locale);
                return !m_speech->availableVoices().isEmpty();
            }
        }
        return false;
    }

    void warmedUp()
    {
        if (!m_warming || m_failed)
            return;
        m_warming = false;
        m_speech->setVolume(1.0);
        report([](const VoiceEvents& events) { events.ready(); });
    }

    void stateChanged(QTextToSpeech::State state)
    {
        if (state != QTextToSpeech::Ready)
            return;
        if (m_warming)
            warmedUp();
        m_saying = false;
    }

    std::weak_ptr<const VoiceEvents> m_events;
    QTextToSpeech* m_speech = nullptr;
    bool m_failed = false;
    bool m_warming = false;
    bool m_saying = false; // a text given, its end not reported yet
};

// The engine the window holds: the worker on a thread of its own, told what to do by
// queued calls, so that neither its start nor a slow daemon ever holds up the window.
class SpeechEngine final : public VoiceEngine {
public:
    explicit SpeechEngine(VoiceEvents events)
        : m_events(std::make_shared<const VoiceEvents>(std::move(events))), m_worker(new Worker(m_events))
    {
#ifdef SIGPIPE
        // A write to a daemon that has just died must not end the program.
        std::signal(SIGPIPE, SIG_IGN);
#endif
        m_worker->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread->setObjectName(QStringLiteral("voice"));
        m_thread->start();
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->start(); }, Qt::QueuedConnection);
    }

    ~SpeechEngine() override
    {
        m_thread->quit();
        // A worker still starting (the daemon starting, or its voices listed, on a
        // busy machine; Windows' voice under Wine, which never returns) must not hold
        // up the window's closing: it is left to finish on its own and tidies up after
        // itself.
        if (m_thread->wait(QDeadlineTimer(1000))) {
            delete m_thread;
        } else {
            QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        }
    }

    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;

    // The voice starts once the text's label has painted: speech-dispatcher and
    // espeak-ng set to work at once on the machine's cores, and the screen, which
    // keeps the drill's time, comes first.
    void say(std::u16string_view text, double /*withinMs*/) override
    {
        m_afterPaint.post([worker = m_worker, text = QStringView(text).toString()] {
            QMetaObject::invokeMethod(
                worker, [worker, text] { worker->say(text); }, Qt::QueuedConnection);
        });
    }

    void stop() override
    {
        m_afterPaint.cancel();
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->stop(); }, Qt::QueuedConnection);
    }

private:
    std::shared_ptr<const VoiceEvents> m_events;
    AfterPaint m_afterPaint;
    QThread* m_thread = new QThread;
    Worker* m_worker;
};

} // namespace

std::unique_ptr<VoiceEngine> createSpeechEngine(VoiceEvents events)
{
    return std::make_unique<SpeechEngine>(std::move(events));
}

} // namespace tamireso::plugin
