// How soon the voice is heard once turned on: a step drill's question is on the
// screen, こえでよむ is pressed and at once the answer is shown, and the time runs from
// the press to the first sound of that answer in the private null sink. Cold: no speech-dispatcher running, so the
// press starts it; warm: the daemon and its module already up (a spd-say just before). Beside each cold start, the
// daemon's own cold start: spd-say of the same text with no daemon running, from its launch to its first sound. The
// three alternate, so that the machine's load falls alike on all. Run under scripts/with-xvfb and
// scripts/with-private-audio.
//
// Usage: voice_start [--runs N]

#include "bench/median.h"
#include "app/application.h"
#include "support/sound_recorder.h"
#include "ui/drill_window/tform1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace tamireso;
using bench::median;
using tamireso::testing::Sound;
using tamireso::testing::SoundRecorder;

namespace {

const QString kAnswer = QStringLiteral("いんいちが　いち");

// Milliseconds from the mark to the first sound, waiting for it up to waitMs.
std::optional<double> firstSoundAfter(SoundRecorder& recorder, qsizetype markMs, int waitMs)
{
    std::optional<double> found;
    qsizetype scanned = markMs;
    (void)QTest::qWaitFor(
        [&] {
            const qsizetype now = recorder.nowMs();
            if (const std::optional<Sound> sound = recorder.soundIn(scanned, now))
                found = static_cast<double>(sound->startMs - markMs);
            scanned = now;
            return found.has_value();
        },
        waitMs);
    return found;
}

QString runtimeFile(const QString& name)
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/speech-dispatcher/") + name;
}

// Ends the private speech-dispatcher, if one runs, and waits until it and its
// modules are gone.
bool stopDaemon()
{
    QFile pidFile(runtimeFile(QStringLiteral("pid/speech-dispatcher.pid")));
    if (!pidFile.open(QIODevice::ReadOnly))
        return true;
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    pidFile.close();
    if (pid <= 0 || ::kill(pid, SIGTERM) != 0)
        return true;
    const bool gone = QTest::qWaitFor([pid] { return ::kill(pid, 0) != 0; }, 10'000);
    QFile::remove(pidFile.fileName());
    QTest::qWait(300); // its modules end after it
    return gone;
}

bool speak(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("spd-say"), args) == 0;
}

void printSeries(const char* label, const std::vector<double>& values)
{
    std::printf("%s:", label);
    for (double v : values)
        std::printf(" %.0f", v);
    std::printf(" ms; median %.0f ms, max %.0f ms\n", median(values),
                values.empty() ? 0.0 : *std::ranges::max_element(values));
}

// From the press of こえでよむ to the first sound of the answer shown at once after
// it, while the voice gets ready (turning the voice on says nothing of what was
// already on the screen, by design; a text shown meanwhile is held until it is ready).
std::optional<double> voiceOn(SoundRecorder& recorder)
{
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return std::nullopt;
    form.button(CommandButton::Step)->click(); // "１×１"
    QTest::qWait(300);
    const qsizetype mark = recorder.nowMs();
    form.voiceToggle()->click();
    form.button(CommandButton::Step)->click();
    if (form.label(DisplayLabel::Message)->text() != kAnswer) {
        std::fprintf(stderr, "the answer is not shown: %s\n", qPrintable(form.label(DisplayLabel::Message)->text()));
        return std::nullopt;
    }
    const std::optional<double> onset = firstSoundAfter(recorder, mark, 30'000);
    if (!onset)
        std::fprintf(stderr, "not heard; the voice: %s\n", qPrintable(form.voiceToggle()->toolTip()));
    QTest::qWait(2000); // the answer said to its end before the window goes
    return onset;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qputenv(name, home.path().toUtf8());
    QApplication app(argc, argv);
    preferJapaneseFont();
    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--runs"));
    const int runs = at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : 5;
    if (qEnvironmentVariableIsEmpty("TAMIRESO_AUDIO_DIR"))
        return std::fprintf(stderr, "run under scripts/with-private-audio\n"), 2;

    SoundRecorder recorder;
    if (!recorder.started())
        return std::fprintf(stderr, "parec did not start\n"), 1;
    std::vector<double> daemonCold;
    std::vector<double> cold;
    std::vector<double> warm;
    for (int run = 0; run < runs; ++run) {
        if (!stopDaemon())
            return std::fprintf(stderr, "speech-dispatcher did not end\n"), 1;
        qsizetype mark = recorder.nowMs();
        QProcess spdSay;
        spdSay.start(QStringLiteral("spd-say"),
                     {QStringLiteral("-w"), QStringLiteral("-l"), QStringLiteral("ja"), kAnswer});
        if (const std::optional<double> onset = firstSoundAfter(recorder, mark, 30'000))
            daemonCold.push_back(*onset);
        spdSay.waitForFinished(30'000);

        if (!stopDaemon())
            return std::fprintf(stderr, "speech-dispatcher did not end\n"), 1;
        if (const std::optional<double> onset = voiceOn(recorder))
            cold.push_back(*onset);
        else
            std::fprintf(stderr, "run %d, cold: not heard\n", run + 1);

        // Warm: the daemon up and its module started, as after any earlier use.
        speak({QStringLiteral("-w"), QStringLiteral("-l"), QStringLiteral("ja"), QStringLiteral("-i"),
               QStringLiteral("-100"), QStringLiteral("あ")});
        if (const std::optional<double> onset = voiceOn(recorder))
            warm.push_back(*onset);
        else
            std::fprintf(stderr, "run %d, warm: not heard\n", run + 1);
        std::fflush(stdout);
    }
    printSeries("spd-say from no daemon, launch to first sound", daemonCold);
    printSeries("こえでよむ pressed, no daemon, to the answer's first sound", cold);
    printSeries("こえでよむ pressed, daemon running, to the answer's first sound", warm);
    const double margin = median(cold) - median(daemonCold);
    std::printf("cold against spd-say's cold start: %+.0f ms (goal: at most +200); warm: %.0f ms (goal: at most 300)\n",
                margin, median(warm));
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    std::printf("%d runs, load average %.1f\n", runs, load);
    return 0;
}
