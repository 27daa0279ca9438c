#include "ui/quiz_window/fitted_label.h"

#include "ui/common/fitting_size.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace tamireso {

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent)
{}

void FittedLabel::setText(const QString& text)
{
    QLabel::setText(text);
    fit();
}

void FittedLabel::setDesignPixelSize(int pixelSize)
{
    m_designPixelSize = pixelSize;
    fit();
    updateGeometry();
}

QSize FittedLabel::sizeHint() const
{
    const QSize drawn = QLabel::sizeHint();
    const int drawnPixelSize = font().pixelSize();
    if (wordWrap() || m_designPixelSize <= 0 || drawnPixelSize <= 0 || drawnPixelSize == m_designPixelSize)
        return drawn;
    // A shrunk text asks for its whole room again, or a wider page would never give
    // it back.
    const double grown = static_cast<double>(m_designPixelSize) / drawnPixelSize;
    return {static_cast<int>(std::ceil(drawn.width() * grown)), drawn.height()};
}

QSize FittedLabel::minimumSizeHint() const
{
    // The height of one line at the size drawn; the width is whatever the page has. A
    // wrapped text's lines are counted by heightForWidth at the width it is given.
    return {0, wordWrap() ? fontMetrics().height() : QLabel::minimumSizeHint().height()};
}

void FittedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

qreal FittedLabel::widestLineAt(int pixelSize) const
{
    QFont candidate = font();
    candidate.setPixelSize(pixelSize);
    const bool richText = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    // One plain line, as most are, is measured without laying out a document.
    if (!richText && !wordWrap() && !text().contains(u'\n'))
        return QFontMetricsF(candidate).horizontalAdvance(text());
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(candidate);
    // QLabel wraps at word boundaries only: a run longer than the line overflows it,
    // which is what shows here as a line wider than the label.
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    document.setDefaultTextOption(wrapping);
    if (richText)
        document.setHtml(text());
    else
        document.setPlainText(text());
    if (wordWrap())
        document.setTextWidth(contentsRect().width());
    return document.idealWidth();
}

void FittedLabel::fit()
{
    if (m_designPixelSize <= 0)
        return;
    int pixelSize = m_designPixelSize;
    const int room = contentsRect().width();
    // Before its first layout the width is a guess; the layout's resize fits it again.
    if (!text().isEmpty() && room > 0) {
        const qreal designWidth = widestLineAt(pixelSize);
        if (designWidth > room) {
            pixelSize = fittingSize(m_designPixelSize, static_cast<int>(m_designPixelSize * room / designWidth),
                                    [&](int size) { return widestLineAt(size) <= room; });
        }
    }
    if (font().pixelSize() == pixelSize)
        return;
    QFont drawn = font();
    drawn.setPixelSize(pixelSize);
    setFont(drawn);
}

} // namespace tamireso
