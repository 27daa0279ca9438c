#include "ui/drill_window/quiz_button.h"

#include <QPainter>

namespace tamireso {

namespace {

const QString kName = QStringLiteral("テスト");

// A pencil, point down to the left.
QIcon pencilIcon(const QColor& ink)
{
    return drawnIcon([&ink](QPainter& painter) {
        painter.translate(32, 32);
        painter.rotate(45);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // Lying along the x axis: the eraser end on the right, the point on the left.
        painter.drawRect(QRectF(-14, -7, 36, 14)); // the shaft
        painter.drawRect(QRectF(24, -7, 6, 14));   // the eraser, apart from the shaft
        painter.drawPolygon(QPolygonF({{-16, -7}, {-16, 7}, {-30, 0}}));
    });
}

} // namespace

QuizButton::QuizButton(QWidget* parent)
    : CornerButton(kName, kQuizButtonGeometry, QKeySequence(Qt::CTRL | Qt::Key_T), parent)
{
    setObjectName(QStringLiteral("QuizButton"));
    setIcon(pencilIcon(palette().color(QPalette::ButtonText)));
    setTimedDrillRunning(false);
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
    setToolTip(running ? whyDisabled() : withShortcut(kName));
    setAccessibleDescription(running ? whyDisabled() : QString());
}

} // namespace tamireso
