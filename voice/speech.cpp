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

SpokenDisplay::SpokenDisplay(DrillDisplay& screen, const DrillState& state) : m_screen(screen), m_state(state)
{}

void SpokenDisplay::setText(DisplayLabel label, std::u16string_view text)
{
    m_screen.setText(label, text);
    if (label != DisplayLabel::Message || !m_speaker)
        return;
    // A cleared message line has nothing to say, and what it said is gone from the
    // screen, so it is not heard any longer either.
    if (text.empty()) {
        m_speaker->stop();
        return;
    }
    m_speaker->say(text, m_timing.rateToFit(text, pauseAfterCurrentTextMs(text)));
}

double SpokenDisplay::pauseAfterCurrentTextMs(std::u16string_view text) const
{
    // The step phase reads TimedOrNothing in a timed drill (and when nothing runs,
    // when no text comes); the finish leaves it so too, but nothing follows
    // "おしまいです".
    if (m_state.stepPhase != StepPhase::TimedOrNothing || text == kFinished)
        return 0.0;
    return m_state.pauseSeconds * 1000.0;
}

void SpokenDisplay::setSpeaker(Speaker* speaker)
{
    m_speaker = speaker;
}

} // namespace tamireso
