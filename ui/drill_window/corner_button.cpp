#include "ui/drill_window/corner_button.h"

#include "ui/drill_window/zoom.h"

#include <QPainter>
#include <QPixmap>

namespace tamireso {

CornerButton::CornerButton(const QString& name, const QRect& designGeometry, const QKeySequence& key, QWidget* parent)
    : QToolButton(parent), m_designGeometry(designGeometry)
{
    setAccessibleName(name);
    setText(name);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setShortcut(key);
    setZoom(1.0);
}

void CornerButton::setZoom(double factor)
{
    const QRect design = m_designGeometry;
    setGeometry(scaledLength(design.x(), factor), scaledLength(design.y(), factor),
                scaledLength(design.width(), factor), scaledLength(design.height(), factor));
    // The picture fills the button but for a margin, as a tool button's icon does.
    setIconSize(size() * 32 / 44);
}

QString CornerButton::withShortcut(const QString& text) const
{
    return QStringLiteral("%1（%2）").arg(text, shortcut().toString(QKeySequence::NativeText));
}

QIcon drawnIcon(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace tamireso
