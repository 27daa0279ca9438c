#pragma once

#include "voice/speech.h"
#include "voice/voice_source.h"

#include <QRect>
#include <QToolButton>

#include <memory>

namespace tamireso {

// "こえでよむ": reads each new text of the message line aloud while checked. It sits
// in the free corner right of the answer and above the message line, in both
// layouts, off the designed controls.
inline constexpr QRect kVoiceToggleGeometry{408, 12, 44, 44};

// The toggle and the voice it turns on. The engine is loaded at the first switch
// on and kept, so that switching off and on again starts at once; where no voice
// can be had the toggle is disabled and its tooltip says what to install.
class VoiceToggle : public QToolButton {
    Q_OBJECT

public:
    VoiceToggle(SpokenDisplay& display, QWidget* parent);
    ~VoiceToggle() override;

    // Replaces where the voice comes from (the system's by default) and checks again
    // whether one can be had. Turns the voice off.
    void setSource(std::unique_ptr<VoiceSource> source);

    // The engine is loaded and warm.
    bool isReady() const { return m_ready; }

signals:
    void readyChanged(bool ready);

private:
    void turn(bool on);
    void unavailable(const QString& reason, bool lasting);
    void showAvailable();

    SpokenDisplay& m_display;
    std::unique_ptr<VoiceSource> m_source;
    std::unique_ptr<VoiceEngine> m_engine;
    bool m_ready = false;
};

} // namespace tamireso
