#pragma once

#include <QRadioButton>

namespace tamireso {

// A radio button drawn squeezed horizontally, text included. Its caption is centred
// by its ink rather than by its line: a Japanese font's tall ascent would otherwise
// push the caption down until the strokes at its foot are cut.
class ScaledRadioButton : public QRadioButton {
    Q_OBJECT

public:
    explicit ScaledRadioButton(QWidget* parent = nullptr);

    void setScaleX(double scaleX);
    double scaleX() const { return m_scaleX; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    int captionShift(const QRect& textRoom) const;

    double m_scaleX = 1.0;
};

} // namespace tamireso
