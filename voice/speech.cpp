#include "voice/speech.h"

#include "voice/voice_lengths.h"

#include <algorithm>

namespace tamireso {

namespace {

constexpr char16_t kIdeographicSpace = u'　';

bool isKana(char16_t c)
{
    return (c >= u'ぁ' && c <= u'ゟ') || (c >= u'ァ' && c <= u'ヿ');
}

// The small kana that join the one before into a single mora (しゃ, ちゅ).
bool joinsPrevious(char16_t c)
{
    constexpr std::u16string_view kSmall = u"ぁぃぅぇぉゃゅょゎァィゥェォャュョヮ";
    return kSmall.find(c) != std::u16string_view::npos;
}

} // namespace

int SpeechTiming::morae(std::u16string_view text)
{
    return static_cast<int>(std::ranges::count_if(text, [](char16_t c) { return isKana(c) && !joinsPrevious(c); }));
}

int SpeechTiming::breaths(std::u16string_view text)
{
    return static_cast<int>(std::ranges::count(text, kIdeographicSpace));
}

double SpeechTiming::speed(double rate) const
{
    rate = std::clamp(rate, -1.0, 1.0);
    return rate >= 0 ? 1.0 + rate * (m_voice.fastest - 1.0) : 1.0 + rate * (1.0 - m_voice.slowest);
}

// The part of the sound that the rate speeds up, at the normal rate.
double SpeechTiming::normalDurationMs(std::u16string_view text) const
{
    if (m_voice.measured) {
        if (const std::optional<double> measured = systemVoiceLengthMs(text))
            return *measured;
    }
    return morae(text) * m_voice.msPerMora + breaths(text) * m_voice.msPerBreath;
}

double SpeechTiming::durationMs(std::u16string_view text, double rate) const
{
    return m_correction * normalDurationMs(text) / speed(rate);
}

double SpeechTiming::rateToFit(std::u16string_view text, double pauseMs) const
{
    if (pauseMs <= 0)
        return 0.0;
    const double budget = pauseMs - kQuietBeforeNextMs - kOnsetAllowanceMs;
    if (durationMs(text, 0.0) <= budget)
        return 0.0;
    if (budget <= 0)
        return 1.0;
    const double neededSpeed = m_correction * normalDurationMs(text) / budget;
    return std::clamp((neededSpeed - 1.0) / (m_voice.fastest - 1.0), 0.0, 1.0);
}

void SpeechTiming::observe(std::u16string_view text, double rate, double elapsedMs)
{
    const double expected = durationMs(text, rate) / m_correction;
    if (rate != 0.0 || expected <= 0)
        return;
    const double heard = (elapsedMs - m_voice.msReportLag) / expected;
    // A text cut off early or a daemon that stalled says nothing about the voice's
    // pace; a voice of another pace shows in every report, so follow it slowly.
    if (heard < 0.5 || heard > 2.0)
        return;
    // Reading the voice as faster than measured could let a recitation run into the
    // next question, so the estimate never drops below the measurement.
    m_correction = std::clamp(0.7 * m_correction + 0.3 * heard, 1.0, 2.0);
}

bool SpeechTiming::fits(std::u16string_view text, double pauseMs) const
{
    if (pauseMs <= 0)
        return true;
    return kOnsetAllowanceMs + durationMs(text, rateToFit(text, pauseMs)) + kQuietBeforeNextMs <= pauseMs;
}

SpokenDisplay::SpokenDisplay(DrillDisplay& screen, const Clock& clock) : m_screen(screen), m_clock(clock)
{}

void SpokenDisplay::setShownFor(std::uint32_t milliseconds)
{
    m_shownForMs = milliseconds;
    m_screen.setShownFor(milliseconds);
}

void SpokenDisplay::setText(DisplayLabel label, std::u16string_view text)
{
    m_screen.setText(label, text);
    if (label != DisplayLabel::Message || !m_speaker)
        return;
    if (!m_ready) {
        // Whatever was waiting has left the screen.
        m_waiting.reset();
        if (!text.empty())
            m_waiting = Shown{std::u16string(text), m_clock.nowMs(), m_shownForMs};
        return;
    }
    // A cleared message line has nothing to say, and what it said is gone from the
    // screen, so it is not heard any longer either.
    if (text.empty()) {
        m_speaker->stop();
        return;
    }
    m_speaker->say(text, m_timing.rateToFit(text, m_shownForMs));
}

void SpokenDisplay::setSpeaker(Speaker* speaker, bool ready)
{
    m_speaker = speaker;
    m_ready = ready;
    m_waiting.reset();
}

void SpokenDisplay::speakerReady()
{
    if (m_ready)
        return;
    m_ready = true;
    if (!m_speaker || !m_waiting)
        return;
    const Shown waiting = std::move(*m_waiting);
    m_waiting.reset();
    if (waiting.forMs <= 0) {
        m_speaker->say(waiting.text, 0.0);
        return;
    }
    // The time left until the next text, at the rate that time allows; a text that
    // could no longer end before it is better not begun.
    const double leftMs = waiting.forMs - (m_clock.nowMs() - waiting.atMs);
    if (m_timing.fits(waiting.text, leftMs))
        m_speaker->say(waiting.text, m_timing.rateToFit(waiting.text, leftMs));
}

} // namespace tamireso
