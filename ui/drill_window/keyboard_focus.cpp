/*
 * Filters the events of a window and its direct child buttons, then focuses the first usable Tab
 * stop. When the window is shown, the filter marks it as keyboard-used; when a focused button
 * paints, it draws a frame on top. The window owns the filter.
 */
#include "ui/drill_window/keyboard_focus.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace tamireso {

namespace {

constexpr qreal kFrameWidth = 2.0;

class FocusFrames : public QObject {
public:
    explicit FocusFrames(QWidget& window) : QObject(&window)
    {
        window.installEventFilter(this);
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            // Qt forgets the window's keyboard use each time the window is shown.
            if (event->type() == QEvent::Show)
                widget->setAttribute(Qt::WA_KeyboardFocusChange);
            return false;
        }
        if (event->type() != QEvent::Paint || !widget->hasFocus())
            return false;
        // The control paints itself first; the frame goes over it, along its edges.
        static_cast<QObject*>(widget)->event(event);
        QPainter painter(widget);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(widget->palette().color(QPalette::Highlight), kFrameWidth);
        painter.setPen(pen);
        // A pen is centred on its path: at width 2, an inset of 1 keeps the whole stroke inside
        // the widget.
        const qreal inset = kFrameWidth / 2;
        painter.drawRoundedRect(QRectF(widget->rect()).adjusted(inset, inset, -inset, -inset), 3, 3);
        // Passing the event on would paint the control again, over the frame.
        return true;
    }
};

} // namespace

void showKeyboardFocusFromTheStart(QWidget& window)
{
    new FocusFrames(window);
    // The focus chain is a ring: back at the window, no stop was found.
    for (QWidget* next = window.nextInFocusChain(); next != &window; next = next->nextInFocusChain()) {
        // Not isVisible(), which is false for every child until the window is shown.
        if ((next->focusPolicy() & Qt::TabFocus) != 0 && !next->isHidden() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace tamireso
