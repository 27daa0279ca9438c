#pragma once

#include "drill/clock.h"
#include "drill/sequencer.h"
#include "voice/voice_engine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamireso {

// How long a text sounds. The system voice's length of every drill text at the
// normal rate is measured (voice/voice_lengths.cpp); any other text is estimated from
// its morae, as a recited line is a run of kana each taking about the same time. A
// voice that speaks at another pace (another module, another system) corrects the
// figures as it is heard (observe).
class SpeechTiming {
public:
    struct Voice {
        double msPerMora;   // for a text not measured
        double msPerBreath; // at the ideographic space
        // The speed at rate 1 and -1 against rate 0. speech-dispatcher maps Qt's rate
        // linearly onto espeak-ng's 80, 170 and 449 words a minute; measured, the
        // drill's texts speed up at least that much up to rate 0.75 and at least
        // 2.4 times at rate 1, so 2.4 keeps every estimate on the long side.
        double fastest;
        double slowest;
        // From say() to the voice's report that it finished, besides the sound: its
        // start and the quiet espeak-ng leaves at the end.
        double msReportLag;
        bool measured; // the drill's texts have measured lengths
    };
    static constexpr Voice kSystemVoice{
        .msPerMora = 151.0,
        .msPerBreath = 0.0,
        .fastest = 2.4,
        .slowest = 80.0 / 170.0,
        .msReportLag = 400.0,
        .measured = true,
    };

    // Time left between the end of the sound and the next question.
    static constexpr double kQuietBeforeNextMs = 100.0;
    // Allowance for what lies between the text's paint and the last sound besides the
    // length the voice is expected to take. Measured through a null sink: the voice
    // starts 25-50 ms after the paint; the sound heard runs up to 30 ms past its
    // synthesised length; and at rates just above 0 the voice speeds up less than the
    // linear speed assumes (up to 10 ms over). 60 ms left the end short of the quiet
    // in a soak at 1 s; 100 ms covers the three.
    static constexpr double kOnsetAllowanceMs = 100.0;

    explicit SpeechTiming(Voice voice = kSystemVoice) : m_voice(voice) {}

    static int morae(std::u16string_view text);
    static int breaths(std::u16string_view text);

    // The sound's length at a rate, as far as the voice is known.
    double durationMs(std::u16string_view text, double rate) const;
    // The lowest rate at which text is heard whole, with the quiet after it, before
    // a text that follows pauseMs later: 0 when it fits at the normal rate, at most 1.
    double rateToFit(std::u16string_view text, double pauseMs) const;
    // Whether text said now, at that rate, ends with the quiet before a text that
    // follows pauseMs later.
    bool fits(std::u16string_view text, double pauseMs) const;

    // A text said whole in elapsedMs, from the call to say() to the voice's report
    // that it finished: the estimates follow the voice actually heard. Only reports
    // at the normal rate count, as the quiet at the end changes with the rate.
    void observe(std::u16string_view text, double rate, double elapsedMs);
    double correction() const { return m_correction; }

private:
    double speed(double rate) const;
    double normalDurationMs(std::u16string_view text) const;

    Voice m_voice;
    double m_correction = 1.0;
};

// Sits between the sequencer and the window's labels: every text still reaches the
// screen as before, and each new text of the message line is also said, while a
// voice is on. The sequencer does not know it is heard; it only says how long each
// text stays (setShownFor), so that the voice can fit its words into that time.
class SpokenDisplay : public DrillDisplay {
public:
    explicit SpokenDisplay(DrillDisplay& screen, const Clock& clock = steadyClock());

    void setText(DisplayLabel label, std::u16string_view text) override;
    void setShownFor(std::uint32_t milliseconds) override;

    // nullptr: silent. Turning a voice on says nothing until the next text. A speaker
    // that is not ready yet (its engine still starting) is told nothing: the latest
    // text keeps until speakerReady(), and is said then if it is still on screen and,
    // where the drill moves on by itself, can still end before the next text.
    void setSpeaker(Speaker* speaker, bool ready = true);
    void speakerReady();
    Speaker* speaker() const { return m_speaker; }

    SpeechTiming& timing() { return m_timing; }

private:
    // A text of the message line, with when it appeared and how long it stays.
    struct Shown {
        std::u16string text;
        double atMs;
        double forMs; // 0: until the next press
    };

    DrillDisplay& m_screen;
    const Clock& m_clock;
    Speaker* m_speaker = nullptr;
    bool m_ready = false;
    double m_shownForMs = 0;
    std::optional<Shown> m_waiting; // shown while the speaker got ready
    SpeechTiming m_timing;
};

} // namespace tamireso
