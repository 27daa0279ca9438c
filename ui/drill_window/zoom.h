#pragma once

#include "ui/drill_window/form_layout.h"

#include <QRect>
#include <QSize>

#include <array>

namespace tamireso {

// The zoom steps, in percent of the designed size.
inline constexpr std::array kZoomSteps{100, 125, 150, 175, 200, 250, 300, 400};

bool isZoomStep(int percent);
// The step above or below; the last step stays where it is.
int zoomStepAbove(int percent);
int zoomStepBelow(int percent);

// The largest step up to `wanted` at which the window, frame included, still fits
// `room`; 100 where even the designed size does not.
int largestZoomStepWithin(int wanted, QSize clientAtDesign, QSize frame, QSize room);

// A length times factor, rounded to whole pixels.
int scaledLength(double length, double factor);

// Every length of the layout (client size, positions, sizes, font sizes) times
// `factor`, each rounded to whole pixels. Scales the controls draw at stay as they are.
FormLayout scaledLayout(const FormLayout& layout, double factor);

// The drill's display at the top of the window: the question, "＝", the answer and the
// message line lie within this rectangle of the design.
inline constexpr QRect kDisplayArea(0, 0, 468, 121);

// The display alone, scaled as one piece to fill `screen` as far as its shape allows
// and centred in it: the labels' rows, moved and scaled.
FormLayout fullScreenDisplay(const FormLayout& layout, QSize screen);
double fullScreenScale(QSize screen);

} // namespace tamireso
