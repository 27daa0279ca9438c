#include "ui/voice_toggle.h"

#include <QPointer>
#include <QStyle>

namespace tamireso {

namespace {

const QString kName = QStringLiteral("こえでよむ");

QString withShortcut(const QString& text, const QKeySequence& shortcut)
{
    return QStringLiteral("%1（%2）").arg(text, shortcut.toString(QKeySequence::NativeText));
}

} // namespace

VoiceToggle::VoiceToggle(SpokenDisplay& display, QWidget* parent) : QToolButton(parent), m_display(display)
{
    setObjectName(QStringLiteral("VoiceToggle"));
    setCheckable(true);
    setAccessibleName(kName);
    setText(kName);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The style's speaker (the desktop theme's where it has one), struck through
    // while off; looked up by name only, drawn when first painted.
    setIcon(style()->standardIcon(QStyle::SP_MediaVolumeMuted));
    setIconSize(QSize(32, 32));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    setGeometry(kVoiceToggleGeometry);
    connect(this, &QToolButton::toggled, this, &VoiceToggle::turn);
    setSource(systemVoiceSource());
}

VoiceToggle::~VoiceToggle()
{
    m_display.setSpeaker(nullptr);
}

void VoiceToggle::setSource(std::unique_ptr<VoiceSource> source)
{
    setChecked(false);
    m_display.setSpeaker(nullptr);
    m_engine.reset();
    m_ready = false;
    m_source = std::move(source);
    const QString missing = m_source->missing();
    if (missing.isEmpty())
        showAvailable();
    else
        unavailable(missing, true);
}

void VoiceToggle::showAvailable()
{
    setEnabled(true);
    setToolTip(withShortcut(kName, shortcut()));
    setAccessibleDescription(QString());
}

void VoiceToggle::turn(bool on)
{
    setIcon(style()->standardIcon(on ? QStyle::SP_MediaVolume : QStyle::SP_MediaVolumeMuted));
    if (!on) {
        if (m_engine)
            m_engine->stop();
        m_display.setSpeaker(nullptr);
        return;
    }
    if (!m_engine) {
        // The events come back through the event loop, maybe after the toggle is
        // gone (an engine reports from its own thread).
        QPointer<VoiceToggle> self(this);
        VoiceEvents events;
        events.ready = [self] {
            if (self && !self->m_ready) {
                self->m_ready = true;
                if (self->isChecked())
                    self->showAvailable();
                emit self->readyChanged(true);
            }
        };
        events.failed = [self](const QString& reason, bool lasting) {
            if (self)
                self->unavailable(reason, lasting);
        };
        events.finished = [self](std::u16string_view text, double rate, double elapsedMs) {
            if (self)
                self->m_display.timing().observe(text, rate, elapsedMs);
        };
        QString why;
        m_engine = m_source->load(std::move(events), &why);
        if (!m_engine) {
            unavailable(why, true);
            return;
        }
    }
    if (m_ready)
        showAvailable();
    else
        setToolTip(withShortcut(QStringLiteral("%1：じゅんびしています…").arg(kName), shortcut()));
    m_display.setSpeaker(m_engine.get());
}

void VoiceToggle::unavailable(const QString& reason, bool lasting)
{
    m_display.setSpeaker(nullptr);
    const bool wasReady = m_ready;
    m_ready = false;
    // The engine reported from within itself: it goes once its report is over.
    if (m_engine) {
        QMetaObject::invokeMethod(
            this, [engine = std::shared_ptr<VoiceEngine>(m_engine.release())] {}, Qt::QueuedConnection);
    }
    setChecked(false);
    setEnabled(!lasting);
    const QString tip = lasting ? reason : withShortcut(QStringLiteral("%1：%2").arg(kName, reason), shortcut());
    setToolTip(tip);
    setAccessibleDescription(reason);
    if (wasReady)
        emit readyChanged(false);
}

} // namespace tamireso
