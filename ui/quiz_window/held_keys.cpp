#include "ui/quiz_window/held_keys.h"

#include <QKeyEvent>
#include <QWidget>

namespace tamireso {

namespace {

class HeldKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->isAutoRepeat())
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ignoreHeldKeys(QWidget& control)
{
    control.installEventFilter(new HeldKeyFilter(&control));
}

} // namespace tamireso
