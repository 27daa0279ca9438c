#include "ui/drill_window/pause_list.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace tamireso {

namespace {

constexpr int kDesignItemHeight = 19; // the style's item height for a 12 px text
constexpr double kDesignItemFontPx = 12;
constexpr int kFocusFrameWidth = 2; // at scale 1; it grows with the list

// Every item is the same height; the current item gets no focus frame.
class PauseItemDelegate : public QStyledItemDelegate {
public:
    PauseItemDelegate(const PauseList* list, QObject* parent) : QStyledItemDelegate(parent), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_list->itemHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem withoutFocus = option;
        withoutFocus.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, withoutFocus, index);
    }

private:
    const PauseList* m_list;
};

} // namespace

PauseList::PauseList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // The list is designed to show its four items whole; a scroll bar would only
    // cover them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new PauseItemDelegate(this, this));
    // What a screen reader says when the list gets the focus: the pause it chooses.
    setAccessibleName(QStringLiteral("まつじかん"));
}

void PauseList::setScale(double scale, int fontPx)
{
    QFont scaled = font();
    scaled.setPixelSize(static_cast<int>(std::lround(fontPx * scale)));
    setFont(scaled);
    // The items keep their designed height for their text, also when zoomed, and the
    // focus frame grows with them.
    m_scale = scale * fontPx / kDesignItemFontPx;
    m_itemHeight = static_cast<int>(std::lround(kDesignItemHeight * m_scale));
    doItemsLayout();
}

int PauseList::selectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

QItemSelectionModel::SelectionFlags PauseList::selectionCommand(const QModelIndex& index, const QEvent*) const
{
    // An item under the pointer or the cursor becomes the one selected item; the
    // empty area below the items changes nothing, and nothing toggles.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect;
}

void PauseList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (!hasFocus())
        return;
    // The style's own focus cue for a list is a faint tint of its frame, too little to
    // find the list by: a frame in the highlight colour inside the item area.
    QPainter painter(viewport());
    const int frameWidth = std::max(1, static_cast<int>(std::lround(kFocusFrameWidth * m_scale)));
    QPen pen(palette().color(QPalette::Highlight), frameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const qreal inset = frameWidth / 2.0;
    painter.drawRect(QRectF(viewport()->rect()).adjusted(inset, inset, -inset, -inset));
}

void PauseList::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void PauseList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

} // namespace tamireso
