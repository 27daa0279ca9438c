// The plug-in the window loads when the voice is turned on: it hands out the one
// engine that can be had: the clips, else the system's voice through Qt's speech module.

#include "voice/plugin/engine_support.h"

#include <QObject>

namespace tamireso {

class SpeechPlugin : public QObject, public VoiceEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TamiresoVoiceEngineFactory_iid)
    Q_INTERFACES(tamireso::VoiceEngineFactory)

public:
    std::unique_ptr<VoiceEngine> create(VoiceEvents events, [[maybe_unused]] const QString& voice) override
    {
#ifdef TAMIRESO_CLIPS
        if (std::unique_ptr<VoiceEngine> clips = plugin::createClipEngine(events, voice))
            return clips;
#endif
        return plugin::createSpeechEngine(std::move(events));
    }
};

} // namespace tamireso

#include "voice_plugin.moc"
