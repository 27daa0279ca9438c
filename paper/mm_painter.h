#pragma once

// What every printed page paints with: millimetres from the paper's corner on a device
// that counts in its own dots, fonts in points (the device turns them into dots by
// itself), and the program's UTF-16 texts and full-width digits as QString.

#include "drill/recitation_table.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include <string_view>

namespace tamireso {

inline QString paperText(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// In full-width digits, as everywhere on paper: the font's ASCII digits share glyphs
// with other characters, and a PDF reader's search or copy may then not find them.
inline QString fullWidthText(int value)
{
    return paperText(fullWidthNumber(value));
}

class MmPainter {
public:
    MmPainter(QPainter& painter, const QString& fontFamily)
        : m_painter(painter), m_family(fontFamily), m_dotsPerMm(painter.device()->logicalDpiX() / kMmPerInch)
    {}

    QRectF dots(const QRectF& mm) const
    {
        return QRectF(mm.x() * m_dotsPerMm, mm.y() * m_dotsPerMm, mm.width() * m_dotsPerMm, mm.height() * m_dotsPerMm);
    }
    QPointF dots(double x, double y) const { return QPointF(x * m_dotsPerMm, y * m_dotsPerMm); }
    double dotsPerMm() const { return m_dotsPerMm; }
    QFont font(double points, bool bold = false) const
    {
        QFont font(m_family);
        font.setPointSizeF(points);
        font.setBold(bold);
        return font;
    }
    void text(const QRectF& mm, int flags, const QString& text, const QFont& font)
    {
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        m_painter.drawText(dots(mm), flags, text);
    }
    void frame(const QRectF& mm, double lineMm)
    {
        m_painter.setPen(QPen(Qt::black, lineMm * m_dotsPerMm));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(dots(mm));
    }
    QPainter& painter() { return m_painter; }

private:
    static constexpr double kMmPerInch = 25.4;

    QPainter& m_painter;
    QString m_family;
    double m_dotsPerMm;
};

} // namespace tamireso
