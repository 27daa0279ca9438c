#pragma once

#include <QProxyStyle>

namespace tamireso {

// The style's check-box and radio-button indicators, and the gap to their captions,
// at the window's zoom: left alone they keep their 100 % size beside captions four
// times as large. Only zoomed controls use it; at 100 % they keep the style itself.
class ZoomedIndicatorStyle : public QProxyStyle {
    Q_OBJECT

public:
    ZoomedIndicatorStyle(const QString& baseStyle, double zoom);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    double m_zoom;
};

} // namespace tamireso
