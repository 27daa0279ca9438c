// The system's voice on Linux, through libspeechd, speech-dispatcher's own client
// library. It asks the daemon for Japanese and says texts, and never lists the
// daemon's voices: with espeak-ng that list has over ten thousand lines, and reading
// it kept the voice from being ready for seconds after the daemon was up.

#include "voice/plugin/engine_support.h"

#include <QElapsedTimer>
#include <QTimer>

#include <libspeechd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <mutex>

namespace tamireso::plugin {

namespace {

double steadyMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class Worker;

// libspeechd calls back on its own thread with the daemon's client id and the
// message's id, and no pointer of ours, so the worker that owns a connection is
// found here by the client id. A worker leaves before its connection closes, so a
// late report finds nobody rather than a worker that is gone.
class Listeners {
public:
    static Listeners& instance()
    {
        static Listeners listeners;
        return listeners;
    }
    void add(std::size_t client, Worker* worker)
    {
        const std::lock_guard lock(m_mutex);
        m_workers[client] = worker;
    }
    void remove(std::size_t client)
    {
        const std::lock_guard lock(m_mutex);
        m_workers.erase(client);
    }
    void report(std::size_t client, std::size_t message, SPDNotificationType what);

private:
    std::mutex m_mutex;
    std::map<std::size_t, Worker*> m_workers;
};

void onSpeechEvent(std::size_t message, std::size_t client, SPDNotificationType what)
{
    Listeners::instance().report(client, message, what);
}

// Everything that talks to speech-dispatcher runs here, on the engine's own thread:
// opening the connection starts the daemon where none runs, which takes a while.
class Worker : public EngineWorker {
public:
    Worker(std::shared_ptr<Mailbox> mailbox, VoiceEvents events) : EngineWorker(std::move(mailbox), std::move(events))
    {}

    ~Worker() override { close(); }

    void start()
    {
        char* error = nullptr;
        // nullptr: the address libspeechd would choose itself (SPEECHD_ADDRESS, or the
        // user's runtime folder), starting the daemon there if none answers.
        m_connection = spd_open2("tamireso", "voice", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        std::free(error); // its wording is libspeechd's English; ours names the address
        if (!m_connection)
            return fail(noDaemon(), false);
        if (!hasModule())
            return fail(QStringLiteral("こえがありません：speech-dispatcher に音声モジュールがありません。"
                                       "%1 をインストールしてください。")
                            .arg(installVoice()),
                        true);
        const int client = spd_get_client_id(m_connection);
        if (client < 0)
            return fail(noDaemon(), false);
        m_client = static_cast<std::size_t>(client);
        Listeners::instance().add(m_client, this);
        m_connection->callback_begin = onSpeechEvent;
        m_connection->callback_end = onSpeechEvent;
        m_connection->callback_cancel = onSpeechEvent;
        if (spd_set_notification_on(m_connection, SPD_BEGIN) != 0 ||
            spd_set_notification_on(m_connection, SPD_END) != 0 ||
            spd_set_notification_on(m_connection, SPD_CANCEL) != 0 || spd_set_language(m_connection, "ja") != 0)
            return fail(noDaemon(), false);
        watchDaemon();

        // The first text after the daemon's start also starts the module's synthesis
        // and opens its sound output: a silent one, as short as the voice can make it,
        // does it now, so that the first recitation starts at once too. The voice is
        // warm once that text begins to sound; its end is reported some 300 ms after
        // its last sound, which is not worth waiting for.
        m_volume = spd_get_volume(m_connection);
        m_warming = true;
        spd_set_volume(m_connection, -100);
        setRate(100);
        m_warmUpId = spd_say(m_connection, SPD_TEXT, "あ");
        if (m_warmUpId < 0)
            return fail(daemonEnded(), false);
        QTimer::singleShot(kWarmUpGiveUpMs, this, [this] { warmedUp(); });
    }

    void say(const QString& text, double rate)
    {
        if (!m_connection || m_failed)
            return;
        // A text still sounding (or still waiting in the daemon's queue), the silent
        // one included, is cut off: nothing queues.
        if (m_warming || m_warmUpId >= 0 || m_current)
            spd_cancel(m_connection);
        warmedUp();
        m_warmUpId = -1;
        // The daemon takes the rate in whole hundredths: rounded up, the voice is
        // never slower than the fit asked.
        setRate(static_cast<int>(std::min(100.0, std::ceil(rate * 100.0 - 1e-9))));
        const double since = steadyMs();
        const int id = spd_say(m_connection, SPD_TEXT, text.toUtf8().constData());
        if (id < 0)
            return fail(daemonEnded(), false);
        m_current = Saying{id, text, rate, since};
    }

    // A text the daemon has taken but not yet started is cancelled too: its sound
    // would otherwise begin over the next text.
    void stop()
    {
        if (!m_connection || m_failed)
            return;
        if (m_warming || m_warmUpId >= 0 || m_current)
            spd_cancel(m_connection);
        m_current.reset();
    }

    // From libspeechd's thread, through the event loop.
    void speechEvent(int message, SPDNotificationType what, double atMs)
    {
        if (message == m_warmUpId) {
            if (what != SPD_EVENT_BEGIN)
                m_warmUpId = -1;
            warmedUp();
            return;
        }
        if (what == SPD_EVENT_BEGIN || !m_current || message != m_current->id)
            return;
        const Saying done = std::move(*m_current);
        m_current.reset();
        if (what != SPD_EVENT_END)
            return;
        report([events = m_events, text = done.text, rate = done.rate, elapsed = atMs - done.sinceMs] {
            events.finished(view(text), rate, elapsed);
        });
    }

    void close()
    {
        if (!m_connection)
            return;
        Listeners::instance().remove(m_client);
        spd_close(m_connection);
        m_connection = nullptr;
    }

private:
    struct Saying {
        int id;
        QString text;
        double rate;
        double sinceMs;
    };

    bool hasModule()
    {
        char** modules = spd_list_modules(m_connection);
        const bool any = modules != nullptr && modules[0] != nullptr;
        free_spd_modules(modules);
        return any;
    }

    void setRate(int rate)
    {
        if (rate == m_rateSet)
            return;
        spd_set_voice_rate(m_connection, rate);
        m_rateSet = rate;
    }

    void warmedUp()
    {
        if (!m_warming || m_failed)
            return;
        m_warming = false;
        spd_set_volume(m_connection, m_volume);
        report([events = m_events] { events.ready(); });
    }

    SPDConnection* m_connection = nullptr;
    std::size_t m_client = 0;
    bool m_warming = false;
    int m_warmUpId = -1;
    int m_volume = 100;
    int m_rateSet = 0; // the daemon's own default
    std::optional<Saying> m_current;
};

void Listeners::report(std::size_t client, std::size_t message, SPDNotificationType what)
{
    const double at = steadyMs();
    const std::lock_guard lock(m_mutex);
    const auto found = m_workers.find(client);
    if (found == m_workers.end())
        return;
    Worker* worker = found->second;
    QMetaObject::invokeMethod(
        worker, [worker, message = static_cast<int>(message), what, at] { worker->speechEvent(message, what, at); },
        Qt::QueuedConnection);
}

} // namespace

std::unique_ptr<VoiceEngine> createEngine(VoiceEvents events)
{
    return std::make_unique<ThreadedEngine<Worker>>(std::move(events));
}

} // namespace tamireso::plugin
