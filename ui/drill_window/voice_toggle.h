#pragma once

#include "ui/drill_window/corner_button.h"
#include "voice/voice_switch.h"

#include <QRect>

namespace tamireso {

// "こえでよむ": reads each new text of the message line aloud while checked. It sits
// right of "テスト" in the window's free corner.
inline constexpr QRect kVoiceToggleGeometry{408, 12, 44, 44};

// The toggle shows the voice in one of three looks, and changes as the voice does:
// off (the speaker struck through), getting ready (the speaker dimmed, with dots)
// and on (the speaker sounding). Where no voice can be had it is disabled and its
// tooltip says why and what to install; where the voice stopped, why, until pressed
// again.
class VoiceToggle : public CornerButton {
    Q_OBJECT

public:
    VoiceToggle(VoiceSwitch& voice, QWidget* parent);

private:
    void showState();

    VoiceSwitch& m_voice;
};

} // namespace tamireso
