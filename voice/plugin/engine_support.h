#pragma once

// What the plug-in's engines share: the way their reports reach the UI thread, and the
// hand-over of a text once its label has painted.

#include "voice/voice_engine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace tamireso::plugin {

// Where an engine's reports go: an object on the UI thread, until the engine is gone.
// A worker still starting when the engine goes (a daemon slow to answer) must find
// out under the lock, not through a dangling pointer.
class Mailbox {
public:
    explicit Mailbox(QObject* target) : m_target(target) {}

    template <typename Call> void post(Call&& call)
    {
        const std::lock_guard lock(m_mutex);
        if (m_target)
            QMetaObject::invokeMethod(m_target, std::forward<Call>(call), Qt::QueuedConnection);
    }
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_target = nullptr;
    }

private:
    std::mutex m_mutex;
    QObject* m_target;
};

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
        if (event->type() != kCallType)
            return QObject::event(event);
        auto* call = static_cast<Call*>(event);
        if (call->generation == m_generation)
            call->call();
        return true;
    }

private:
    static constexpr QEvent::Type kCallType = QEvent::User;
    struct Call : QEvent {
        Call(std::function<void()> call, std::uint64_t generation)
            : QEvent(kCallType), call(std::move(call)), generation(generation)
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
