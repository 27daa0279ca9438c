#include "ui/common/standing_look.h"

#include "ui/common/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace tamireso {

QColor standingColour(FactStanding standing)
{
    const Rgb fill = standingLook(standing).fill;
    return {fill.red, fill.green, fill.blue};
}

QString standingWord(FactStanding standing)
{
    return toQString(standingLook(standing).word);
}

QString standingMark(FactStanding standing)
{
    return toQString(standingLook(standing).mark);
}

QString standingMeaning(FactStanding standing)
{
    return standingWord(standing) + u'：' + toQString(standingLook(standing).meaning);
}

void paintStandingMark(QPainter& painter, const QRectF& cell, FactStanding standing)
{
    const QString mark = standingMark(standing);
    if (mark.isEmpty())
        return;
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(std::max(8, static_cast<int>(cell.height() * 0.36)));
    painter.setFont(font);
    painter.drawText(cell.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, mark);
    painter.restore();
}

QWidget* standingKeyRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("StandingKey"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (FactStanding standing : kStandingsForKey) {
        const QString mark = standingMark(standing);
        auto* swatch = new QLabel((mark.isEmpty() ? QString() : mark + u'　') + standingWord(standing), row);
        swatch->setStyleSheet(
            QStringLiteral("background: %1; color: #222; border: 1px solid #999; border-radius: 4px; padding: 2px 8px;")
                .arg(standingColour(standing).name()));
        swatch->setToolTip(standingMeaning(standing));
        swatch->setAccessibleName(standingMeaning(standing));
        layout->addWidget(swatch);
    }
    layout->addStretch();
    return row;
}

} // namespace tamireso
