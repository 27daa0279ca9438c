#pragma once

// How a fact's standing looks wherever a grid of facts is shown: the child's own
// record and the teacher's view of the class use the same colours and words.

#include "practice/learner_state.h"
#include "record/progress.h"

#include <QColor>
#include <QString>

namespace tamireso {

// Soft colours: a picture for a parent or teacher to read, not an alarm for the child.
QColor standingColour(FactStanding standing);
// "おぼえた", "もうすこし", "まちがえた", "まだ".
QString standingWord(FactStanding standing);

} // namespace tamireso

namespace tamireso {

// A fact in the learner's own grid, by the same rules as きょうのれんしゅう: green
// すらすら, yellow できる, and a right answer that is still slow apart from both.
enum class FluencyLook {
    NotMet,    // grey: never answered (a walk-away of over 30 s is no answer)
    Missed,    // red: the last answer was wrong
    Slow,      // orange: the last answer right, but slower than kFluentMs
    Fluent,    // yellow: できる
    Automatic, // green: すらすら
};
FluencyLook fluencyLook(const FactState& fact);
QColor fluencyColour(FluencyLook look);
// "すらすら", "できる", "ゆっくり", "まちがえた", "まだ".
QString fluencyWord(FluencyLook look);
// What the colour means, for the grid's key: "すらすら：さいごの　３かいが　３びょう　いないで　せいかい".
QString fluencyMeaning(FluencyLook look);

} // namespace tamireso
