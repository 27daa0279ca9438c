#pragma once

#include "voice/speech.h"
#include "voice/voice_source.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

namespace tamireso {

// The voice that the window turns on and off, with no widget of its own: it loads
// the engine from its source at the first switch on and keeps it, so that off and on
// again starts at once, and it hands the engine to the displays it serves (the
// drill's message line, and any other display that reads aloud) once it is ready.
// The engine's reports come here: which voice speaks, and a lost daemon turns the
// voice off. A voice service still getting ready after kReadyLimitMs will not come
// (one that never answers, often for want of a sound device; Windows' voice under
// Wine): the voice is turned off and says so, and what that engine reports later goes
// nowhere. A voice that renders its own clips has named itself and is waited for,
// however long its first rendering takes.
class VoiceSwitch : public QObject {
    Q_OBJECT

public:
    enum class State {
        Off,
        GettingReady, // on, the engine still starting: texts wait
        On,
    };

    explicit VoiceSwitch(QObject* parent = nullptr);
    ~VoiceSwitch() override;

    // Replaces where the voice comes from (the system's by default) and checks
    // again whether one can be had. Turns the voice off.
    void setSource(std::unique_ptr<VoiceSource> source);

    // Which voice speaks (systemVoiceSource's voice): the system's source with it.
    void chooseVoice(const QString& voice)
    {
        m_chosenVoice = voice;
        setSource(systemVoiceSource(voice));
    }
    QString chosenVoice() const { return m_chosenVoice; }

    // The display that says each of its texts while the voice is on. A display
    // added stays served until removed; it must be removed before it goes.
    void addDisplay(SpokenDisplay& display);
    void removeDisplay(SpokenDisplay& display);

    static constexpr int kReadyLimitMs = 20'000;
    // Tests wait less.
    void setReadyLimit(int ms) { m_readyLimit.setInterval(ms); }

    // On starts the engine at once, without waiting for it: it gets ready on a
    // thread of its own. Does nothing while no voice can be had.
    void turn(bool on);

    State state() const { return m_state; }
    bool isReady() const { return m_engineReady; }
    // Turning on can be tried: false where something must be installed first.
    bool canTurnOn() const { return m_problem.isEmpty() || !m_lasting; }
    // Why there is no voice, or why it stopped: the cause first, then what to do.
    // Empty while all is well.
    QString problem() const { return m_problem; }
    // Which voice speaks, once the engine is loaded: "Open JTalk（…）", "espeak-ng";
    // empty for speech-dispatcher's, which chooses its own.
    QString voiceName() const { return m_voiceName; }

signals:
    // state(), canTurnOn() or problem() changed.
    void changed();
    // The voice could not be had, or was lost, while it was on.
    void failed(const QString& reason);

private:
    void setState(State state);
    void unavailable(const QString& reason, bool lasting);
    void engineReady();
    void giveToDisplays(Speaker* speaker, bool ready);

    std::unique_ptr<VoiceSource> m_source;
    std::unique_ptr<VoiceEngine> m_engine;
    std::vector<SpokenDisplay*> m_displays;
    State m_state = State::Off;
    bool m_engineReady = false;
    QString m_problem;
    QString m_voiceName;
    QString m_chosenVoice;
    bool m_lasting = false;
    QTimer m_readyLimit;
    // Which load of the engine its reports come from: an engine given up may still
    // report.
    int m_loads = 0;
};

} // namespace tamireso
