#pragma once

// The voice's clips: each text rendered once, at a few speeds, kept as a sound whose
// length is known to the sample, so that what is played is chosen by arithmetic.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamireso {

// The programs that render a text into a sound file: Open JTalk where it is installed,
// else espeak-ng. Both run as programs of their own, so the window maps nothing of them.
struct Renderer {
    QString name; // what the voice's tooltip names
    QString program;
    QStringList fixedArguments;
    // Open JTalk reads its text from standard input; espeak-ng too, with --stdin.
    enum class Kind { OpenJTalk, EspeakNg } kind;
    // The engine, its voice and their versions, as the installed files are: a
    // changed file renders the clips again.
    QString key;

    // Renders text at speed (1 normal, 2 twice as fast) into a WAV; empty where the
    // engine failed. With trace, Open JTalk also writes its labels there.
    QByteArray render(std::u16string_view text, double speed, const QString& trace = {}) const;
};

std::optional<Renderer> openJTalk();
std::optional<Renderer> espeakNg();

// 16-bit mono PCM.
struct Clip {
    QByteArray pcm;
    int sampleRate = 0;
    double lengthMs() const { return sampleRate > 0 ? 1000.0 * static_cast<double>(pcm.size() / 2) / sampleRate : 0; }
};

// A WAV file's sound; nullopt for anything but a whole 16-bit mono PCM file with the
// plain 44-byte header both engines write (a clip cut short by a full disk or a killed
// renderer is not played).
std::optional<Clip> readWav(const QByteArray& file);
QByteArray toWav(const Clip& clip);
// Without the quiet the engines leave before and after the words.
Clip withoutSilence(const Clip& clip);

// The speeds each text is rendered at (1: the engine's normal pace), slowest first.
inline constexpr std::array<double, 5> kSpeeds{1.0, 1.25, 1.5, 1.75, 2.0};
// Time left between the end of the sound and the next question.
inline constexpr double kQuietBeforeNextMs = 100.0;

// What to play of a text that has withinMs until the next (0: no limit).
struct ClipChoice {
    enum class Part { Whole, Product, Nothing } part = Part::Nothing;
    std::size_t speed = 0; // into kSpeeds
};
// The slowest whole clip that ends kQuietBeforeNextMs before the next text; where none
// does, the slowest clip of the product alone that does; else nothing. wholeMs and
// productMs are the lengths at each speed (productMs empty: the text has no product).
ClipChoice chooseClip(std::span<const double> wholeMs, std::span<const double> productMs, double withinMs);

// The clips of one renderer: in memory, in the user's cache folder, or rendered.
// Safe to use from several threads at once.
class ClipStore {
public:
    // folder: where the clips are kept, under a folder of the renderer's key and the
    // speed; one that cannot be written keeps the clips in memory only.
    ClipStore(Renderer renderer, QString folder);

    const Renderer& renderer() const { return m_renderer; }
    // The clip of text at kSpeeds[speed]: kept, read from the cache, or rendered now
    // (which takes a while: not on the window's thread). nullptr where the engine fails.
    std::shared_ptr<const Clip> clip(std::u16string_view text, std::size_t speed);
    // Only a clip already in memory.
    std::shared_ptr<const Clip> kept(std::u16string_view text, std::size_t speed) const;
    QString fileOf(std::u16string_view text, std::size_t speed) const;

private:
    Renderer m_renderer;
    QString m_folder;
    mutable std::mutex m_mutex;
    std::map<std::pair<std::u16string, std::size_t>, std::shared_ptr<const Clip>> m_clips;
};

} // namespace tamireso
