#pragma once

class QString;
class QWidget;

namespace tamireso {

// Asks a はい / いいえ question over `over` and says whether はい was chosen. いいえ has
// the focus and answers Enter and Esc alike, so a child who pressed a key by mistake,
// or a parent who hurries past, changes nothing.
bool askWithNoChosen(QWidget* over, const QString& title, const QString& question);

} // namespace tamireso
