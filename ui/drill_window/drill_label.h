#pragma once

#include <QLabel>

#include <optional>

namespace tamireso {

// A label of the drill display. It is not focusable and lets the mouse through; its
// text is its accessible name, and each new text is announced, so a screen reader
// follows the drill. Its text shows on one line, at the designed size where it fits,
// else at the largest size whose ink fits the label: a recitation cut short would be
// a wrong answer.
class DrillLabel : public QLabel {
    Q_OBJECT

public:
    explicit DrillLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText, which would announce a text already shown again.
    void setText(const QString& text);

    // The pixel size the text is drawn at.
    int drawnPixelSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont drawnFont() const;
    int fittedPixelSize() const;
    int largestFittingPixelSize() const;
    QRectF inkAt(int pixelSize) const;

    // Measured when first needed after the text, width or font changed.
    mutable std::optional<int> m_fittedPixelSize;
};

} // namespace tamireso
