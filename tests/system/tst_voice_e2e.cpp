// The voice with the real stack: the window in a real X server, Qt's speech module,
// speech-dispatcher with espeak-ng, and a private PulseAudio whose null sink parec
// records. Run under scripts/with-xvfb and scripts/with-private-audio.

#include "voice/voice_lengths.h"
#include "ui/drill_window/tform1.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <optional>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

constexpr int kRate = 16000; // samples a second, mono
constexpr int kPerMs = kRate / 1000;
constexpr int kThreshold = 300;   // of 32767: quieter is silence
constexpr int kEndingGapMs = 250; // a pause this long ends a text

struct Sound {
    double onsetMs;  // from the mark to the first sound
    double lengthMs; // from the first sound to the last before a long pause
};

// parec of the null sink's monitor, streamed into memory, so that the test knows
// which sample is "now" when it clicks.
class Recorder {
public:
    Recorder()
    {
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("-d"), QStringLiteral("tamireso.monitor"), QStringLiteral("--raw"),
                       QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                       QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=5")});
    }
    ~Recorder()
    {
        m_parec.terminate();
        m_parec.waitForFinished();
    }
    bool started() { return m_parec.waitForStarted(); }

    // The sample being recorded now.
    qsizetype mark()
    {
        m_samples += m_parec.readAllStandardOutput();
        return m_samples.size() / 2;
    }

    // The first stretch of sound after the mark, once it has ended.
    std::optional<Sound> soundAfter(qsizetype mark, int waitMs)
    {
        QTest::qWait(waitMs);
        this->mark();
        const auto* data = reinterpret_cast<const qint16*>(m_samples.constData());
        const qsizetype count = m_samples.size() / 2;
        qsizetype first = -1;
        qsizetype last = -1;
        const qsizetype markMs = mark / kPerMs;
        for (qsizetype ms = markMs; (ms + 1) * kPerMs <= count; ++ms) {
            int peak = 0;
            for (qsizetype i = ms * kPerMs; i < (ms + 1) * kPerMs; ++i)
                peak = std::max(peak, std::abs(static_cast<int>(data[i])));
            if (peak <= kThreshold)
                continue;
            if (first >= 0 && (ms - last) > kEndingGapMs)
                break;
            if (first < 0)
                first = ms;
            last = ms;
        }
        if (first < 0)
            return std::nullopt;
        return Sound{static_cast<double>(first - markMs), static_cast<double>(last + 1 - first)};
    }

private:
    QProcess m_parec;
    QByteArray m_samples;
};

