#include "voice/voice_source.h"

#include "plugin_lookup/plugin_file.h"
#include "voice/clips.h"

#include <QDir>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStandardPaths>

namespace tamireso {

namespace {

class SystemVoiceSource : public VoiceSource {
public:
    explicit SystemVoiceSource(QString voice) : m_voice(std::move(voice)) {}

    QString missing() const override
    {
        if (pluginFile(QStringLiteral("tamireso_speech")).isEmpty())
            return QStringLiteral("こえがありません：Tamireso の音声部分（tamireso_speech）が見つかりません。"
                                  "Tamireso を入れ直してください。");
        // A few file look-ups, so that the start stays as quick as without a voice:
        // the clips' renderers first, then speech-dispatcher, whose Japanese voice is
        // found when the voice is turned on.
        if (m_voice != QStringLiteral("speech-dispatcher") && (openJTalk() || espeakNg()))
            return {};
#if defined(Q_OS_LINUX)
        const QDir qtPlugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/texttospeech"));
        if (qtPlugins.isEmpty(QDir::Files))
            return QStringLiteral("こえがありません：Qt の音声エンジンがありません。"
                                  "qt6-speech-speechd-plugin をインストールしてください。");
        if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty())
            return QStringLiteral("こえがありません：speech-dispatcher がありません。"
                                  "speech-dispatcher と speech-dispatcher-espeak-ng をインストールしてください。");
#endif
        return {};
    }

    std::unique_ptr<VoiceEngine> load(VoiceEvents events, QString* why) override
    {
        m_loader.setFileName(pluginFile(QStringLiteral("tamireso_speech")));
        auto* factory = qobject_cast<VoiceEngineFactory*>(m_loader.instance());
        if (!factory) {
            *why = QStringLiteral("こえがありません：音声部分を読み込めません（%1）。").arg(m_loader.errorString());
            return nullptr;
        }
        return factory->create(std::move(events), m_voice);
    }

private:
    QString m_voice;
    // The plug-in stays loaded as long as the source: the engine's code is in it.
    QPluginLoader m_loader;
};

} // namespace

std::unique_ptr<VoiceSource> systemVoiceSource(const QString& voice)
{
    return std::make_unique<SystemVoiceSource>(voice);
}

} // namespace tamireso
