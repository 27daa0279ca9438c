#pragma once

// How a fact's standing looks wherever a grid of facts is shown: the child's own
// record and the teacher's view of the class use the same colours and words.

#include "record/progress.h"

#include <QColor>
#include <QString>

namespace tamireso {

// Soft colours: a picture for a parent or teacher to read, not an alarm for the child.
QColor standingColour(FactStanding standing);
// "おぼえた", "もうすこし", "まちがえた", "まだ".
QString standingWord(FactStanding standing);

} // namespace tamireso
