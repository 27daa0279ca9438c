#pragma once

// A fact's standing as the window draws it, wherever a grid of facts is shown: the
// child's own record, the child's grid opened from the class's view and the class's
// view itself take their colour, word and mark from the one set progress/standing_look.h
// keeps, which the printed page takes too.

#include "progress/standing_look.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace tamireso {

QColor standingColour(FactStanding standing);
// "すらすら", "できる", "ゆっくり", "まちがえた", "まだ".
QString standingWord(FactStanding standing);
// "☆", "○", "△", "×", or empty for a fact never asked.
QString standingMark(FactStanding standing);
// For the key and a screen reader: "すらすら：さいごの　３かいが　３びょう　いないで　せいかい…".
QString standingMeaning(FactStanding standing);

// The standing's mark in the top left corner of `cell`, in a type a little smaller
// than the painter's, so that the fact's own text in the middle stays clear of it.
void paintStandingMark(QPainter& painter, const QRectF& cell, FactStanding standing);

// The key in one row, best first: each standing's swatch with its mark and word, what
// it means in its tooltip and for a screen reader.
QWidget* standingKeyRow(QWidget* parent);

} // namespace tamireso
