// The system's voice through Qt's QTextToSpeech, built as a plug-in that the window
// loads only when the voice is turned on.

#include "voice/voice_engine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QLocalSocket>
#include <QLocale>
#include <QObject>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>

#include <csignal>
#include <memory>
#include <mutex>
#include <functional>

namespace tamireso {

namespace {

const QString kInstallVoice = QStringLiteral("speech-dispatcher-espeak-ng");

// Where the worker's reports go: the engine's object on the UI thread, until the
// engine is gone. A worker still starting when the engine goes (speech-dispatcher
// listing its voices) must find out under the lock, not through a dangling pointer.
class Mailbox {
public:
    explicit Mailbox(QObject* target) : m_target(target) {}

    template <typename Call> void post(Call&& call)
    {
        const std::lock_guard lock(m_mutex);
        if (m_target)
            QMetaObject::invokeMethod(m_target, std::forward<Call>(call), Qt::QueuedConnection);
    }
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_target = nullptr;
    }

private:
    std::mutex m_mutex;
    QObject* m_target;
};

// Everything that touches QTextToSpeech runs here, on the engine's own thread:
// creating it connects to speech-dispatcher, which starts itself and its voice
// module on first use and takes over a second.
class Worker : public QObject {
public:
    Worker(std::shared_ptr<Mailbox> mailbox, VoiceEvents events)
        : m_mailbox(std::move(mailbox)), m_events(std::move(events))
    {}

    void start()
    {
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty())
            return fail(QStringLiteral("こえがありません：Qt の音声エンジンがありません。"
                                       "qt6-speech-speechd-plugin をインストールしてください。"),
                        true);
        // On Linux the voice is speech-dispatcher's; elsewhere the system's own.
        const QString engine = engines.contains(QStringLiteral("speechd")) ? QStringLiteral("speechd") : QString();
        m_speech = new QTextToSpeech(engine, this);
        if (m_speech->state() == QTextToSpeech::Error)
            return fail(QStringLiteral("こえがありません：音声サービスが応答しません（%1）。"
                                       "speech-dispatcher と %2 をインストールしてください。")
                            .arg(m_speech->errorString(), kInstallVoice),
                        true);
        if (!chooseJapaneseVoice())
            return fail(QStringLiteral("こえがありません：日本語の声がありません。%1 をインストールしてください。")
                            .arg(kInstallVoice),
                        true);
        QObject::connect(m_speech, &QTextToSpeech::stateChanged, this,
                         [this](QTextToSpeech::State state) { stateChanged(state); });
        QObject::connect(m_speech, &QTextToSpeech::errorOccurred, this,
                         [this](QTextToSpeech::ErrorReason, const QString& message) {
                             fail(QStringLiteral("こえがとまりました（%1）。").arg(message), false);
                         });
        if (engine == QStringLiteral("speechd"))
            watchDaemon();
        // The first text after the daemon's start also opens the module's sound
        // output; a silent one does it now, so that the first recitation starts at
        // once too.
        m_warming = true;
        m_speech->setVolume(0.0);
        m_speech->say(QStringLiteral("あ"));
    }

    void say(const QString& text, double rate)
    {
        if (!m_speech || m_failed)
            return;
        if (m_warming) {
            m_warming = false;
            m_speech->stop();
            m_speech->setVolume(1.0);
            report([events = m_events] { events.ready(); });
        }
        if (m_speech->rate() != rate)
            m_speech->setRate(rate);
        m_text = text;
        m_rate = rate;
        m_since.start();
        m_speech->say(text);
    }

    void stop()
    {
        m_text.clear();
        if (m_speech && !m_failed && m_speech->state() == QTextToSpeech::Speaking)
            m_speech->stop();
    }

private:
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

