#pragma once

#include <QRect>
#include <QToolButton>

namespace tamireso {

// "テスト": opens the quiz. It sits left of "こえでよむ", in the free corner right of
// the answer and above the message line, in both layouts, off the designed controls.
inline constexpr QRect kQuizButtonGeometry{356, 12, 44, 44};

// The button has the voice toggle's look, with a pencil drawn in the button's text
// colour. While a timed drill runs it is disabled and its tooltip says why: the quiz
// asks the same questions, and the drill's timer would go on behind it.
class QuizButton : public QToolButton {
    Q_OBJECT

public:
    explicit QuizButton(QWidget* parent);

    void setTimedDrillRunning(bool running);
    // Places and sizes the button for the window's zoom factor (1: as designed).
    void setZoom(double factor);

    static QString whyDisabled();

private:
    bool m_timedDrillRunning = true; // until the constructor says otherwise
};

} // namespace tamireso
