// The plug-in the window loads when the voice is turned on: it hands out the one
// engine this build has (voice/plugin/CMakeLists.txt chooses it).

#include "voice/plugin/engine_support.h"

#include <QObject>

namespace tamireso {

class SpeechPlugin : public QObject, public VoiceEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TamiresoVoiceEngineFactory_iid)
    Q_INTERFACES(tamireso::VoiceEngineFactory)

public:
    std::unique_ptr<VoiceEngine> create(VoiceEvents events) override { return plugin::createEngine(std::move(events)); }
};

} // namespace tamireso

#include "voice_plugin.moc"
