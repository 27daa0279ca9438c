// The voice with the real stack: the window in a real X server, the clips rendered by
// Open JTalk (or espeak-ng) into a private cache, once for the whole test, played
// through Qt Multimedia into a private PulseAudio whose null sink parec records. Run
// under scripts/with-xvfb and scripts/with-private-audio.

#include "voice/clips.h"
#include "support/sound_recorder.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"
#include "ui/drill_window/pause_list.h"
#include "ui/drill_window/tform1.h"
#include "voice/voice_source.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <optional>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

struct Heard {
    double onsetMs;  // from the mark to the first sound
    double lengthMs; // from the first sound to the last before a long pause
};

// The first stretch of sound after the mark, once waitMs have passed.
std::optional<Heard> soundAfter(SoundRecorder& recorder, qsizetype markMs, int waitMs)
{
    QTest::qWait(waitMs);
    recorder.nowMs();
    const std::optional<Sound> sound = recorder.soundIn(markMs);
    if (!sound)
        return std::nullopt;
    return Heard{static_cast<double>(sound->startMs - markMs), static_cast<double>(sound->lengthMs())};
}

bool mapped(const QByteArray& library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

pid_t daemonPid()
{
    QFile file(qEnvironmentVariable("XDG_RUNTIME_DIR") +
               QStringLiteral("/speech-dispatcher/pid/speech-dispatcher.pid"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
}

const QStringList kRecitations{"いんいちが　いち", "いんにが　に", "いんさんが　さん"};

// The system's voice, whose report that it is ready comes holdMs late: the window
// stays in its getting-ready state for that long whatever the machine's speed, so
// what it does with a text shown meanwhile is seen every time. The engine itself is
// the real one, already warm when the report comes.
class LateReadyVoice : public VoiceSource {
public:
    explicit LateReadyVoice(int holdMs) : m_system(systemVoiceSource()), m_holdMs(holdMs) {}

    QString missing() const override { return m_system->missing(); }
    std::unique_ptr<VoiceEngine> load(VoiceEvents events, QString* why) override
    {
        events.ready = [ready = std::move(events.ready), holdMs = m_holdMs] { QTimer::singleShot(holdMs, ready); };
        return m_system->load(std::move(events), why);
    }

private:
    std::unique_ptr<VoiceSource> m_system;
    int m_holdMs;
};

// Long enough to press twice meanwhile, short enough to keep the test quick.
constexpr int kHoldReadyMs = 1500;

} // namespace

class TestVoiceEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("TAMIRESO_AUDIO_DIR"))
            QSKIP("needs the private sound server of scripts/with-private-audio");
        QVERIFY(m_recorder.started());
    }

    // Off, nothing is heard and nothing of the voice is loaded; on, after each answer
    // of a step drill its recitation starts promptly and sounds as long as its clip;
    // off again, silence.
    void stepDrillIsHeardOnlyWhileOn()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        VoiceToggle* toggle = form.voiceToggle();
        QVERIFY2(toggle->isEnabled(), qPrintable(toggle->toolTip()));

        click(form.button(CommandButton::Step));
        qsizetype mark = m_recorder.nowMs();
        click(form.button(CommandButton::Step));
        QCOMPARE(form.label(DisplayLabel::Message)->text(), kRecitations[0]);
        QVERIFY(!soundAfter(m_recorder, mark, 1500));
        for (const QByteArray& library :
             {QByteArray("libtamireso_speech"), QByteArray("libQt6Multimedia"), QByteArray("libpulse")})
            QVERIFY2(!mapped(library), library.constData());

        click(toggle);
        // The first time, every clip is rendered.
        QTRY_COMPARE_WITH_TIMEOUT(form.voice().state(), VoiceSwitch::State::On, 240'000);
        QVERIFY(toggle->isChecked());
        QVERIFY2(toggle->toolTip().contains(form.voice().voiceName()) && !form.voice().voiceName().isEmpty(),
                 qPrintable(toggle->toolTip()));
        QVERIFY(mapped("libQt6Multimedia"));
        for (int answer = 1; answer < kRecitations.size(); ++answer) {
            click(form.button(CommandButton::Step));
            QTest::qWait(300);
            mark = m_recorder.nowMs();
            click(form.button(CommandButton::Step));
            QCOMPARE(form.label(DisplayLabel::Message)->text(), kRecitations[answer]);
            const std::optional<Heard> sound = soundAfter(m_recorder, mark, 2500);
            QVERIFY2(sound, qPrintable(kRecitations[answer]));
            qInfo("%s: onset %.0f ms, %.0f ms long", qPrintable(kRecitations[answer]), sound->onsetMs, sound->lengthMs);
            // The bench measures the onset closely; here it only must not lag.
            QVERIFY2(sound->onsetMs < 250, qPrintable(QString::number(sound->onsetMs)));
            // As long as its clip at the normal pace: a text cut off or said faster is
            // shorter, one said twice longer.
            const double clip = clipLengthMs(kRecitations[answer]);
            QVERIFY2(qAbs(sound->lengthMs - clip) < 30,
                     qPrintable(QStringLiteral("%1 ms of %2").arg(sound->lengthMs).arg(clip)));
        }

        click(toggle);
        QVERIFY(!toggle->isChecked());
        click(form.button(CommandButton::Step));
        mark = m_recorder.nowMs();
        click(form.button(CommandButton::Step));
        QVERIFY(!soundAfter(m_recorder, mark, 1500));
    }

    // An answer shown while the voice gets ready is heard once it is ready, whole,
    // and not before: the display holds it, as the engine would not start it at once.
    // Nothing is heard after the next press. An answer that has left the screen by
    // the time the voice is ready is never heard.
    void answerShownWhileGettingReady()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        VoiceToggle* toggle = form.voiceToggle();
        form.voice().setSource(std::make_unique<LateReadyVoice>(kHoldReadyMs));
        qsizetype readyMark = -1;
        connect(&form.voice(), &VoiceSwitch::changed, this, [&] {
            if (form.voice().state() == VoiceSwitch::State::On && readyMark < 0)
                readyMark = m_recorder.nowMs();
        });
        click(toggle);
        click(form.button(CommandButton::Step)); // "１×１"
        const qsizetype mark = m_recorder.nowMs();
        click(form.button(CommandButton::Step));
        QCOMPARE(form.label(DisplayLabel::Message)->text(), kRecitations[0]);
        QCOMPARE(form.voice().state(), VoiceSwitch::State::GettingReady);
        QTRY_COMPARE_WITH_TIMEOUT(form.voice().state(), VoiceSwitch::State::On, 240'000);
        QVERIFY(readyMark >= 0);
        const std::optional<Heard> early = soundAfter(m_recorder, mark, 0);
        QVERIFY2(!early || early->onsetMs >= static_cast<double>(readyMark - mark),
                 "the answer was heard before the voice was ready");
        const std::optional<Heard> sound = soundAfter(m_recorder, readyMark, 2500);
        QVERIFY2(sound, "the answer shown while the voice got ready is not heard");
        QVERIFY(qAbs(sound->lengthMs - clipLengthMs(kRecitations[0])) < 30);

        const qsizetype nextMark = m_recorder.nowMs();
        click(form.button(CommandButton::Step)); // the next question, no cue: silence
        QVERIFY(!soundAfter(m_recorder, nextMark, 1500));
    }

    // A timed drill at 1 s, ９のだん (the longest recitations) with its cues: each
    // recitation ends before the next question appears, with the quiet after it; and
    // the timed drill restarted in the middle of a recitation cuts it at once.
    void timedDrillNeverRunsIntoTheNextQuestion()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.checkBox(singleTableBox(9))->click();
        form.listBox()->setCurrentRow(0);
        VoiceToggle* toggle = form.voiceToggle();
        click(toggle);
        QTRY_COMPARE_WITH_TIMEOUT(form.voice().state(), VoiceSwitch::State::On, 240'000);
        // The labels change in the timer's handler; a 1 ms poll sees each change before
        // its paint is on screen for long.
        struct Shown {
            qsizetype answer;
            qsizetype next = -1;
            QString recitation;
            bool finish = false; // "おしまいです" came next, itself said
        };
        std::vector<Shown> shown;
        QString question;
        QString message;
        QTimer poll;
        poll.setInterval(1);
        connect(&poll, &QTimer::timeout, this, [&] {
            const QString q = form.label(DisplayLabel::Question)->text();
            const QString m = form.label(DisplayLabel::Message)->text();
            if (q != question && !shown.empty() && shown.back().next < 0) {
                shown.back().next = m_recorder.nowMs();
                shown.back().finish = q.isEmpty();
            }
            if (m != message && m.contains(QChar(0x3000)))
                shown.push_back({m_recorder.nowMs(), -1, m, false});
            question = q;
            message = m;
        });
        poll.start();
        click(form.button(CommandButton::TimedDrill));
        QTRY_VERIFY_WITH_TIMEOUT(form.label(DisplayLabel::Message)->text() == QStringLiteral("おしまいです"), 60'000);
        poll.stop();
        QCOMPARE(shown.size(), std::size_t{9});
        double least = 1e9;
        for (const Shown& answer : shown) {
            if (answer.next < 0 || answer.finish)
                continue; // the last: "おしまいです" follows it
            const std::optional<Heard> sound = soundAfter(m_recorder, answer.answer, 0);
            QVERIFY2(sound, qPrintable(answer.recitation));
            const double endMs = static_cast<double>(answer.answer) + sound->onsetMs + sound->lengthMs;
            const double margin = static_cast<double>(answer.next) - endMs;
            qInfo("%s: onset %.0f ms, %.0f ms long, margin %.0f ms", qPrintable(answer.recitation), sound->onsetMs,
                  sound->lengthMs, margin);
            QVERIFY2(margin >= 0, qPrintable(answer.recitation));
            least = std::min(least, margin);
        }
        qInfo("least margin %.0f ms", least);

        // Restarted while the first recitation sounds: cut at once.
        click(form.button(CommandButton::TimedDrill));
        QTRY_VERIFY_WITH_TIMEOUT(form.label(DisplayLabel::Message)->text().contains(QChar(0x3000)), 3000);
        QTest::qWait(200);
        const qsizetype mark = m_recorder.nowMs();
        click(form.button(CommandButton::TimedDrill));
        const std::optional<Heard> cut = soundAfter(m_recorder, mark, 800);
        QVERIFY2(!cut || cut->onsetMs + cut->lengthMs < 80,
                 qPrintable(QString::number(cut ? cut->onsetMs + cut->lengthMs : 0)));
    }

    void answerGoneBeforeReadyIsNotHeard()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        VoiceToggle* toggle = form.voiceToggle();
        form.voice().setSource(std::make_unique<LateReadyVoice>(kHoldReadyMs));
        click(toggle);
        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        const qsizetype mark = m_recorder.nowMs();
        click(form.button(CommandButton::Step)); // "１×２": the answer has gone
        QCOMPARE(form.voice().state(), VoiceSwitch::State::GettingReady);
        QTRY_COMPARE_WITH_TIMEOUT(form.voice().state(), VoiceSwitch::State::On, 240'000);
        QVERIFY(!soundAfter(m_recorder, mark, 1500));
    }

    // A text stopped before it could start (the engine says it only once its label
    // has painted) is never heard, nor is one stopped just after it went out.
    void textStoppedBeforeItStarts()
    {
        bool ready = false;
        VoiceEvents events;
        events.ready = [&ready] { ready = true; };
        events.failed = [](const QString& reason, bool) { qWarning("%s", qPrintable(reason)); };
        const std::unique_ptr<VoiceSource> source = systemVoiceSource();
        QString why;
        const std::unique_ptr<VoiceEngine> engine = source->load(std::move(events), &why);
        QVERIFY2(engine, qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(ready, 240'000);
        QTest::qWait(500); // the silent first text over

        qsizetype mark = m_recorder.nowMs();
        engine->say(u"しちしち　しじゅうく", 0.0);
        engine->stop();
        QVERIFY(!soundAfter(m_recorder, mark, 1500));

        mark = m_recorder.nowMs();
        engine->say(u"しちしち　しじゅうく", 0.0);
        QTest::qWait(1);
        engine->stop();
        const std::optional<Heard> sound = soundAfter(m_recorder, mark, 1500);
        QVERIFY2(!sound || sound->lengthMs < 400, qPrintable(QString::number(sound ? sound->lengthMs : 0)));
    }

    // speech-dispatcher installed, but nothing answers where SPEECHD_ADDRESS points:
    // the toggle says so, not that something is to be installed, and can be tried
    // again.
    void noDaemonAtTheAddress()
    {
        if (!speechDispatcherCanSpeak())
            QSKIP("speech-dispatcher is not installed");
        const QString socket = QDir(qEnvironmentVariable("TAMIRESO_AUDIO_DIR")).filePath("nowhere/speechd.sock");
        qputenv("SPEECHD_ADDRESS", QByteArray("unix_socket:") + socket.toUtf8());
        TForm1 form;
        // As the settings choose it: where Open JTalk or espeak-ng is installed, the
        // clips would speak otherwise.
        form.voice().chooseVoice(QStringLiteral("speech-dispatcher"));
        VoiceToggle* toggle = form.voiceToggle();
        click(toggle);
        QTRY_VERIFY_WITH_TIMEOUT(form.voice().state() == VoiceSwitch::State::Off, 30'000);
        qunsetenv("SPEECHD_ADDRESS");
        QVERIFY(toggle->isEnabled());
        const QString tip = toggle->toolTip();
        QVERIFY2(tip.contains(socket) && tip.contains("応答しません"), qPrintable(tip));
        QVERIFY2(!tip.contains("インストール"), qPrintable(tip));
    }

    // The daemon killed in the middle of a recitation: the toggle turns itself off,
    // says why, and the drill goes on.
    void daemonKilledWhileSpeaking()
    {
        if (!speechDispatcherCanSpeak())
            QSKIP("speech-dispatcher is not installed");
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.voice().chooseVoice(QStringLiteral("speech-dispatcher"));
        VoiceToggle* toggle = form.voiceToggle();
        click(toggle);
        QTRY_COMPARE_WITH_TIMEOUT(form.voice().state(), VoiceSwitch::State::On, 240'000);
        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        QTest::qWait(200);
        const pid_t daemon = daemonPid();
        QVERIFY(daemon > 0);
        QCOMPARE(::kill(daemon, SIGKILL), 0);

        QTRY_VERIFY_WITH_TIMEOUT(!toggle->isChecked(), 5000);
        QVERIFY(toggle->isEnabled());
        QVERIFY2(toggle->toolTip().contains(QStringLiteral("speech-dispatcher")), qPrintable(toggle->toolTip()));
        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        QCOMPARE(form.label(DisplayLabel::Message)->text(), kRecitations[1]);
    }

private:
    // The clip of a text at the normal pace, from the cache the voice rendered.
    static double clipLengthMs(const QString& text)
    {
        const std::optional<Renderer> renderer = openJTalk() ? openJTalk() : espeakNg();
        ClipStore store(*renderer, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                                       QStringLiteral("/tamireso/voice"));
        const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                       static_cast<std::size_t>(text.size()));
        const std::shared_ptr<const Clip> clip = store.clip(view, 0);
        return clip ? clip->lengthMs() : 0;
    }

    static bool speechDispatcherCanSpeak()
    {
        return systemVoiceSource(QStringLiteral("speech-dispatcher"))->missing().isEmpty();
    }

    SoundRecorder m_recorder;
};

TAMIRESO_WINDOW_TEST_MAIN(TestVoiceEndToEnd)
#include "tst_voice_e2e.moc"
