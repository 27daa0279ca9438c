#include "ui/controls.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tamireso {

namespace {

constexpr int kDesignItemHeight = 19; // the style's item height for a 12 px text
constexpr double kDesignItemFontPx = 12;
constexpr int kFocusFrameWidth = 2; // at scale 1; it grows with the list

} // namespace

DrillLabel::DrillLabel(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DrillLabel::setText(const QString& text, Fit fit)
{
    // QLabel tells assistive technology of every text it is given; a text that is
    // already shown is not news.
    if (text == this->text() && fit == m_fit)
        return;
    m_fit = fit;
    QLabel::setText(text);
    // The fitting is measured when the label is next drawn, not here: a drill step
    // sets several labels and then starts the timer, and measuring a new text at new
    // sizes takes about a millisecond, which would put every later step of a timed
    // drill that much behind the press.
    m_fittedPixelSize.reset();
    update();
}

int DrillLabel::drawnPixelSize() const
{
    return drawnFont().pixelSize();
}

QFont DrillLabel::drawnFont() const
{
    QFont drawn = font();
    if (m_fit == Fit::ShrinkToOneLine)
        drawn.setPixelSize(fittedPixelSize());
    return drawn;
}

int DrillLabel::fittedPixelSize() const
{
    if (!m_fittedPixelSize)
        m_fittedPixelSize = largestFittingPixelSize();
    return *m_fittedPixelSize;
}

// A Japanese font's line is much taller than its ink (Noto Sans CJK's is 1.45 em),
// and the display's labels are lower than that line: the message line is 40 px high
// for a 42 px font. Centred by its line, a text's lowest strokes would fall below the
// label; so a one-line text is fitted and centred by its ink.
QRectF DrillLabel::inkAt(int pixelSize) const
{
    QFont candidate = font();
    candidate.setPixelSize(pixelSize);
    // tightBoundingRect rounds to whole pixels; antialiasing may touch one more on
    // each side.
    return QFontMetricsF(candidate).tightBoundingRect(text());
}

int DrillLabel::largestFittingPixelSize() const
{
    const int designSize = font().pixelSize();
    if (text().isEmpty())
        return designSize;
    QFont candidate = font();
    const auto fits = [&](int pixelSize) {
        candidate.setPixelSize(pixelSize);
        return QFontMetricsF(candidate).horizontalAdvance(text()) <= width() && inkAt(pixelSize).height() <= height();
    };
    if (fits(designSize))
        return designSize;
    // The advance and the ink grow about in proportion to the size: start from that
    // estimate and correct it by single pixels, so that a step of the drill measures
    // only a few sizes.
    const qreal designAdvance = QFontMetricsF(font()).horizontalAdvance(text());
    const double widthRatio = designAdvance > 0 ? width() / designAdvance : 1.0;
    const double heightRatio = height() / inkAt(designSize).height();
    int pixelSize = std::clamp(static_cast<int>(designSize * std::min(widthRatio, heightRatio)), 1, designSize - 1);
    if (fits(pixelSize)) {
        while (pixelSize + 1 < designSize && fits(pixelSize + 1))
            ++pixelSize;
    } else {
        while (pixelSize > 1 && !fits(pixelSize - 1))
            --pixelSize;
        pixelSize = std::max(1, pixelSize - 1);
    }
    return pixelSize;
}

void DrillLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_fittedPixelSize.reset();
}

void DrillLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_fittedPixelSize.reset();
}

QStringList DrillLabel::drawnLines() const
{
    const QString shown = text();
    if (shown.isEmpty())
        return {};
    const QFont drawn = drawnFont();
    if (m_fit == Fit::ShrinkToOneLine)
        return {shown};

    const QFontMetricsF metrics(drawn);
    QTextLayout layout(shown, drawn);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        lines.append(line);
    }
    layout.endLayout();

    // The first line always shows, even where it is taller than the label.
    const int fitting = std::max(1, static_cast<int>(height() / metrics.height()));
    QStringList drawnText;
    for (int i = 0; i < lines.size() && i < fitting; ++i) {
        const bool last = i == fitting - 1 && i < lines.size() - 1;
        if (last) {
            drawnText.append(metrics.elidedText(shown.mid(lines[i].textStart()), Qt::ElideRight, width()));
        } else {
            drawnText.append(shown.mid(lines[i].textStart(), lines[i].textLength()));
        }
    }
    return drawnText;
}

void DrillLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setFont(drawnFont());
    painter.setPen(palette().color(foregroundRole()));
    if (m_fit == Fit::ShrinkToOneLine) {
        // Flush left, the ink centred from top to bottom.
        const QRectF ink = inkAt(fittedPixelSize());
        painter.drawText(QPointF(0, (height() - ink.height()) / 2 - ink.top()), text());
        return;
    }
    const QStringList lines = drawnLines();
    const qreal lineHeight = QFontMetricsF(drawnFont()).height();
    // The block of lines is centred vertically, each line flush left.
    qreal top = (height() - lineHeight * static_cast<qreal>(lines.size())) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRectF(0, top, width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         line);
        top += lineHeight;
    }
}

ScaledRadioButton::ScaledRadioButton(QWidget* parent) : QRadioButton(parent)
{}

void ScaledRadioButton::setScaleX(double scaleX)
{
    m_scaleX = scaleX;
    update();
}

// How far the caption moves down (up where negative) from where the style centres its
// line, so that its ink is centred in the control.
int ScaledRadioButton::captionShift(const QRect& textRoom) const
{
    const QFontMetricsF metrics(font());
    const qreal baseline = textRoom.top() + (textRoom.height() - metrics.height()) / 2 + metrics.ascent();
    const QRectF ink = metrics.tightBoundingRect(text());
    return static_cast<int>(std::lround((height() - ink.height()) / 2 - (baseline + ink.top())));
}

// The style's radio button in its three parts, so that the caption and its focus frame
// can move while the indicator stays.
void ScaledRadioButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.scale(m_scaleX, 1.0);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, static_cast<int>(std::ceil(width() / m_scaleX)), height());

    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    const QRect textRoom = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    const int shift = captionShift(textRoom);
    QStyleOptionButton caption = option;
    caption.rect = textRoom.translated(0, shift);
    painter.drawControl(QStyle::CE_RadioButtonLabel, caption);

    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this).translated(0, shift);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// The whole drawn control, indicator and caption, takes the click.
bool ScaledRadioButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

namespace {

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
