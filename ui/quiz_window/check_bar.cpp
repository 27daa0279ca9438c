#include "ui/quiz_window/check_bar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tamireso {

CheckBar::CheckBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CheckBar"));
    setAccessibleName(QStringLiteral("のこりの　じかん"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(12);
}

void CheckBar::setFraction(double fraction)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    // A pixel's change is the finest the bar can show: no repaint below it.
    if (std::abs(fraction - m_fraction) * width() < 0.5 && (fraction == 0) == (m_fraction == 0))
        return;
    m_fraction = fraction;
    update();
}

QSize CheckBar::sizeHint() const
{
    return {300, std::max(minimumHeight(), fontMetrics().height())};
}

void CheckBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect whole = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(whole);
    // It shrinks from the right towards the left, as the time runs out.
    const int filled = static_cast<int>(std::lround(m_fraction * (whole.width() - 1)));
    if (filled > 0)
        painter.fillRect(QRect(whole.left() + 1, whole.top() + 1, filled, whole.height() - 1),
                         palette().color(QPalette::Highlight));
}

} // namespace tamireso
