#pragma once

// What the plug-in's engines share: the hand-over of a text once its label has painted.

#include "voice/voice_engine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace tamireso::plugin {

// Runs a call on the UI thread after the paints already asked for: Qt posts a
// widget's repaint at low priority, and an event of the same priority queues behind.
// A stop (cancel()) drops every call still waiting, so a text that has not reached
// the engine's thread yet never starts after the stop that should have silenced it.
class AfterPaint : public QObject {
public:
    void post(std::function<void()> call)
    {
        QCoreApplication::postEvent(this, new Call(std::move(call), m_generation), Qt::LowEventPriority);
    }
    void cancel() { ++m_generation; }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (auto* call = static_cast<Call*>(event); call->generation == m_generation)
            call->call();
        return true;
    }

private:
    struct Call : QEvent {
        Call(std::function<void()> call, std::uint64_t generation)
            : QEvent(QEvent::User), call(std::move(call)), generation(generation)
        {}
        std::function<void()> call;
        std::uint64_t generation;
    };
    std::uint64_t m_generation = 0;
};

// The engines of this plug-in: the clips, where Open JTalk or espeak-ng can render
// them and Qt Multimedia play them (nullptr where neither renderer is installed), else
// the system's voice through Qt's speech module.
std::unique_ptr<VoiceEngine> createClipEngine(const VoiceEvents& events, const QString& voice);
std::unique_ptr<VoiceEngine> createSpeechEngine(VoiceEvents events);

} // namespace tamireso::plugin
