#include "voice/renderer.h"

#include "voice/readings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    const std::u16string reading = readingForEngine(text);
    process.write(QString::fromUtf16(reading.data(), static_cast<qsizetype>(reading.size())).toUtf8() + '\n');
    process.closeWriteChannel();
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QFile file(wav);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tamireso
