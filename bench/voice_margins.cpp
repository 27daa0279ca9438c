// Where each recitation of a real timed drill ends against the next question: the
// window in a real X server with the voice on, its sound recorded from the private
// null sink. For each answer it prints when its sound starts after the recitation's
// label begins to paint it, how long it sounds, and the margin left before the next question appears
// (negative: it sounded into it). Before the drills, the time the whole set of clips
// takes to render into an empty cache, and the cache's size; after them, a bare
// QSoundEffect playing the same clip files, whose onset after play() is the floor of
// the voice's onset after its paint. Run under scripts/with-xvfb and
// scripts/with-private-audio.
//
// Usage: voice_margins [--table N (0: all, as at start-up)] [--pause-index I] [--runs R]

#include "bench/median.h"
#include "app/application.h"
#include "support/sound_recorder.h"
#include "ui/drill_window/drill_label.h"
#include "ui/drill_window/pause_list.h"
#include "ui/drill_window/tform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QSoundEffect>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace tamireso;
using bench::median;
using tamireso::testing::Sound;
using tamireso::testing::SoundRecorder;

namespace {

struct Event {
    qsizetype answerMs; // the recitation appeared
    qsizetype paintMs;  // its label began to paint it
    qsizetype nextMs;   // the next question appeared
    QString recitation;
    bool finish = false; // "おしまいです" came next, itself said
};

// Calls `painted` with the label's text as each paint of it begins.
class PaintWatch : public QObject {
public:
    PaintWatch(QLabel* label, std::function<void(const QString&)> painted)
        : m_label(label), m_painted(std::move(painted))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::Paint)
            m_painted(m_label->text());
        return false;
    }

