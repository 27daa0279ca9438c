#pragma once

class QAbstractButton;
class QWidget;

namespace tamireso {

// The controls of the window sit where the designer put them, and several captions
// are wider or taller than the rectangle designed for them. Each captioned control
// (check box, radio button, push button) keeps its position and height; it widens to
// the right as far as its caption needs, but never into the next control a press
// could reach, and where the caption still does not fit, in width or in height, it
// is drawn at the largest size that does (the rule the drill labels follow), or one
// pixel smaller where that is a size the window already draws with.
//
// It works from each control's rectangle and font as they stand, so it holds at any
// size the window is drawn at; run it again after changing them.
void fitCaptions(QWidget& window);

// Whether a direct child of the window takes presses: every control that can take
// the focus, and so the mouse, unlike the drill labels.
bool isPressable(const QWidget& control);

} // namespace tamireso
