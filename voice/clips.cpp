#include "voice/clips.h"

#include "voice/readings.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

#if defined(Q_OS_LINUX)
#include <sched.h>
#elif defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace tamireso {

namespace {

// Of the files' places, sizes and times, which change with the package that installed
// them.
QString keyOf(const QStringList& files)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& path : files) {
        const QFileInfo file(path);
        hash.addData(path.toUtf8() + ':' + QByteArray::number(file.size()) + ':' +
                     QByteArray::number(file.lastModified().toMSecsSinceEpoch()));
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString firstExisting(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

constexpr int kHeaderSize = 44;

// The plain header of 16-bit mono PCM that both engines write, as toWav() does.
QByteArray wavHeader(qsizetype dataSize, int sampleRate)
{
    const auto size = static_cast<quint32>(dataSize);
    const auto rate = static_cast<quint32>(sampleRate);
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << 36 + size;
    out.writeRawData("WAVEfmt ", 8);
    // The format's size, PCM, one channel, the rate, its bytes a second, a frame's
    // bytes and a sample's bits.
    out << quint32{16} << quint16{1} << quint16{1} << rate << rate * 2 << quint16{2} << quint16{16};
    out.writeRawData("data", 4);
    out << size;
    return header;
}

} // namespace

std::optional<Renderer> openJTalk()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("open_jtalk"));
    const QString dictionary = firstExisting(
        {QStringLiteral("/var/lib/mecab/dic/open-jtalk/naist-jdic"), QStringLiteral("/usr/share/open-jtalk/dic")});
    const QString voice = QStringLiteral("/usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice");
    if (program.isEmpty() || dictionary.isEmpty() || !QFileInfo::exists(voice))
        return std::nullopt;
    return Renderer{
        .name = QStringLiteral("Open JTalk（nitech-jp-atr503-m001）"),
        .program = program,
        .fixedArguments = {QStringLiteral("-x"), dictionary, QStringLiteral("-m"), voice},
        .kind = Renderer::Kind::OpenJTalk,
        .key = QStringLiteral("openjtalk-p-") + keyOf({program, dictionary + QStringLiteral("/sys.dic"), voice}),
    };
}

std::optional<Renderer> espeakNg()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    const QString data = firstExisting({QStringLiteral("/usr/lib/x86_64-linux-gnu/espeak-ng-data/ja_dict"),
                                        QStringLiteral("/usr/share/espeak-ng-data/ja_dict")});
    if (program.isEmpty())
        return std::nullopt;
    return Renderer{
        .name = QStringLiteral("espeak-ng"),
        .program = program,
        .fixedArguments = {QStringLiteral("-v"), QStringLiteral("ja"), QStringLiteral("--stdin")},
        .kind = Renderer::Kind::EspeakNg,
        .key = QStringLiteral("espeak-ng-") + keyOf({program, data}),
    };
}

