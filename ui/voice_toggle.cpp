#include "ui/voice_toggle.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>

namespace tamireso {

namespace {

const QString kName = QStringLiteral("こえでよむ");

// The speaker, sounding or struck through, drawn here in the button's text colour.
// The desktop theme's speaker would mean searching the theme's icon folders at
// start-up, which took longer than the whole window's first paint.
QIcon speakerIcon(bool on, const QColor& ink)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(QPolygonF({{6, 24}, {18, 24}, {32, 10}, {32, 54}, {18, 40}, {6, 40}}));
    painter.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    if (on) {
        // Angles in sixteenths of a degree, 0 at three o'clock: the waves open rightwards.
        painter.drawArc(QRectF(26, 20, 16, 24), -50 * 16, 100 * 16);
        painter.drawArc(QRectF(22, 8, 34, 48), -50 * 16, 100 * 16);
    } else {
        painter.drawLine(QPointF(42, 24), QPointF(58, 40));
        painter.drawLine(QPointF(58, 24), QPointF(42, 40));
    }
    return QIcon(pixmap);
}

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
    setIcon(speakerIcon(false, palette().color(QPalette::ButtonText)));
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
    setIcon(speakerIcon(on, palette().color(QPalette::ButtonText)));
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