pid_t daemonPid()
{
    QFile file(qEnvironmentVariable("XDG_RUNTIME_DIR") +
               QStringLiteral("/speech-dispatcher/pid/speech-dispatcher.pid"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
}

const QStringList kRecitations{"いんいちが　いち", "いんにが　に", "いんさんが　さん"};

} // namespace

class TestVoiceEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("TAMIRESO_AUDIO_DIR"))
            QSKIP("needs the private sound server of scripts/with-private-audio");
        QVERIFY(m_recorder.started());
        // What spd-say takes for the same texts, in the same set-up: the first one
        // also starts the daemon and its voice module.
        for (const QString& text : kRecitations) {
            const qsizetype mark = m_recorder.mark();
            QProcess::execute(QStringLiteral("spd-say"),
                              {QStringLiteral("-w"), QStringLiteral("-l"), QStringLiteral("ja"), text});
            const std::optional<Sound> sound = m_recorder.soundAfter(mark, 300);
            QVERIFY2(sound, qPrintable(text));
            m_reference << sound->lengthMs;
            qInfo("spd-say %s: %.0f ms", qPrintable(text), sound->lengthMs);
        }
    }

    // Off, nothing is heard and nothing of the voice is loaded; on, after each answer
    // of a step drill its recitation starts promptly and sounds as long as spd-say's;
    // off again, silence.
    void stepDrillIsHeardOnlyWhileOn()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        VoiceToggle* toggle = form.voiceToggle();
        QVERIFY2(toggle->isEnabled(), qPrintable(toggle->toolTip()));

        click(form.button(CommandButton::Step));
        qsizetype mark = m_recorder.mark();
        click(form.button(CommandButton::Step));
        QCOMPARE(form.label(DisplayLabel::Message)->text(), kRecitations[0]);
        QVERIFY(!m_recorder.soundAfter(mark, 1500));

        click(toggle);
        QTRY_VERIFY_WITH_TIMEOUT(toggle->isReady(), 30'000);
        QVERIFY(toggle->isChecked());
        for (int answer = 1; answer < kRecitations.size(); ++answer) {
            click(form.button(CommandButton::Step));
            QTest::qWait(300);
            mark = m_recorder.mark();
            click(form.button(CommandButton::Step));
            QCOMPARE(form.label(DisplayLabel::Message)->text(), kRecitations[answer]);
            const std::optional<Sound> sound = m_recorder.soundAfter(mark, 2500);
            QVERIFY2(sound, qPrintable(kRecitations[answer]));
            qInfo("%s: onset %.0f ms, %.0f ms long", qPrintable(kRecitations[answer]), sound->onsetMs, sound->lengthMs);
            // The bench measures the onset closely; here it only must not lag.
            QVERIFY2(sound->onsetMs < 250, qPrintable(QString::number(sound->onsetMs)));
            // As long as spd-say takes, and as the voice's synthesis measures: a text
            // cut off or said too fast is shorter than both; a busy machine stretches
            // what is heard with gaps in the sound, a text said twice doubles it.
            const std::u16string_view text(reinterpret_cast<const char16_t*>(kRecitations[answer].utf16()),
                                           static_cast<std::size_t>(kRecitations[answer].size()));
            const double synthesised = systemVoiceLengthMs(text).value_or(0);
            QVERIFY(sound->lengthMs > 0.8 * std::min(m_reference[answer], synthesised));
            QVERIFY(sound->lengthMs < 1.6 * std::max(m_reference[answer], synthesised) + 150);
        }

        click(toggle);
        QVERIFY(!toggle->isChecked());
        click(form.button(CommandButton::Step));
        mark = m_recorder.mark();
        click(form.button(CommandButton::Step));
        QVERIFY(!m_recorder.soundAfter(mark, 1500));
    }

    // The answer pressed 0.5 s after the voice was turned on, while it still gets
    // ready (the engine reads speech-dispatcher's voice list): it is heard once the
    // voice is ready, whole, before the next press, and nothing after that press.
    // An answer that has left the screen by the time the voice is ready is never
    // heard.
    void answerShownWhileGettingReady()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        VoiceToggle* toggle = form.voiceToggle();
        QElapsedTimer sinceOn;
        click(toggle);
        sinceOn.start();
        click(form.button(CommandButton::Step)); // "１×１"
        QTest::qWait(static_cast<int>(std::max<qint64>(0, 500 - sinceOn.elapsed())));
        const bool gettingReady = !toggle->isReady();
        qsizetype mark = m_recorder.mark();
        click(form.button(CommandButton::Step));
        QCOMPARE(form.label(DisplayLabel::Message)->text(), kRecitations[0]);
        QTRY_VERIFY_WITH_TIMEOUT(toggle->isReady(), 30'000);
        qInfo("ready %lld ms after turning on", static_cast<long long>(sinceOn.elapsed()));
        const std::optional<Sound> sound = m_recorder.soundAfter(mark, 2500);
        QVERIFY2(sound, "the answer shown while the voice got ready is not heard");
        QVERIFY(sound->lengthMs > 0.8 * m_reference[0]);
        if (!gettingReady)
            qInfo("the voice was ready within 0.5 s: the answer was said as it appeared");

        mark = m_recorder.mark();
        click(form.button(CommandButton::Step)); // the next question, no cue: silence
        QVERIFY(!m_recorder.soundAfter(mark, 1500));

        // Turned on again in a new window: the answer replaced before the voice is
        // ready is not heard.
        TForm1 second;
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        click(second.voiceToggle());
        click(second.button(CommandButton::Step));
        click(second.button(CommandButton::Step));
        mark = m_recorder.mark();
        click(second.button(CommandButton::Step));
        if (second.voiceToggle()->isReady())
            QSKIP("the voice was ready before the answer left the screen");
        QTRY_VERIFY_WITH_TIMEOUT(second.voiceToggle()->isReady(), 30'000);
        QVERIFY(!m_recorder.soundAfter(mark, 1500));
    }

    // speech-dispatcher installed, but nothing answers where SPEECHD_ADDRESS points:
    // the toggle says so, not that something is to be installed, and can be tried
    // again.
    void noDaemonAtTheAddress()
    {
        const QString socket = QDir(qEnvironmentVariable("TAMIRESO_AUDIO_DIR")).filePath("nowhere/speechd.sock");
        qputenv("SPEECHD_ADDRESS", QByteArray("unix_socket:") + socket.toUtf8());
        TForm1 form;
        VoiceToggle* toggle = form.voiceToggle();
        click(toggle);
        QTRY_VERIFY_WITH_TIMEOUT(toggle->state() == VoiceSwitch::State::Off, 30'000);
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
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        VoiceToggle* toggle = form.voiceToggle();
        click(toggle);
        QTRY_VERIFY_WITH_TIMEOUT(toggle->isReady(), 30'000);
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
    Recorder m_recorder;
    QList<double> m_reference;
};

TAMIRESO_WINDOW_TEST_MAIN(TestVoiceEndToEnd)
#include "tst_voice_e2e.moc"
