// The voice's clips: which clip fits the time a text has, what a clip file must be to
// be played, and the cache that keeps them.

#include "voice/clips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace tamireso;

Q_DECLARE_METATYPE(ClipChoice)

namespace {

using Lengths = std::vector<double>;

Clip tone(int ms, int rate = 48000)
{
    Clip clip{QByteArray(qsizetype{rate} / 1000 * ms * 2, '\0'), rate};
    auto* samples = reinterpret_cast<qint16*>(clip.pcm.data());
    for (qsizetype i = 0; i < clip.pcm.size() / 2; ++i)
        samples[i] = static_cast<qint16>(i % 100 < 50 ? 8000 : -8000);
    return clip;
}

// One of the drill's recitations, rendered by the engine installed.
std::optional<Renderer> anyRenderer()
{
    if (std::optional<Renderer> renderer = openJTalk())
        return renderer;
    return espeakNg();
}

} // namespace

class TestClips : public QObject {
    Q_OBJECT

private slots:
    // The slowest whole clip that ends 100 ms before the next text; else the slowest
    // product alone that does; never a clip that does not.
    void choosesTheSlowestClipThatFits_data()
    {
        QTest::addColumn<Lengths>("whole");
        QTest::addColumn<Lengths>("product");
        QTest::addColumn<double>("withinMs");
        QTest::addColumn<ClipChoice>("chosen");
        using enum ClipChoice::Part;
        const Lengths product{500, 400, 320, 250};
        QTest::newRow("no next text: the normal pace")
            << Lengths{2500, 1900, 1500, 1200} << product << 0.0 << ClipChoice{Whole, 0};
        QTest::newRow("the normal pace fits")
            << Lengths{800, 620, 500, 400} << product << 1000.0 << ClipChoice{Whole, 0};
        QTest::newRow("ends exactly 100 ms before")
            << Lengths{900, 700, 560, 450} << product << 1000.0 << ClipChoice{Whole, 0};
        QTest::newRow("1 ms too long: the next speed")
            << Lengths{901, 700, 560, 450} << product << 1000.0 << ClipChoice{Whole, 1};
        QTest::newRow("only the fastest fits")
            << Lengths{1700, 1300, 1050, 850} << product << 1000.0 << ClipChoice{Whole, 3};
        QTest::newRow("none whole: the product alone")
            << Lengths{1800, 1400, 1120, 901} << product << 1000.0 << ClipChoice{Product, 0};
        QTest::newRow("a late step: the product, faster")
            << Lengths{1800, 1400, 1120, 901} << product << 450.0 << ClipChoice{Product, 2};
        QTest::newRow("not even the product")
            << Lengths{1800, 1400, 1120, 901} << product << 340.0 << ClipChoice{Nothing, 0};
        QTest::newRow("a cue has no product")
            << Lengths{1300, 1000, 800, 650} << Lengths{} << 700.0 << ClipChoice{Nothing, 0};
        QTest::newRow("less time than the quiet")
            << Lengths{300, 230, 190, 150} << product << 90.0 << ClipChoice{Nothing, 0};
    }
    void choosesTheSlowestClipThatFits()
    {
        QFETCH(Lengths, whole);
        QFETCH(Lengths, product);
        QFETCH(double, withinMs);
        QFETCH(ClipChoice, chosen);
        const ClipChoice choice = chooseClip(whole, product, withinMs);
        QCOMPARE(static_cast<int>(choice.part), static_cast<int>(chosen.part));
        QCOMPARE(choice.speed, chosen.speed);
    }

