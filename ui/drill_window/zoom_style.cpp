/*
 * Multiplies six check-box and radio-button measures of the base style by the zoom and hands every
 * other metric through unchanged.
 */
#include "ui/drill_window/zoom_style.h"

#include <cmath>

namespace tamireso {

ZoomedIndicatorStyle::ZoomedIndicatorStyle(const QString& baseStyle, double zoom) : QProxyStyle(baseStyle), m_zoom(zoom)
{}

int ZoomedIndicatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    // Rounded to the nearest pixel: a base of 13 at zoom 1.25 gives 16.25, so 16.
    case PM_RadioButtonLabelSpacing: return static_cast<int>(std::lround(base * m_zoom));
    default: return base;
    }
}

} // namespace tamireso
