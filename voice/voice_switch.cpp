#include "voice/voice_switch.h"

#include <QPointer>

#include <algorithm>
#include <functional>

namespace tamireso {

VoiceSwitch::VoiceSwitch(QObject* parent) : QObject(parent)
{
    m_readyLimit.setSingleShot(true);
    m_readyLimit.setInterval(kReadyLimitMs);
    connect(&m_readyLimit, &QTimer::timeout, this, [this] {
        if (m_state == State::GettingReady && m_voiceName.isEmpty())
            unavailable(
                QStringLiteral("こえが　でません：じゅんびが　おわりません（スピーカーが　ないかもしれません）"),
                false);
    });
    setSource(systemVoiceSource());
}

VoiceSwitch::~VoiceSwitch()
{
    giveToDisplays(nullptr, false);
}

void VoiceSwitch::setSource(std::unique_ptr<VoiceSource> source)
{
    giveToDisplays(nullptr, false);
    m_engine.reset();
    m_voiceName.clear();
    m_state = State::Off; // a new source is not a voice lost
    m_source = std::move(source);
    const QString missing = m_source->missing();
    unavailable(missing, !missing.isEmpty());
}

void VoiceSwitch::addDisplay(SpokenDisplay& display)
{
    m_displays.push_back(&display);
    if (m_state != State::Off)
        display.setSpeaker(m_engine.get(), m_engineReady);
}

void VoiceSwitch::removeDisplay(SpokenDisplay& display)
{
    display.setSpeaker(nullptr);
    std::erase(m_displays, &display);
}

void VoiceSwitch::turn(bool on)
{
    if (on == (m_state != State::Off))
        return;
    if (!on) {
        if (m_engine)
            m_engine->stop();
        giveToDisplays(nullptr, false);
        setState(State::Off);
        return;
    }
    if (!canTurnOn())
        return;
    if (!m_engine) {
        // The reports come back through the event loop, maybe after the switch, or
        // its interest in this engine, is gone (an engine reports from its own thread).
        const auto current = [self = QPointer(this), load = m_loads](auto report) {
            return [self, load, report](const auto&... args) {
                if (!self.isNull() && self->m_loads == load)
                    std::invoke(report, self.data(), args...);
            };
        };
        VoiceEvents events;
        events.ready = current(&VoiceSwitch::engineReady);
        events.failed = current(&VoiceSwitch::unavailable);
        events.named = current([](VoiceSwitch* self, const QString& voice) { self->m_voiceName = voice; });
        QString why;
        m_engine = m_source->load(std::move(events), &why);
        if (!m_engine) {
            m_state = State::GettingReady; // so that the failure reads as one while on
            unavailable(why, true);
            return;
        }
    }
    giveToDisplays(m_engine.get(), m_engineReady);
    setState(m_engineReady ? State::On : State::GettingReady);
}

void VoiceSwitch::engineReady()
{
    if (m_engineReady)
        return;
    m_engineReady = true;
    if (m_state == State::Off)
        return;
    for (SpokenDisplay* display : m_displays)
        display->speakerReady();
    setState(State::On);
}

void VoiceSwitch::unavailable(const QString& reason, bool lasting)
{
    const bool wasOn = m_state != State::Off;
    giveToDisplays(nullptr, false);
    m_engineReady = false;
    // The engine reported from within itself: it goes once its report is over.
    if (m_engine) {
        QMetaObject::invokeMethod(
            this, [engine = std::shared_ptr<VoiceEngine>(m_engine.release())] {}, Qt::QueuedConnection);
    }
    ++m_loads;
    m_problem = reason;
    m_lasting = lasting;
    m_state = State::Off;
    m_readyLimit.stop();
    emit changed();
    if (wasOn)
        emit failed(reason);
}

void VoiceSwitch::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state != State::Off)
        m_problem.clear();
    if (state != State::GettingReady)
        m_readyLimit.stop();
    else
        m_readyLimit.start();
    emit changed();
}

void VoiceSwitch::giveToDisplays(Speaker* speaker, bool ready)
{
    for (SpokenDisplay* display : m_displays)
        display->setSpeaker(speaker, ready);
}

} // namespace tamireso
