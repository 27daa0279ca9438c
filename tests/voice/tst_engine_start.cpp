// The voice switch with engines of the test's own: one that never answers its start
// (Windows' SAPI voice under Wine) is given up once its time is up, and what it
// reports after goes nowhere; one that answers in time is kept.

#include "voice/voice_switch.h"

#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace tamireso;

namespace {

class SilentEngine : public VoiceEngine {
public:
    void say(std::u16string_view /*text*/, double /*withinMs*/) override {}
    void stop() override {}
};

// Keeps the reports of every engine it loads, for the test to make.
class HeldSource : public VoiceSource {
public:
    QString missing() const override { return {}; }
    std::unique_ptr<VoiceEngine> load(VoiceEvents events, QString* /*why*/) override
    {
        loaded.push_back(std::move(events));
        return std::make_unique<SilentEngine>();
    }
    std::vector<VoiceEvents> loaded;
};

HeldSource* holdEngines(VoiceSwitch& voice)
{
    auto source = std::make_unique<HeldSource>();
    HeldSource* held = source.get();
    voice.setSource(std::move(source));
    return held;
}

} // namespace

class TestEngineStart : public QObject {
    Q_OBJECT

private slots:
    void anEngineThatNeverStartsIsGivenUp()
    {
        VoiceSwitch voice;
        HeldSource* held = holdEngines(voice);
        voice.setReadyLimit(50);
        QSignalSpy failures(&voice, &VoiceSwitch::failed);
        voice.turn(true);
        QCOMPARE(voice.state(), VoiceSwitch::State::GettingReady);
        QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, 5000);
        QCOMPARE(voice.state(), VoiceSwitch::State::Off);
        QVERIFY2(voice.problem().contains(QStringLiteral("じゅんびが　おわりません")), qPrintable(voice.problem()));
        QVERIFY(voice.canTurnOn()); // turning it on again may be tried

        // Its start returns after all: what it reports then goes nowhere.
        held->loaded.front().ready();
        held->loaded.front().failed(QStringLiteral("lost"), true);
        QCOMPARE(voice.state(), VoiceSwitch::State::Off);
        QVERIFY(!voice.isReady());
        QVERIFY(voice.canTurnOn());
        QCOMPARE(failures.size(), 1);

        // On again, a new engine starts, and is ready once it says so.
        voice.turn(true);
        QCOMPARE(held->loaded.size(), std::size_t{2});
        QCOMPARE(voice.state(), VoiceSwitch::State::GettingReady);
        held->loaded.back().ready();
        QCOMPARE(voice.state(), VoiceSwitch::State::On);
    }

    void anEngineThatStartsInTimeIsKept()
    {
        // Long enough for the test's own turn of the event loop on a loaded machine.
        constexpr int kGiveUpMs = 300;
        VoiceSwitch voice;
        HeldSource* held = holdEngines(voice);
        voice.setReadyLimit(kGiveUpMs);
        QSignalSpy failures(&voice, &VoiceSwitch::failed);
        voice.turn(true);
        held->loaded.front().ready();
        QTest::qWait(kGiveUpMs + 50); // past the give-up time
        QCOMPARE(voice.state(), VoiceSwitch::State::On);
        QCOMPARE(failures.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEngineStart)
#include "tst_engine_start.moc"
