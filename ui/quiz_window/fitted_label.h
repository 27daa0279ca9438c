#pragma once

#include <QLabel>

namespace tamireso {

// A label of the test window whose text is always drawn whole. The window's type
// grows and shrinks with it, and some texts are wider than their page at the size
// the design gives them ("８１もんちゅう　７３もん　せいかい" is 17 characters of 32 px
// on a page about 500 px wide): where the text does not fit, its font steps down to
// the largest size at which every line does. A word-wrapped label wraps first and
// shrinks only for a run that cannot break.
//
// Its font() is the font it draws with; the size the window asks for is kept apart.
class FittedLabel : public QLabel {
    Q_OBJECT

public:
    explicit FittedLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText: a new text is fitted anew.
    void setText(const QString& text);
    // The size the type would have if the text fitted; the window's type scale sets it.
    void setDesignPixelSize(int pixelSize);
    int designPixelSize() const { return m_designPixelSize; }

    // It asks for the room of its text at the design size, and takes less, the text
    // shrinking, where the page has less: it is never wider than what it is given.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    // The widest line of the text at this size, laid out as the label lays it out.
    qreal widestLineAt(int pixelSize) const;

    int m_designPixelSize = 0;
};

} // namespace tamireso
