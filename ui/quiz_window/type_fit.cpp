#include "ui/quiz_window/type_fit.h"

#include "ui/quiz_window/fitted_label.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tamireso {

TypeFit::TypeFit(QWidget& window, QWidget& pages, FittedLabel& status, QSize designSize,
                 std::function<void(double)> apply)
    : m_window(window), m_pages(pages), m_status(status), m_designSize(designSize), m_apply(std::move(apply))
{}

double TypeFit::proportional() const
{
    return std::max(kSmallestScale, std::min(double(m_window.width()) / m_designSize.width(),
                                             double(m_window.height()) / m_designSize.height()));
}

void TypeFit::resized()
{
    forgetTooLarge();
    const double scale = proportional();
    if (std::abs(scale - m_scale) >= 0.01)
        apply(scale);
}

void TypeFit::again()
{
    apply(m_scale);
    fitToHeight();
}

void TypeFit::apply(double scale)
{
    m_scale = scale;
    m_apply(scale);
}

// Margins and spacing do not grow with the type, and a status line of two lines takes
// a line from the pages: where the pages at their least need more height than the
// window has, the type steps down until they fit, and up again as room comes back.
// The need grows about in proportion to the type, less the margins, so each step
// lands nearer the size that just fits.
//
// The need does not always grow smoothly: a long status line breaks into one line more
// at a slightly larger type, and the window's height can fall between the two. A scale
// seen not to fit is therefore never tried again at this size and with these texts;
// growing goes half way towards it instead, so the steps get shorter and end.
void TypeFit::fitToHeight()
{
    const double proportional = this->proportional();
    const int height = m_window.height();
    const int needed = leastHeight();
    if (needed > height)
        m_tooLarge = std::min(m_tooLarge, m_scale);
    double wanted = proportional;
    if (needed > height || m_scale < proportional)
        wanted = std::clamp(m_scale * height / needed, kSmallestScale, proportional);
    if (wanted >= m_tooLarge)
        wanted = (m_scale + m_tooLarge) / 2;
    if (std::abs(wanted - m_scale) >= 0.01)
        apply(wanted);
    // At the smallest type nothing shrinks further: the window keeps the room needed.
    const int smallest = static_cast<int>(m_designSize.height() * kSmallestScale);
    m_window.setMinimumHeight(m_scale > kSmallestScale ? smallest : std::max(smallest, needed));
}

// The pages at their least, and the status line with as many lines as its text takes
// at the window's width.
int TypeFit::leastHeight() const
{
    const QLayout* layout = m_window.layout();
    const QMargins margins = layout->contentsMargins();
    return margins.top() + m_pages.minimumSizeHint().height() + layout->spacing() +
           m_status.heightForWidth(m_window.width() - margins.left() - margins.right()) + margins.bottom();
}

} // namespace tamireso