private:
    QLabel* m_label;
    std::function<void(const QString&)> m_painted;
};

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
    QApplication app(argc, argv);
    preferJapaneseFont();
    const QStringList args = QApplication::arguments();
    const auto option = [&args](const QString& name, int fallback) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
    };
    const int table = option(QStringLiteral("--table"), 7);
    const int pauseIndex = option(QStringLiteral("--pause-index"), 0);
    const int runs = option(QStringLiteral("--runs"), 3);

    SoundRecorder recorder;
    if (!recorder.started())
        return std::fprintf(stderr, "parec did not start\n"), 1;

    std::vector<double> margins;
    std::vector<double> onsets;
    int under100 = 0;
    int into = 0;
    int silent = 0;
    for (int run = 0; run < runs; ++run) {
        TForm1 form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        if (table > 0) // 0: every table, as the window starts
            form.checkBox(singleTableBox(table))->click();
        form.listBox()->setCurrentRow(pauseIndex);
        QElapsedTimer rendering;
        rendering.start();
        form.setSpeaking(true);
        if (!QTest::qWaitFor([&] { return form.voice().state() == VoiceSwitch::State::On; }, 600'000))
            return std::fprintf(stderr, "the voice did not get ready\n"), 1;
        std::printf("run %d: the voice ready after %.1f s (%s)\n", run, static_cast<double>(rendering.elapsed()) / 1000,
                    qPrintable(form.voice().voiceName()));
        if (run == 0) {
            QProcess du;
            du.start(QStringLiteral("du"), {QStringLiteral("-sk"), home.filePath(QStringLiteral("tamireso/voice"))});
            du.waitForFinished();
            std::printf("the cache: %s", du.readAllStandardOutput().constData());
        }

        // The labels change in the timer's handler; a 1 ms poll sees each change
        // before its paint is on screen for long.
        std::vector<Event> events;
        QString question;
        QString message;
        // The first paint of each recitation; the poll may see its text after it.
        QString painted;
        qsizetype paintedAtMs = -1;
        const PaintWatch paints(form.label(DisplayLabel::Message), [&](const QString& text) {
            if (text == painted)
                return;
            painted = text;
            paintedAtMs = recorder.nowMs();
            if (!events.empty() && events.back().recitation == text && events.back().paintMs < 0)
                events.back().paintMs = paintedAtMs;
        });
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QString q = form.label(DisplayLabel::Question)->text();
            const QString m = form.label(DisplayLabel::Message)->text();
            if (q != question && !events.empty() && events.back().nextMs < 0) {
                events.back().nextMs = recorder.nowMs();
                events.back().finish = q.isEmpty();
            }
            if (m != message && m.contains(QChar(0x3000)))
                events.push_back({recorder.nowMs(), m == painted ? paintedAtMs : -1, -1, m});
            question = q;
            message = m;
        });
        poll.start();
        form.button(CommandButton::TimedDrill)->click();
        // Every table at 4 s takes 11 minutes.
        if (!QTest::qWaitFor(
                [&] { return form.label(DisplayLabel::Message)->text() == QStringLiteral("おしまいです"); },
                20 * 60'000))
            return std::fprintf(stderr, "the drill did not finish\n"), 1;
        QTest::qWait(500);
        poll.stop();
        recorder.nowMs();

        for (const Event& e : events) {
            if (e.nextMs < 0 || e.finish)
                continue;
            const std::optional<Sound> sound = recorder.soundIn(e.answerMs, e.nextMs + 1000);
            if (e.paintMs < 0) {
                std::printf("%s: its paint not seen\n", qPrintable(e.recitation));
                continue;
            }
            if (!sound) {
                ++silent;
                std::printf("%s: not heard\n", qPrintable(e.recitation));
                continue;
            }
            const double margin = static_cast<double>(e.nextMs - sound->endMs);
            margins.push_back(margin);
            onsets.push_back(static_cast<double>(sound->startMs - e.paintMs));
            under100 += margin < 100 ? 1 : 0;
            into += margin < 0 ? 1 : 0;
            std::printf("%s: onset %lld ms after its paint (%lld ms after its text), %lld ms long, margin %.0f ms\n",
                        qPrintable(e.recitation), static_cast<long long>(sound->startMs - e.paintMs),
                        static_cast<long long>(sound->startMs - e.answerMs), static_cast<long long>(sound->lengthMs()),
                        margin);
        }
    }
    // The floor: a bare QSoundEffect playing clip files of the same cache, loaded
    // first, its onset from play() to the first sound.
    std::vector<double> bare;
    QDirIterator clips(home.filePath(QStringLiteral("tamireso/voice")), {QStringLiteral("*.wav")}, QDir::Files,
                       QDirIterator::Subdirectories);
    for (int played = 0; played < 20 && clips.hasNext(); ++played) {
        QSoundEffect effect;
        effect.setSource(QUrl::fromLocalFile(clips.next()));
        if (!QTest::qWaitFor([&] { return effect.status() == QSoundEffect::Ready; }, 5000))
            continue;
        QTest::qWait(300);
        const qsizetype before = recorder.nowMs();
        effect.play();
        QTest::qWait(600);
        recorder.nowMs();
        if (const std::optional<Sound> sound = recorder.soundIn(before))
            bare.push_back(static_cast<double>(sound->startMs - before));
        effect.stop();
    }
    std::printf(
        "onset of the voice after its text's paint: median %.0f ms, worst %.0f ms; of a bare QSoundEffect after "
        "play(): median %.0f ms, worst %.0f ms (%zu clips)\n",
        median(onsets), onsets.empty() ? 0.0 : *std::ranges::max_element(onsets), median(bare),
        bare.empty() ? 0.0 : *std::ranges::max_element(bare), bare.size());
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    std::printf("table %d, pause %d s, %d runs: %zu recitations heard, %d not; onset median %.0f ms; margin median "
                "%.0f ms, least %.0f ms; under 100 ms: %d; into the next question: %d; load average %.1f\n",
                table, pauseIndex + 1, runs, margins.size(), silent, median(onsets), median(margins),
                margins.empty() ? 0.0 : *std::ranges::min_element(margins), under100, into, load);
    return 0;
}
