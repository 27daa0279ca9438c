#pragma once

// The test window on the whole screen, for a projector: F11 (or the system's key for
// it) in and out, the drill's projector keys (Page Down and → for "つぎへ", B and "."
// to blank the window), the black display, and the pointer that hides while the mouse
// is still. Out of full screen the projector keys stay the focused control's.

#include <QList>
#include <QObject>
#include <QRect>

class QAction;
class QWidget;

namespace tamireso {

class BlankDisplay;
class PointerHider;

// A key of the window's own, whichever control has the focus.
QAction* addKey(QWidget& window, const QList<QKeySequence>& keys);

class FullScreen : public QObject {
    Q_OBJECT

public:
    // `covered` are what the black hides; all are the window's.
    FullScreen(QWidget& window, const QList<QWidget*>& covered);

    bool isOn() const { return m_on; }
    // The keys and the pointer's hiding on or off; the window's pages follow, then take().
    void setKeysOn(bool on);
    // The window takes the whole screen, or gives it back.
    void take(bool on);

    bool isBlank() const;
    void setBlank(bool on);
    // The black covers the whole window, as it is now.
    void cover();
    const PointerHider& pointerHider() const { return *m_pointerHider; }
    QAction* switchKey() const { return m_switchKey; }
    QAction* nextKey() const { return m_nextKey; }
    QAction* blankKey() const { return m_blankKey; }

private:
    QWidget& m_window;
    BlankDisplay* m_blank;
    PointerHider* m_pointerHider;
    QAction* m_switchKey; // F11
    QAction* m_nextKey;   // Page Down and →
    QAction* m_blankKey;  // B and "."
    bool m_on = false;
    QRect m_geometryBefore;
};

} // namespace tamireso
