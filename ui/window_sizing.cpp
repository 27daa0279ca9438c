/*
 * Scales the window and its controls to a zoom step, and swaps them for a display that fills the
 * screen. Both layouts are computed afresh from the unscaled design, so rounding does not build up
 * from one change to the next. The two modes share the zoom percentage and the full-screen flag: a
 * zoom set in full screen is only remembered, and leaving full screen runs the zoom again to put
 * the controls back.
 */
#include "ui/window_sizing.h"

#include "ui/caption_fit.h"
#include "ui/tform1_ui.h"
#include "ui/voice_toggle.h"
#include "ui/window_shortcuts.h"
#include "ui/zoom.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace tamireso {

WindowSizing::WindowSizing(QWidget& window, const Ui::TForm1& ui, const FormLayout& design,
                           const WindowShortcuts& shortcuts)
    : m_window(window), m_ui(ui), m_design(design), m_shortcuts(shortcuts)
{}

WindowSizing::~WindowSizing() = default;

// Before the window is first shown the window manager has not framed it yet; the
// style's title bar stands in for the frame.
QSize WindowSizing::frameAroundClient() const
{
    if (m_window.isVisible())
        return m_window.frameGeometry().size() - m_window.geometry().size();
    return {0, m_window.style()->pixelMetric(QStyle::PM_TitleBarHeight)};
}

void WindowSizing::setZoom(int percent)
{
    const QScreen* where = m_window.screen();
    // With no screen to ask, the room is practically unlimited and the requested percentage alone
    // decides the step.
    const QSize room = where ? where->availableGeometry().size() : QSize(INT_MAX, INT_MAX);
    m_zoomPercent =
        largestZoomStepWithin(percent, QSize(m_design.clientWidth, m_design.clientHeight), frameAroundClient(), room);
    if (m_fullScreenDisplay)
        return; // applies when the window comes back
    const double factor = m_zoomPercent / 100.0;
    // QWidget::setStyle() takes no ownership, so the controls still point at the old style until
    // the loop below replaces it. Holding it here keeps it alive until the function returns.
    std::unique_ptr<ZoomedIndicatorStyle> previousStyle = std::move(m_zoomedStyle);
    if (m_zoomPercent != kZoomSteps.front())
        m_zoomedStyle = std::make_unique<ZoomedIndicatorStyle>(m_window.style()->name(), factor);
    const FormLayout zoomed = scaledLayout(m_design, factor);
    for (const ControlRow& row : zoomed.controls) {
        QWidget* zoomedControl = m_ui.control(row);
        if (row.kind == ControlKind::CheckBox || row.kind == ControlKind::RadioButton)
            zoomedControl->setStyle(m_zoomedStyle.get()); // nullptr: the window's own style again
        Ui::TForm1::place(zoomedControl, row);
    }
    VoiceToggle* toggle = m_ui.voiceToggle();
    const QRect designed = kVoiceToggleGeometry;
    toggle->setGeometry(scaledLength(designed.x(), factor), scaledLength(designed.y(), factor),
                        scaledLength(designed.width(), factor), scaledLength(designed.height(), factor));
    // Keeps the icon at its designed share of the button, 32 of 44: a side of 66 gives an icon of
    // 48.
    toggle->setIconSize(toggle->size() * 32 / 44);
    // The window first, so that a caption may widen up to its new edge.
    if (!(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_window.resize(zoomed.clientWidth, zoomed.clientHeight);
    fitCaptions(m_window);
    // A window that grew past the screen's edge comes back onto it.
    if (m_window.isVisible() && where) {
        const QRect available = where->availableGeometry();
        QRect frame = m_window.frameGeometry();
        // Right and bottom come first, left and top last, so a frame larger than the screen keeps
        // its top left corner in view. With the screen ending at 1919, a frame from 1500 to 2099
        // moves to 1320.
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
        if (frame.topLeft() != m_window.frameGeometry().topLeft())
            m_window.move(frame.topLeft());
    }
}

void WindowSizing::setFullScreenDisplay(bool on)
{
    if (on == m_fullScreenDisplay)
        return;
    // Set before the window changes below, so that a windowResized() during them already follows
    // the new mode, and so that setZoom() on the way out does not return early.
    m_fullScreenDisplay = on;
    m_shortcuts.leaveFullScreen->setEnabled(on);
    m_shortcuts.fullScreenStep->setEnabled(on);
    for (QAction* zoom : {m_shortcuts.zoomIn, m_shortcuts.zoomOut, m_shortcuts.zoomReset})
        zoom->setEnabled(!on);
    const QList<QWidget*> choices = m_ui.pressable(m_design);
    if (on) {
        m_stateBeforeFullScreen = m_window.windowState();
        // Read before the choices are hidden, because hiding the focused control moves the focus
        // elsewhere.
        m_focusBeforeFullScreen = m_window.focusWidget();
        for (QWidget* choice : choices)
            choice->hide();
        m_geometryBeforeFullScreen = m_window.geometry();
        // Without a window manager nobody else gives the window the screen. (After the
        // state, a new geometry would end the full screen.)
        if (const QScreen* where = m_window.screen())
            m_window.setGeometry(where->geometry());
        m_window.setWindowState(m_stateBeforeFullScreen | Qt::WindowFullScreen);
        layOutFullScreenDisplay();
    } else {
        m_window.setWindowState(m_stateBeforeFullScreen);
        // A maximized window gets its size from its state; setting a geometry would end that.
        if (!(m_stateBeforeFullScreen & Qt::WindowMaximized))
            m_window.setGeometry(m_geometryBeforeFullScreen);
        for (QWidget* choice : choices)
            choice->show();
        // The full-screen layout moved the controls, so they are all placed again. The screen is
        // measured anew too, and the step may come out smaller than before.
        setZoom(m_zoomPercent);
        if (m_focusBeforeFullScreen)
            m_focusBeforeFullScreen->setFocus();
    }
}

void WindowSizing::layOutFullScreenDisplay()
{
    const FormLayout display = fullScreenDisplay(m_design, m_window.size());
    for (const ControlRow& row : display.controls)
        Ui::TForm1::place(m_ui.control(row), row);
}

void WindowSizing::windowResized()
{
    // Outside full screen the layout depends on the zoom alone, so a resize moves nothing.
    if (m_fullScreenDisplay)
        layOutFullScreenDisplay();
}

} // namespace tamireso
