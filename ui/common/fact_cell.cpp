#include "ui/common/fact_cell.h"

#include "drill/recitation_table.h"
#include "ui/common/qt_text.h"
#include "ui/common/standing_look.h"

#include <QDate>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tamireso {

namespace {

QString number(std::int64_t value)
{
    return toQString(fullWidthNumber(static_cast<int>(value)));
}

// "２．３びょう", to a tenth of a second.
QString seconds(std::int64_t ms)
{
    const std::int64_t tenths = (ms + 50) / 100;
    return number(tenths / 10) + u'．' + number(tenths % 10) + QStringLiteral("びょう");
}

} // namespace

QString learnerCaption(const QString& learner)
{
    return learner.isEmpty() ? QStringLiteral("なし") : learner;
}

QString answeredOn(std::int64_t msSinceEpoch, const QDate& today)
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toLocalTime().date();
    const QString monthAndDay =
        number(day.month()) + QStringLiteral("がつ") + number(day.day()) + QStringLiteral("にち");
    return day.year() == today.year() ? monthAndDay : number(day.year()) + QStringLiteral("ねん") + monthAndDay;
}

FactCell::FactCell(int multiplicand, int multiplier, QWidget* parent)
    : QWidget(parent), m_text(toQString(factText({multiplicand, multiplier})))
{
    setAccessibleName(m_text);
    setFocusPolicy(Qt::TabFocus);
    setMinimumSize(48, 32);
    setFigures({}, {});
}

void FactCell::setFigures(const FactFigures& figures, const QDate& today)
{
    m_standing = figures.standing;
    m_figures = figures;
    // A record from before the times were read, or a time the file garbled, has none.
    m_lastOn = figures.lastAnsweredAt > 0 ? answeredOn(figures.lastAnsweredAt, today) : QString();
    describe();
}

void FactCell::setChain(std::u16string_view chainText)
{
    m_chain = toQString(chainText);
    describe();
}

void FactCell::describe()
{
    if (m_figures.asked == 0) {
        setAccessibleDescription(QStringLiteral("まだ　こたえていません"));
    } else {
        QString description = QStringLiteral("%1　こたえた　%2かい、せいかい　%3かい、じかん（まんなか）　%4")
                                  .arg(standingWord(m_standing), number(m_figures.asked), number(m_figures.right),
                                       seconds(m_figures.medianMilliseconds));
        if (!m_lastOn.isEmpty())
            description += QStringLiteral("、さいご　") + m_lastOn;
        if (!m_chain.isEmpty())
            description += QStringLiteral("、") + m_chain;
        setAccessibleDescription(description);
    }
    // A cell looks like something to press: the pointer resting on it, a click or the
    // focus shows what a screen reader hears, here and in the view's line.
    setToolTip(QStringLiteral("%1　%2").arg(m_text, accessibleDescription()));
    update();
}

void FactCell::mousePressEvent(QMouseEvent* event)
{
    QToolTip::showText(mapToGlobal(rect().center()), toolTip(), this);
    event->accept();
}

void FactCell::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(hasFocus() ? QPen(palette().highlight(), 3) : QPen(QColor(0x99, 0x99, 0x99), 1));
    painter.setBrush(standingColour(m_standing));
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(QColor(0x22, 0x22, 0x22));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
    paintStandingMark(painter, box, m_standing);
    // A fact recited up (or down) the table, not recalled: a small arrow in its corner,
    // the key's.
    if (!m_chain.isEmpty())
        painter.drawText(rect().adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignTop,
                         m_chain.startsWith(u'の') ? QStringLiteral("↑") : QStringLiteral("↓"));
}

} // namespace tamireso
