#include "ui/quiz_window/mark.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>

namespace tamireso {

QuizMark::QuizMark(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor QuizMark::colour(Mark mark)
{
    // Dark enough to stand out on a light window; the shapes differ too, for a child
    // who does not tell red from green.
    return mark == Mark::Right ? QColor(0x1b, 0x8a, 0x3a) : QColor(0xd0, 0x1f, 0x1f);
}

void QuizMark::setMark(Mark mark)
{
    if (mark == m_mark)
        return;
    m_mark = mark;
    switch (mark) {
    case Mark::None: setAccessibleName(QString()); break;
    case Mark::Right: setAccessibleName(QStringLiteral("せいかい")); break;
    case Mark::Wrong: setAccessibleName(QStringLiteral("まちがい")); break;
    }
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    update();
}

void QuizMark::paintEvent(QPaintEvent* /*event*/)
{
    if (m_mark == Mark::None)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal stroke = side / 9;
    const QRectF square((width() - side) / 2 + stroke, (height() - side) / 2 + stroke, side - 2 * stroke,
                        side - 2 * stroke);
    painter.setPen(QPen(colour(m_mark), stroke, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    if (m_mark == Mark::Right) {
        painter.drawEllipse(square);
    } else {
        const QRectF cross = square.adjusted(side / 12, side / 12, -side / 12, -side / 12);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
}

} // namespace tamireso
