#include "ui/drill_window/zoom.h"

#include <algorithm>
#include <cmath>

namespace tamireso {

int scaledLength(double length, double factor)
{
    return static_cast<int>(std::lround(length * factor));
}

bool isZoomStep(int percent)
{
    return std::ranges::find(kZoomSteps, percent) != kZoomSteps.end();
}

int zoomStepAbove(int percent)
{
    const auto above = std::ranges::upper_bound(kZoomSteps, percent);
    return above == kZoomSteps.end() ? kZoomSteps.back() : *above;
}

int zoomStepBelow(int percent)
{
    const auto atOrAbove = std::ranges::lower_bound(kZoomSteps, percent);
    return atOrAbove == kZoomSteps.begin() ? kZoomSteps.front() : *std::prev(atOrAbove);
}

int largestZoomStepWithin(int wanted, QSize clientAtDesign, QSize frame, QSize room)
{
    int chosen = kZoomSteps.front();
    for (int percent : kZoomSteps) {
        if (percent > wanted)
            break;
        const double factor = percent / 100.0;
        const QSize window(scaledLength(clientAtDesign.width(), factor) + frame.width(),
                           scaledLength(clientAtDesign.height(), factor) + frame.height());
        if (window.width() <= room.width() && window.height() <= room.height())
            chosen = percent;
    }
    return chosen;
}

FormLayout scaledLayout(const FormLayout& layout, double factor)
{
    FormLayout result = layout;
    result.clientWidth = scaledLength(layout.clientWidth, factor);
    result.clientHeight = scaledLength(layout.clientHeight, factor);
    for (ControlRow& row : result.controls) {
        row.x = scaledLength(row.x, factor);
        row.y = scaledLength(row.y, factor);
        row.width = scaledLength(row.width, factor);
        row.height = scaledLength(row.height, factor);
        row.fontPx = scaledLength(row.fontPx, factor);
    }
    return result;
}

double fullScreenScale(QSize screen)
{
    return std::min(static_cast<double>(screen.width()) / kDisplayArea.width(),
                    static_cast<double>(screen.height()) / kDisplayArea.height());
}

FormLayout fullScreenDisplay(const FormLayout& layout, QSize screen)
{
    const double factor = fullScreenScale(screen);
    const double left = (screen.width() - kDisplayArea.width() * factor) / 2;
    const double top = (screen.height() - kDisplayArea.height() * factor) / 2;
    FormLayout display{screen.width(), screen.height(), {}};
    for (const ControlRow& row : layout.controls) {
        if (row.kind != ControlKind::Label)
            continue;
        ControlRow shown = row;
        shown.x = static_cast<int>(std::lround(left + (row.x - kDisplayArea.x()) * factor));
        shown.y = static_cast<int>(std::lround(top + (row.y - kDisplayArea.y()) * factor));
        shown.width = scaledLength(row.width, factor);
        shown.height = scaledLength(row.height, factor);
        shown.fontPx = scaledLength(row.fontPx, factor);
        display.controls.push_back(shown);
    }
    return display;
}

} // namespace tamireso
