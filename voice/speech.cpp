#include "voice/speech.h"

#include <algorithm>

namespace tamireso {

SpokenDisplay::SpokenDisplay(DrillDisplay& screen, const Clock& clock) : m_screen(screen), m_clock(clock)
{}

void SpokenDisplay::setShownFor(std::uint32_t milliseconds)
{
    m_screen.setShownFor(milliseconds);
    if (milliseconds == 0) {
        m_nextStepDueMs.reset();
        return;
    }
    // The drill's timer keeps each step to its due time, k pauses after the start,
    // not to when the one before was handled: a step that came late (a busy machine)
    // is followed by the next on time, so its text has less than the whole pause. A
    // step that comes a pause or more after the time due starts a new count (the
    // drill started, or held and resumed), as does one that comes early.
    const double now = m_clock.nowMs();
    const double pause = milliseconds;
    double due = now;
    if (m_nextStepDueMs && now >= *m_nextStepDueMs && now - *m_nextStepDueMs < pause)
        due = *m_nextStepDueMs;
    m_nextStepDueMs = due + pause;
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
            m_waiting = Shown{std::u16string(text), m_nextStepDueMs};
        return;
    }
    // A cleared message line has nothing to say, and what it said is gone from the
    // screen, so it is not heard any longer either.
    if (text.empty()) {
        m_speaker->stop();
        return;
    }
    m_speaker->say(text, m_nextStepDueMs ? std::max(1.0, *m_nextStepDueMs - m_clock.nowMs()) : 0.0);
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
    // Within the time left until the next text; none left, nothing is said.
    const double leftMs = waiting.nextDueMs ? *waiting.nextDueMs - m_clock.nowMs() : 0.0;
    if (!waiting.nextDueMs || leftMs > 0)
        m_speaker->say(waiting.text, leftMs);
}

} // namespace tamireso
