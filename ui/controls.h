#pragma once

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include <optional>

namespace tamireso {

// A label of the drill display. It is not focusable and lets the mouse through; its
// text is its accessible name, and each new text is announced, so a screen reader
// follows the drill.
class DrillLabel : public QLabel {
    Q_OBJECT

public:
    enum class Fit {
        // Wrap onto further lines; what still does not fit is cut with an ellipsis.
        WrapThenElide,
        // One line, at the designed size where it fits, else at the largest size whose
        // ink fits the label: a recitation cut short would be a wrong answer.
        ShrinkToOneLine,
    };

    explicit DrillLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText so that every text comes with its fit.
    void setText(const QString& text, Fit fit = Fit::WrapThenElide);

    // The pixel size the text is drawn at.
    int drawnPixelSize() const;
    // The lines as drawn; an elided line ends in "…".
    QStringList drawnLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont drawnFont() const;
    int fittedPixelSize() const;
    int largestFittingPixelSize() const;
    QRectF inkAt(int pixelSize) const;

    Fit m_fit = Fit::WrapThenElide;
    // Measured when first needed after the text, width or font changed.
    mutable std::optional<int> m_fittedPixelSize;
};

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

// The pause list: exactly one item is always selected. Qt's single selection lets a
// Ctrl+click clear it; here no click, drag or key can. Its items take no focus frame
// of their own; with the focus, the whole list is framed in the highlight colour.
class PauseList : public QListWidget {
    Q_OBJECT

public:
    explicit PauseList(QWidget* parent = nullptr);

    // Text and items grow with the scale, so that a click or a key acts on the item
    // drawn under it.
    void setScale(double scale, int fontPx);
    int itemHeight() const { return m_itemHeight; }
    // 0 to 3, or -1 with nothing selected.
    int selectedIndex() const;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_itemHeight = 19;
    double m_scale = 1.0;
};

} // namespace tamireso
