#include "ui/drill_window/quiz_button.h"

#include "ui/drill_window/zoom.h"

#include <QPainter>
#include <QPixmap>

namespace tamireso {

namespace {

const QString kName = QStringLiteral("テスト");

// A pencil, point down to the left, drawn rather than looked up in the desktop theme
// (which would search the theme's folders at start-up).
QIcon pencilIcon(const QColor& ink)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(32, 32);
    painter.rotate(45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // Lying along the x axis: the eraser end on the right, the point on the left.
    painter.drawRect(QRectF(-14, -7, 36, 14)); // the shaft
    painter.drawRect(QRectF(24, -7, 6, 14));   // the eraser, apart from the shaft
    painter.drawPolygon(QPolygonF({{-16, -7}, {-16, 7}, {-30, 0}}));
    return QIcon(pixmap);
}

QString withShortcut(const QString& text, const QKeySequence& shortcut)
{
    return QStringLiteral("%1（%2）").arg(text, shortcut.toString(QKeySequence::NativeText));
}

} // namespace

QuizButton::QuizButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("QuizButton"));
    setAccessibleName(kName);
    setText(kName);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIcon(pencilIcon(palette().color(QPalette::ButtonText)));
    setIconSize(QSize(32, 32));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    setZoom(1.0);
    setTimedDrillRunning(false);
}

void QuizButton::setZoom(double factor)
{
    const QRect design = kQuizButtonGeometry;
    setGeometry(scaledLength(design.x(), factor), scaledLength(design.y(), factor),
                scaledLength(design.width(), factor), scaledLength(design.height(), factor));
    // The pencil fills the button but for a margin, as the speaker of "こえでよむ" does.
    setIconSize(size() * 32 / 44);
}

QString QuizButton::whyDisabled()
{
    return QStringLiteral("タイマーでのれんしゅうがおわると、テストができます");
}

// Called at every step of a drill; it changes the button only when the answer
// changes.
void QuizButton::setTimedDrillRunning(bool running)
{
    if (running == m_timedDrillRunning)
        return;
    m_timedDrillRunning = running;
    setEnabled(!running);
    setToolTip(running ? whyDisabled() : withShortcut(kName, shortcut()));
    setAccessibleDescription(running ? whyDisabled() : QString());
}

} // namespace tamireso
