#pragma once

class QWidget;

namespace tamireso {

// A held key's repeats do nothing on this control: a held Enter answers once and must
// not also press what the answer brings up.
void ignoreHeldKeys(QWidget& control);

} // namespace tamireso
