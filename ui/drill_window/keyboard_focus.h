#pragma once

class QWidget;

namespace tamireso {

// Where the next key goes must be plain to see, from the first moment:
// - the window starts with its first Tab stop focused, and styles draw their focus
//   cue before any key is pressed (they wait for a Tab otherwise);
// - the focused button, check box or radio button is framed in the highlight colour,
//   since some styles' own cue is a faint dotted line around the caption.
// The buttons are the window's direct children when this is called.
void showKeyboardFocusFromTheStart(QWidget& window);

} // namespace tamireso
