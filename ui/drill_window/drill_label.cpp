#include "ui/drill_window/drill_label.h"

#include "ui/common/fitting_size.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace tamireso {

DrillLabel::DrillLabel(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DrillLabel::setText(const QString& text)
{
    // QLabel tells assistive technology of every text it is given; a text that is
    // already shown is not news.
    if (text == this->text())
        return;
    QLabel::setText(text);
    // The fitting is measured when the label is next drawn, not here: a drill step
    // sets several labels and then starts the timer, and measuring a new text at new
    // sizes takes about a millisecond, which would put every later step of a timed
    // drill that much behind the press.
    m_fittedPixelSize.reset();
    update();
}

int DrillLabel::drawnPixelSize() const
{
    return drawnFont().pixelSize();
}

QFont DrillLabel::drawnFont() const
{
    QFont drawn = font();
    drawn.setPixelSize(fittedPixelSize());
    return drawn;
}

int DrillLabel::fittedPixelSize() const
{
    if (!m_fittedPixelSize)
        m_fittedPixelSize = largestFittingPixelSize();
    return *m_fittedPixelSize;
}

// A Japanese font's line is much taller than its ink (Noto Sans CJK's is 1.45 em),
// and the display's labels are lower than that line: the message line is 40 px high
// for a 42 px font. Centred by its line, a text's lowest strokes would fall below the
// label; so a one-line text is fitted and centred by its ink.
QRectF DrillLabel::inkAt(int pixelSize) const
{
    QFont candidate = font();
    candidate.setPixelSize(pixelSize);
    // The glyphs' outlines, to whole pixels: the ink drawn inside it was measured
    // whole at every size the display uses (tst_full_screen_ink).
    return QFontMetricsF(candidate).tightBoundingRect(text());
}

int DrillLabel::largestFittingPixelSize() const
{
    const int designSize = font().pixelSize();
    if (text().isEmpty())
        return designSize;
    QFont candidate = font();
    const auto fits = [&](int pixelSize) {
        candidate.setPixelSize(pixelSize);
        return QFontMetricsF(candidate).horizontalAdvance(text()) <= width() && inkAt(pixelSize).height() <= height();
    };
    if (fits(designSize))
        return designSize;
    const qreal designAdvance = QFontMetricsF(font()).horizontalAdvance(text());
    const double widthRatio = designAdvance > 0 ? width() / designAdvance : 1.0;
    const qreal designInk = inkAt(designSize).height();
    const double heightRatio = designInk > 0 ? height() / designInk : 1.0;
    return fittingSize(designSize, static_cast<int>(designSize * std::min(widthRatio, heightRatio)), fits);
}

void DrillLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_fittedPixelSize.reset();
}

void DrillLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_fittedPixelSize.reset();
}

void DrillLabel::paintEvent(QPaintEvent*)
{
    if (text().isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setFont(drawnFont());
    painter.setPen(palette().color(foregroundRole()));
    // One line, flush left, its ink centred from top to bottom.
    const QRectF ink = inkAt(fittedPixelSize());
    painter.drawText(QPointF(0, (height() - ink.height()) / 2 - ink.top()), text());
}

} // namespace tamireso
