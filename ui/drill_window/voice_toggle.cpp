#include "ui/drill_window/voice_toggle.h"

#include "ui/common/error_report.h"

#include <QPainter>
#include <QToolTip>

namespace tamireso {

namespace {

const QString kName = QStringLiteral("こえでよむ");
const QString kGettingReady = QStringLiteral("じゅんびしています…");

// The speaker in the button's text colour, in the look of the voice's state.
QIcon speakerIcon(VoiceSwitch::State state, const QColor& ink)
{
    return drawnIcon([state, &ink](QPainter& painter) {
        QColor body = ink;
        if (state == VoiceSwitch::State::GettingReady)
            body.setAlphaF(0.45f); // not yet sounding
        painter.setPen(Qt::NoPen);
        painter.setBrush(body);
        painter.drawPolygon(QPolygonF({{6, 24}, {18, 24}, {32, 10}, {32, 54}, {18, 40}, {6, 40}}));
        painter.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        switch (state) {
        case VoiceSwitch::State::On:
            // Angles in sixteenths of a degree, 0 at three o'clock: the waves open rightwards.
            painter.drawArc(QRectF(26, 20, 16, 24), -50 * 16, 100 * 16);
            painter.drawArc(QRectF(22, 8, 34, 48), -50 * 16, 100 * 16);
            break;
        case VoiceSwitch::State::GettingReady:
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            for (const double x : {40.0, 49.0, 58.0})
                painter.drawEllipse(QPointF(x, 32), 3.5, 3.5);
            break;
        case VoiceSwitch::State::Off:
            painter.drawLine(QPointF(42, 24), QPointF(58, 40));
            painter.drawLine(QPointF(58, 24), QPointF(42, 40));
            break;
        }
    });
}

} // namespace

VoiceToggle::VoiceToggle(VoiceSwitch& voice, QWidget* parent)
    : CornerButton(kName, kVoiceToggleGeometry, QKeySequence(Qt::CTRL | Qt::Key_R), parent), m_voice(voice)
{
    setObjectName(QStringLiteral("VoiceToggle"));
    setCheckable(true);
    connect(this, &QToolButton::toggled, this, [this](bool on) {
        reportingErrors(window(), [this, on] { m_voice.turn(on); })();
        // Also after a failure: the toggle shows the voice as it is.
        showState();
    });
    connect(&m_voice, &VoiceSwitch::changed, this, &VoiceToggle::showState);
    showState();
}

void VoiceToggle::showState()
{
    const VoiceSwitch::State state = m_voice.state();
    {
        // The voice already is in this state: only the look follows it.
        const QSignalBlocker quiet(this);
        setChecked(state != VoiceSwitch::State::Off);
    }
    setEnabled(m_voice.canTurnOn());
    setIcon(speakerIcon(state, palette().color(QPalette::ButtonText)));
    // What the screen reader says beside the name: what is wrong, or that it is not
    // ready yet. The tooltip also names the voice once it speaks.
    QString description = m_voice.problem();
    if (description.isEmpty() && state == VoiceSwitch::State::GettingReady)
        description = kGettingReady;
    const QString detail = description.isEmpty() ? m_voice.voiceName() : description;
    const QString tip = !m_voice.canTurnOn() ? description
                        : detail.isEmpty()   ? withShortcut(kName)
                                             : withShortcut(QStringLiteral("%1：%2").arg(kName, detail));
    const bool tipChanged = tip != toolTip();
    setToolTip(tip);
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    // A tooltip on show keeps its text until the mouse comes back; the new state
    // shows in it at once.
    if (tipChanged && QToolTip::isVisible() && underMouse())
        QToolTip::showText(QCursor::pos(), tip, this);
}

} // namespace tamireso