    // A clip file is played only whole: cut short, with a wrong header or another
    // format, it is none.
    void readsOnlyWholeClips_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("whole");
        const QByteArray wav = toWav(tone(100));
        QTest::newRow("whole") << wav << true;
        QTest::newRow("cut short") << wav.left(wav.size() - 2) << false;
        QTest::newRow("cut in its header") << wav.left(30) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QByteArray stereo = wav;
        stereo[22] = 2;
        QTest::newRow("two channels") << stereo << false;
        QByteArray noise = wav;
        noise.replace(0, 4, "RIFX");
        QTest::newRow("not RIFF") << noise << false;
    }
    void readsOnlyWholeClips()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, whole);
        const std::optional<Clip> clip = readWav(file);
        QCOMPARE(clip.has_value(), whole);
        if (whole) {
            QCOMPARE(clip->sampleRate, 48000);
            QCOMPARE(clip->lengthMs(), 100.0);
        }
    }

    void silenceIsTrimmed()
    {
        Clip clip = tone(200);
        clip.pcm = QByteArray(qsizetype{48} * 300 * 2, '\0') + clip.pcm + QByteArray(qsizetype{48} * 500 * 2, '\0');
        const Clip trimmed = withoutSilence(clip);
        // The tone and 5 ms either side.
        QCOMPARE(trimmed.lengthMs(), 210.0);
    }

    // A clip is rendered once and read from the cache after; one damaged on disk is
    // rendered again, not played; a cache that cannot be written still gives clips.
    void cacheKeepsRendersAgainAndDoesWithoutADisk()
    {
        const std::optional<Renderer> renderer = anyRenderer();
        if (!renderer)
            QSKIP("neither Open JTalk nor espeak-ng is installed: nothing renders clips");
        const QTemporaryDir dir;
        const std::u16string_view text = u"しちは　ごじゅうろく";
        const QString path = ClipStore(*renderer, dir.path()).fileOf(text, 0);
        QVERIFY2(path.contains(renderer->key), qPrintable(path));

        const std::shared_ptr<const Clip> rendered = ClipStore(*renderer, dir.path()).clip(text, 0);
        QVERIFY(rendered && rendered->lengthMs() > 500);
        QVERIFY(QFileInfo::exists(path));
        // At twice the pace, about half as long.
        const std::shared_ptr<const Clip> fast = ClipStore(*renderer, dir.path()).clip(text, kSpeeds.size() - 1);
        QVERIFY(fast && fast->lengthMs() < 0.7 * rendered->lengthMs());

        // Read back: the same clip, to the sample.
        QCOMPARE(ClipStore(*renderer, dir.path()).clip(text, 0)->pcm, rendered->pcm);

        for (const qsizetype keep : {qsizetype{1000}, qsizetype{20}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(keep));
            file.close();
            const std::shared_ptr<const Clip> again = ClipStore(*renderer, dir.path()).clip(text, 0);
            QVERIFY(again);
            QCOMPARE(again->pcm, rendered->pcm);
            QCOMPARE(QFileInfo(path).size(), rendered->pcm.size() + 44);
        }

        // A file where the cache's folder would be: nothing can be written there.
        const QString blocked = dir.filePath(QStringLiteral("blocked"));
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ClipStore inMemory(*renderer, blocked);
        const std::shared_ptr<const Clip> unkept = inMemory.clip(text, 0);
        QVERIFY(unkept);
        QCOMPARE(unkept->pcm, rendered->pcm);
        QCOMPARE(inMemory.clip(text, 0), unkept); // kept in memory
    }

    // Without Open JTalk, espeak-ng renders the clips.
    void withoutOpenJTalkEspeakNgRenders()
    {
        const std::optional<Renderer> espeak = espeakNg();
        if (!espeak)
            QSKIP("espeak-ng is not installed");
        const QTemporaryDir bin;
        QVERIFY(QFile::link(espeak->program, bin.filePath(QStringLiteral("espeak-ng"))));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        const bool openJTalkFound = openJTalk().has_value();
        const std::optional<Renderer> fallback = espeakNg();
        qputenv("PATH", path);
        QVERIFY(!openJTalkFound);
        QVERIFY(fallback);
        const QTemporaryDir cache;
        const std::shared_ptr<const Clip> clip = ClipStore(*fallback, cache.path()).clip(u"にさんが　ろく", 0);
        QVERIFY(clip && clip->lengthMs() > 300);
    }
};

QTEST_GUILESS_MAIN(TestClips)
#include "tst_clips.moc"
