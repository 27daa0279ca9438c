#pragma once

#include "ui/drill_window/corner_button.h"

#include <QRect>

namespace tamireso {

// "テスト": opens the quiz. It sits left of "こえでよむ" in the window's free corner.
inline constexpr QRect kQuizButtonGeometry{356, 12, 44, 44};

// A pencil drawn in the button's text colour. While a timed drill runs it is disabled and its tooltip says why: the
// quiz asks the same questions, and the drill's timer would go on behind it.
class QuizButton : public CornerButton {
    Q_OBJECT

public:
    explicit QuizButton(QWidget* parent);

    void setTimedDrillRunning(bool running);

    static QString whyDisabled();

private:
    bool m_timedDrillRunning = true; // until the constructor says otherwise
};

} // namespace tamireso
