// The voice's engine thread (voice/plugin/engine_support.h) with workers of the test's
// own: an engine that never answers its start (Windows' SAPI voice under Wine) is
// reported unavailable once its time is up, and says nothing after; one that answers
// in time is never given up.

#include "voice/plugin/engine_support.h"

#include <QSignalSpy>
#include <QTest>

#include <latch>

using namespace tamireso;
using namespace tamireso::plugin;

namespace {

// Stands where QTextToSpeech's constructor would: held until the test lets it go,
// then reports ready.
std::latch* g_release = nullptr;

class HeldWorker : public EngineWorker {
public:
    HeldWorker(std::shared_ptr<Mailbox> mailbox, VoiceEvents events)
        : EngineWorker(std::move(mailbox), std::move(events))
    {}
    void start()
    {
        if (g_release)
            g_release->wait();
        report([events = m_events] { events.ready(); });
    }
    void say(const QString&) {}
    void stop() {}
};

struct Heard {
    int ready = 0;
    QStringList failures;
    QList<bool> lasting;
};

VoiceEvents eventsInto(Heard& heard)
{
    VoiceEvents events;
    events.ready = [&heard] { ++heard.ready; };
    events.failed = [&heard](const QString& reason, bool lasting) {
        heard.failures << reason;
        heard.lasting << lasting;
    };
    return events;
}

} // namespace

class TestEngineStart : public QObject {
    Q_OBJECT

private slots:
    void anEngineThatNeverStartsIsGivenUp()
    {
        std::latch release(1);
        g_release = &release;
        Heard heard;
        {
            ThreadedEngine<HeldWorker> engine(eventsInto(heard), 50);
            QTRY_COMPARE_WITH_TIMEOUT(heard.failures.size(), 1, 5000);
            QVERIFY2(heard.failures.first().contains(QStringLiteral("応答しません")),
                     qPrintable(heard.failures.first()));
            QCOMPARE(heard.lasting.first(), false); // turning it on again may be tried
            // Its start returns after all: what it says then goes nowhere.
            release.count_down();
            QTest::qWait(100);
        }
        QCoreApplication::processEvents();
        QCOMPARE(heard.ready, 0);
        QCOMPARE(heard.failures.size(), 1);
        g_release = nullptr;
    }

    void anEngineThatStartsInTimeIsKept()
    {
        // Long enough for a thread to start on a loaded machine under Wine.
        constexpr int kGiveUpMs = 300;
        Heard heard;
        ThreadedEngine<HeldWorker> engine(eventsInto(heard), kGiveUpMs);
        QTRY_COMPARE(heard.ready, 1);
        QTest::qWait(kGiveUpMs + 50); // past the give-up time
        QCOMPARE(heard.failures, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestEngineStart)
#include "tst_engine_start.moc"
