#include "voice/clips.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace tamireso {

namespace {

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
