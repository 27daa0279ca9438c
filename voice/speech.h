#pragma once

#include "drill/clock.h"
#include "drill/sequencer.h"
#include "voice/voice_engine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamireso {

// Sits between the sequencer and the window's labels: every text still reaches the
// screen as before, and each new text of the message line is also said, while a
// voice is on. The sequencer does not know it is heard; it only says how long each
// text stays (setShownFor), which the voice is told, so that it ends before the next.
class SpokenDisplay : public DrillDisplay {
public:
    explicit SpokenDisplay(DrillDisplay& screen, const Clock& clock = steadyClock());

    void setText(DisplayLabel label, std::u16string_view text) override;
    void setShownFor(std::uint32_t milliseconds) override;

    // nullptr: silent. Turning a voice on says nothing until the next text. A speaker
    // that is not ready yet (its engine still starting) is told nothing: the latest
    // text keeps until speakerReady(), and is said then if it is still on screen,
    // within the time it has left.
    void setSpeaker(Speaker* speaker, bool ready = true);
    void speakerReady();
    Speaker* speaker() const { return m_speaker; }

private:
    // A text of the message line, with when the next is due.
    struct Shown {
        std::u16string text;
        std::optional<double> nextDueMs; // nullopt: until the next press
    };

    DrillDisplay& m_screen;
    const Clock& m_clock;
    Speaker* m_speaker = nullptr;
    bool m_ready = false;
    // When the timed drill's next step is due, as its timer keeps time (see
    // setShownFor): the coming text ends before it. nullopt outside the timed drill.
    std::optional<double> m_nextStepDueMs;
    std::optional<Shown> m_waiting; // shown while the speaker got ready
};

} // namespace tamireso
