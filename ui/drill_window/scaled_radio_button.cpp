#include "ui/drill_window/scaled_radio_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>

namespace tamireso {

ScaledRadioButton::ScaledRadioButton(QWidget* parent) : QRadioButton(parent)
{}

void ScaledRadioButton::setScaleX(double scaleX)
{
    m_scaleX = scaleX;
    update();
}

// How far the caption moves down (up where negative) from where the style centres its
// line, so that its ink is centred in the control.
int ScaledRadioButton::captionShift(const QRect& textRoom) const
{
    const QFontMetricsF metrics(font());
    const qreal baseline = textRoom.top() + (textRoom.height() - metrics.height()) / 2 + metrics.ascent();
    const QRectF ink = metrics.tightBoundingRect(text());
    return static_cast<int>(std::lround((height() - ink.height()) / 2 - (baseline + ink.top())));
}

// The style's radio button in its three parts, so that the caption and its focus frame
// can move while the indicator stays.
void ScaledRadioButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.scale(m_scaleX, 1.0);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, static_cast<int>(std::ceil(width() / m_scaleX)), height());

    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    const QRect textRoom = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    const int shift = captionShift(textRoom);
    QStyleOptionButton caption = option;
    caption.rect = textRoom.translated(0, shift);
    painter.drawControl(QStyle::CE_RadioButtonLabel, caption);

    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this).translated(0, shift);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// The whole drawn control, indicator and caption, takes the click.
bool ScaledRadioButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

} // namespace tamireso
