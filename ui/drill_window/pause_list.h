#pragma once

#include <QListWidget>

namespace tamireso {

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
