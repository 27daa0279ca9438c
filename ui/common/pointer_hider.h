#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QWidget;

namespace tamireso {

// In full screen the pointer would sit over the drill in front of the class: while
// active, it hides after a while without moving over the window, and shows again as
// soon as the mouse moves.
class PointerHider : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDelay{2000};

    explicit PointerHider(QWidget& window);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    // How long the pointer stays without movement; kDelay unless a test shortens it.
    void setDelay(std::chrono::milliseconds delay) { m_hide.setInterval(delay); }
    std::chrono::milliseconds delay() const { return m_hide.intervalAsDuration(); }
    bool pointerHidden() const { return m_hidden; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPointer();
    void hidePointer();

    QWidget& m_window;
    QTimer m_hide;
    bool m_active = false;
    bool m_hidden = false;
};

} // namespace tamireso
