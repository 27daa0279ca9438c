#include "ui/drill_window/caption_fit.h"

#include "ui/drill_window/scaled_radio_button.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tamireso {

namespace {

// A widened control stops this far short of its neighbour (or the window's edge),
// so that the two never touch.
constexpr int kGap = 4;

// Where the style measures a kind of captioned control and where it puts the text.
struct CaptionKind {
    QStyle::ContentsType size;
    QStyle::SubElement textRoom;
};

std::optional<CaptionKind> captionKindOf(const QAbstractButton& control)
{
    if (qobject_cast<const QCheckBox*>(&control))
        return CaptionKind{QStyle::CT_CheckBox, QStyle::SE_CheckBoxContents};
    if (qobject_cast<const QRadioButton*>(&control))
        return CaptionKind{QStyle::CT_RadioButton, QStyle::SE_RadioButtonContents};
    if (qobject_cast<const QPushButton*>(&control))
        return CaptionKind{QStyle::CT_PushButton, QStyle::SE_PushButtonContents};
    return std::nullopt;
}

// The squeezed radio buttons draw everything, caption included, at this scale.
double drawnScaleX(const QAbstractButton& control)
{
    const auto* radio = qobject_cast<const ScaledRadioButton*>(&control);
    return radio ? radio->scaleX() : 1.0;
}

// One candidate: the control drawn with a font at a width on screen.
class Candidate {
public:
    Candidate(const QAbstractButton& control, CaptionKind kind, const QFont& font)
        : m_control(control), m_kind(kind), m_font(font), m_scaleX(drawnScaleX(control))
    {}

    // The width on screen the style needs to show the whole caption on one line.
    int neededWidth() const
    {
        const QFontMetrics metrics(m_font);
        QSize text = metrics.size(Qt::TextShowMnemonic, m_control.text());
        text.setHeight(std::max(text.height(), metrics.height()));
        const QStyleOptionButton option = optionAt(0);
        const int own = m_control.style()->sizeFromContents(m_kind.size, &option, text, &m_control).width();
        return static_cast<int>(std::ceil(own * m_scaleX));
    }

    // Whether the caption's ink stays inside the control's height. The squeezed radio
    // buttons centre the ink itself; the style centres the line, whose tall ascent in
    // Japanese fonts lets the ink sink.
    bool inkFitsHeight(int width) const
    {
        const QFontMetricsF metrics(m_font);
        // Rounded outwards to whole pixels, which leaves room for the text's rounding.
        const QRectF ink = metrics.tightBoundingRect(m_control.text());
        if (qobject_cast<const ScaledRadioButton*>(&m_control))
            return ink.height() <= m_control.height();
        const QStyleOptionButton option = optionAt(width);
        const QRect room = m_control.style()->subElementRect(m_kind.textRoom, &option, &m_control);
        const qreal baseline = room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent();
        return baseline + ink.top() >= 0 && baseline + ink.bottom() <= m_control.height();
    }

private:
    QStyleOptionButton optionAt(int width) const
    {
        QStyleOptionButton option;
        option.initFrom(&m_control);
        option.fontMetrics = QFontMetrics(m_font);
        option.text = m_control.text();
        option.rect = QRect(0, 0, static_cast<int>(std::ceil(width / m_scaleX)), m_control.height());
        return option;
    }

    const QAbstractButton& m_control;
    CaptionKind m_kind;
    QFont m_font;
    double m_scaleX;
};

// The widest the control may be: up to the nearest pressable control that starts to
// its right on any of its rows, else up to the window's edge.
int roomToTheRight(const QWidget& control, const QList<QWidget*>& pressable, int windowWidth)
{
    const QRect own = control.geometry();
    int limit = windowWidth - kGap;
    for (const QWidget* other : pressable) {
        const QRect theirs = other->geometry();
        const bool sharesARow = theirs.top() <= own.bottom() && own.top() <= theirs.bottom();
        if (other != &control && sharesARow && theirs.left() > own.left())
            limit = std::min(limit, theirs.left() - kGap);
    }
    return limit - own.left();
}

// The size at which the caption should just fit, predicted from its measures at the
// designed size: the caption's text and ink grow in proportion to the font, the
// indicator and margins do not. Every size tried loads a font of its own, which is
// slow enough to show in the start-up time, so the prediction is meant to be the one
// size tried after the designed one. The measures on screen are whole pixels, so a
// size predicted to overrun by less than half a pixel is taken as fitting; where the
// prediction misses, the search steps down from it.
int predictedFittingSize(const QAbstractButton& control, const QFont& font, int wanted, int neededWidth, int room)
{
    constexpr double kHalfPixel = 0.5;
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(control.text()) * drawnScaleX(control);
    const double fixedWidth = neededWidth - textWidth;
    // A control is never narrower than designed, even where its neighbour is nearer.
    const int widest = std::max(room, control.width());
    double ratio = 1.0;
    if (neededWidth > widest && textWidth > 0)
        ratio = std::min(ratio, (widest + kHalfPixel - fixedWidth) / textWidth);
    const double inkHeight = metrics.tightBoundingRect(control.text()).height();
    if (inkHeight > control.height())
        ratio = std::min(ratio, (control.height() + kHalfPixel) / inkHeight);
    return std::clamp(static_cast<int>(std::floor(wanted * ratio)), 1, wanted - 1);
}

void fitCaption(QAbstractButton& control, CaptionKind kind, int room, const QList<int>& drawnSizes)
{
    QFont font = control.font();
    const int wanted = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int designedWidth = control.width();
    for (int size = wanted; size >= 1; --size) {
        font.setPixelSize(size);
        const Candidate candidate(control, kind, font);
        const int needed = candidate.neededWidth();
        const int width = std::max(designedWidth, std::min(room, needed));
        if (needed <= width && candidate.inkFitsHeight(width)) {
            if (size != wanted)
                control.setFont(font);
            control.resize(width, control.height());
            return;
        }
        if (size == wanted && wanted > 1) {
            const int predicted = predictedFittingSize(control, font, wanted, needed, room);
            // Every size the window draws with is a font loaded at start, a millisecond
            // or more each, and measuring at a size loads it too. A caption that would
            // fit at one pixel more than a size the window draws anyway takes that
            // size without trying the other: the pixel cannot be seen, the load can be.
            const bool drawnBelow = !drawnSizes.contains(predicted) && drawnSizes.contains(predicted - 1);
            size = drawnBelow ? predicted : predicted + 1;
        }
    }
    // No size fits (a control too small for any text): it stays as designed.
}

} // namespace

bool isPressable(const QWidget& control)
{
    return !control.isWindow() && !control.isHidden() && control.focusPolicy() != Qt::NoFocus &&
           !control.testAttribute(Qt::WA_TransparentForMouseEvents);
}

void fitCaptions(QWidget& window)
{
    const QList<QWidget*> children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<int> drawnSizes;
    // Only the sizes set in pixels: asking a font set in points for its pixels loads it.
    for (const QWidget* child : children)
        drawnSizes.append(child->font().pixelSize());
    QList<QWidget*> pressable = children;
    pressable.removeIf([](const QWidget* child) { return !isPressable(*child); });
    for (QWidget* child : pressable) {
        auto* button = qobject_cast<QAbstractButton*>(child);
        const std::optional<CaptionKind> kind = button ? captionKindOf(*button) : std::nullopt;
        if (kind)
            fitCaption(*button, *kind, roomToTheRight(*child, pressable, window.width()), drawnSizes);
    }
}

} // namespace tamireso