    void stateChanged(QTextToSpeech::State state)
    {
        if (state != QTextToSpeech::Ready)
            return;
        if (m_warming) {
            m_warming = false;
            m_speech->setVolume(1.0);
            report([events = m_events] { events.ready(); });
            return;
        }
        if (m_text.isEmpty())
            return;
        const double elapsed = static_cast<double>(m_since.nsecsElapsed()) / 1e6;
        report([events = m_events, text = m_text, rate = m_rate, elapsed] {
            events.finished(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                static_cast<std::size_t>(text.size())),
                            rate, elapsed);
        });
        m_text.clear();
    }

    // Qt's speech-dispatcher engine does not notice when the daemon goes away in the
    // middle of a text: it just never hears the end. A connection of our own to the
    // daemon's socket closes when the daemon ends, and says so at once.
    void watchDaemon()
    {
        QString path = qEnvironmentVariable("SPEECHD_ADDRESS");
        if (path.startsWith(QStringLiteral("unix_socket:")))
            path = path.mid(12);
        else if (path.isEmpty())
            path = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/speech-dispatcher/speechd.sock");
        else
            return; // over the network: nothing to watch
        m_watch = new QLocalSocket(this);
        QObject::connect(m_watch, &QLocalSocket::disconnected, this, [this] {
            fail(QStringLiteral("こえがとまりました：speech-dispatcher が終了しました。"
                                "もう一度押すと起動します。"),
                 false);
        });
        m_watch->connectToServer(path);
    }

    void fail(const QString& reason, bool lasting)
    {
        if (m_failed)
            return;
        m_failed = true;
        report([events = m_events, reason, lasting] { events.failed(reason, lasting); });
    }

    template <typename Report> void report(Report&& call) { m_mailbox->post(std::forward<Report>(call)); }

    std::shared_ptr<Mailbox> m_mailbox;
    VoiceEvents m_events;
    QTextToSpeech* m_speech = nullptr;
    QLocalSocket* m_watch = nullptr;
    bool m_warming = false;
    bool m_failed = false;
    QString m_text;
    double m_rate = 0.0;
    QElapsedTimer m_since;
};

// Runs a call on the UI thread after the paints already asked for: Qt posts a
// widget's repaint at low priority, and an event of the same priority queues behind.
class AfterPaint : public QObject {
public:
    void post(std::function<void()> call)
    {
        QCoreApplication::postEvent(this, new Call(std::move(call)), Qt::LowEventPriority);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kCallType)
            return QObject::event(event);
        static_cast<Call*>(event)->call();
        return true;
    }

private:
    static constexpr QEvent::Type kCallType = QEvent::User;
    struct Call : QEvent {
        explicit Call(std::function<void()> call) : QEvent(kCallType), call(std::move(call)) {}
        std::function<void()> call;
    };
};

class QtSpeechEngine final : public VoiceEngine {
public:
    explicit QtSpeechEngine(VoiceEvents events)
    {
#ifdef SIGPIPE
        // A write to a daemon that has just died must not end the program.
        std::signal(SIGPIPE, SIG_IGN);
#endif
        m_worker = new Worker(m_mailbox, std::move(events));
        m_worker->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread->setObjectName(QStringLiteral("voice"));
        m_thread->start();
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->start(); }, Qt::QueuedConnection);
    }

    ~QtSpeechEngine() override
    {
        m_mailbox->close();
        m_thread->quit();
        // A worker still starting the engine (speech-dispatcher lists its voices,
        // slowly on a busy machine) must not hold up the window's closing: it is left
        // to finish on its own and tidies up after itself.
        if (m_thread->wait(QDeadlineTimer(1000))) {
            delete m_thread;
        } else {
            QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        }
    }

    // The text has just gone to its label, which repaints at the next turn of the
    // event loop. The voice starts once that paint is done: speech-dispatcher and
    // espeak-ng set to work at once on the machine's cores, and the screen, which
    // keeps the drill's time, comes first. A paint takes a few milliseconds.
    void say(std::u16string_view text, double rate) override
    {
        m_afterPaint.post(
            [worker = m_worker, text = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())), rate] {
                QMetaObject::invokeMethod(
                    worker, [worker, text, rate] { worker->say(text, rate); }, Qt::QueuedConnection);
            });
    }

    void stop() override
    {
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->stop(); }, Qt::QueuedConnection);
    }

private:
    // Reports are delivered to this object's thread, the UI thread, and dropped
    // once the engine is gone.
    QObject m_uiContext;
    std::shared_ptr<Mailbox> m_mailbox = std::make_shared<Mailbox>(&m_uiContext);
    AfterPaint m_afterPaint;
    QThread* m_thread = new QThread;
    Worker* m_worker = nullptr;
};

} // namespace

class QtSpeechPlugin : public QObject, public VoiceEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TamiresoVoiceEngineFactory_iid)
    Q_INTERFACES(tamireso::VoiceEngineFactory)

public:
    std::unique_ptr<VoiceEngine> create(VoiceEvents events) override
    {
        return std::make_unique<QtSpeechEngine>(std::move(events));
    }
};

} // namespace tamireso

#include "qt_speech_engine.moc"
