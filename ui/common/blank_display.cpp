#include "ui/common/blank_display.h"

#include <QAccessible>
#include <QPainter>

namespace tamireso {

BlankDisplay::BlankDisplay(const QList<QWidget*>& labels, QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("BlankDisplay"));
    setAccessibleName(QString::fromUtf16(kName));
    setFocusPolicy(Qt::NoFocus);
    // Clicks go where they went without the blank: to the window behind the display.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* label : labels)
        m_labels.append(label);
    hide();
}

void BlankDisplay::cover(bool wholeWindow)
{
    m_wholeWindow = wholeWindow;
    if (!m_blank)
        return; // placed when it shows
    if (wholeWindow) {
        setGeometry(parentWidget()->rect());
        clearMask();
        return;
    }
    QRect area;
    for (const QPointer<QWidget>& label : m_labels) {
        if (label)
            area |= label->geometry();
    }
    QRegion shown(area);
    for (QWidget* sibling : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != this && sibling->isVisible() && !m_labels.contains(sibling))
            shown -= sibling->geometry();
    }
    setGeometry(area);
    setMask(shown.translated(-area.topLeft()));
}

void BlankDisplay::setBlank(bool on)
{
    if (on == m_blank)
        return;
    m_blank = on;
    for (const QPointer<QWidget>& label : m_labels) {
        if (label)
            label->setVisible(!on);
    }
    if (on) {
        cover(m_wholeWindow);
        show();
        raise();
        // As a label tells of a new text: the name is what a screen reader says.
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    } else {
        hide();
    }
}

void BlankDisplay::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

} // namespace tamireso