QByteArray Renderer::render(std::u16string_view text, double speed, const QString& trace) const
{
    const QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString wav = dir.filePath(QStringLiteral("clip.wav"));
    QStringList arguments = fixedArguments;
    if (kind == Kind::OpenJTalk) {
        // The frame period, not the speed rate (-r): Open JTalk's -r shortens mostly the
        // silences, a short word hardly at all ("イチ" at -r 2 keeps each phoneme's
        // length), while a shorter frame period speeds every sound alike, at the same
        // pitch. The voice's own period is 240 samples (5 ms at 48 kHz).
        arguments << QStringLiteral("-p") << QString::number(qRound(240 / speed)) << QStringLiteral("-ow") << wav;
        if (!trace.isEmpty())
            arguments << QStringLiteral("-ot") << trace;
    } else {
        // espeak-ng's normal pace is 175 words a minute.
        arguments << QStringLiteral("-s") << QString::number(qRound(175 * speed)) << QStringLiteral("-w") << wav;
    }
    QProcess process;
    // The renderers run while the drill goes on: the window's thread comes first. Under
    // Linux's idle policy a renderer gives up its processor the moment the window's
    // thread wakes, where a nice value only weighs their shares.
#if defined(Q_OS_LINUX)
    process.setChildProcessModifier([] {
        const sched_param idle{};
        (void)::sched_setscheduler(0, SCHED_IDLE, &idle);
    });
#elif defined(Q_OS_UNIX)
    process.setChildProcessModifier([] { (void)::nice(10); });
#endif
    process.start(program, arguments);
    process.write(QStringView(readingForEngine(text)).toUtf8() + '\n');
    process.closeWriteChannel();
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QFile file(wav);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<Clip> readWav(const QByteArray& file)
{
    // A file cut short no longer has the sizes its header gives.
    if (file.size() <= kHeaderSize)
        return std::nullopt;
    Clip clip{file.mid(kHeaderSize), static_cast<int>(qFromLittleEndian<quint32>(file.constData() + 24))};
    if (clip.sampleRate <= 0 || clip.pcm.size() % 2 != 0 ||
        !file.startsWith(wavHeader(clip.pcm.size(), clip.sampleRate)))
        return std::nullopt;
    return clip;
}

QByteArray toWav(const Clip& clip)
{
    return wavHeader(clip.pcm.size(), clip.sampleRate) + clip.pcm;
}

Clip withoutSilence(const Clip& clip)
{
    // Quieter than this is the engine's silence (of 32767); 5 ms are kept either side,
    // so that the first and last sound start and end as rendered.
    constexpr int kThreshold = 200;
    const auto* samples = reinterpret_cast<const qint16*>(clip.pcm.constData());
    const qsizetype count = clip.pcm.size() / 2;
    qsizetype first = 0;
    while (first < count && std::abs(samples[first]) <= kThreshold)
        ++first;
    qsizetype last = count;
    while (last > first && std::abs(samples[last - 1]) <= kThreshold)
        --last;
    const qsizetype margin = clip.sampleRate / 200;
    first = std::max<qsizetype>(0, first - margin);
    last = std::min(count, last + margin);
    return Clip{clip.pcm.mid(first * 2, (last - first) * 2), clip.sampleRate};
}

ClipChoice chooseClip(std::span<const double> wholeMs, std::span<const double> productMs, double withinMs)
{
    if (withinMs <= 0)
        return {ClipChoice::Part::Whole, 0};
    const double budget = withinMs - kQuietBeforeNextMs;
    for (std::size_t speed = 0; speed < wholeMs.size(); ++speed) {
        if (wholeMs[speed] <= budget)
            return {ClipChoice::Part::Whole, speed};
    }
    for (std::size_t speed = 0; speed < productMs.size(); ++speed) {
        if (productMs[speed] <= budget)
            return {ClipChoice::Part::Product, speed};
    }
    return {};
}

ClipStore::ClipStore(Renderer renderer, QString folder) : m_renderer(std::move(renderer)), m_folder(std::move(folder))
{}

QString ClipStore::fileOf(std::u16string_view text, std::size_t speed) const
{
    const QByteArray name = QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(text.data()),
                                                                static_cast<qsizetype>(text.size() * sizeof(char16_t))),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(20);
    return QDir(m_folder).filePath(
        QStringLiteral("%1-x%2/%3.wav")
            .arg(m_renderer.key, QString::number(kSpeeds.at(speed)), QString::fromLatin1(name)));
}

std::shared_ptr<const Clip> ClipStore::kept(std::u16string_view text, std::size_t speed) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_clips.find({std::u16string(text), speed});
    return found == m_clips.end() ? nullptr : found->second;
}

std::shared_ptr<const Clip> ClipStore::clip(std::u16string_view text, std::size_t speed)
{
    if (std::shared_ptr<const Clip> clip = kept(text, speed))
        return clip;
    const QString path = fileOf(text, speed);
    std::optional<Clip> clip;
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        clip = readWav(file.readAll());
    if (!clip) {
        // Not kept, or damaged: rendered again, and kept where the folder can be
        // written; where it cannot, in memory only, which is all the child needs.
        clip = readWav(m_renderer.render(text, kSpeeds.at(speed)));
        if (!clip)
            return nullptr;
        *clip = withoutSilence(*clip);
        if (QDir().mkpath(QFileInfo(path).path())) {
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly) && file.write(toWav(*clip)) >= 0)
                file.commit();
        }
    }
    auto shared = std::make_shared<const Clip>(std::move(*clip));
    const std::lock_guard lock(m_mutex);
    m_clips[{std::u16string(text), speed}] = shared;
    return shared;
}

} // namespace tamireso
