#pragma once

// The test window's type scale. It follows the window's size, so that a larger window,
// or the whole screen, shows a larger question; and it steps down where the pages at
// their least need more height than the window has.

#include <QSize>

#include <functional>
#include <limits>

class QWidget;

namespace tamireso {

class FittedLabel;

class TypeFit {
public:
    // Below this the window stops shrinking its type: a question must stay readable.
    static constexpr double kSmallestScale = 0.75;

    // `window` holds `pages` and `status` in its layout; all must outlive the fit.
    // `apply` hands a new scale to everything that shows type.
    TypeFit(QWidget& window, QWidget& pages, FittedLabel& status, QSize designSize, std::function<void(double)> apply);

    double scale() const { return m_scale; }
    // The window's size changed: the scale in proportion to it, and nothing yet seen
    // too large.
    void resized();
    // Measured once the layout has taken the last change in.
    void fitToHeight();
    // The same scale handed out again (the reader's type changed), then fitted.
    void again();
    // The pages or the status line changed: a scale once too large may fit now.
    void forgetTooLarge() { m_tooLarge = std::numeric_limits<double>::infinity(); }

private:
    double proportional() const;
    void apply(double scale);
    int leastHeight() const;

    QWidget& m_window;
    QWidget& m_pages;
    FittedLabel& m_status;
    QSize m_designSize;
    std::function<void(double)> m_apply;
    double m_scale = 0;
    // The smallest scale seen too large for the window at its size and texts.
    double m_tooLarge = std::numeric_limits<double>::infinity();
};

} // namespace tamireso
