#pragma once

// What the window tests ask of a captioned control: the room its style leaves for
// the caption against the caption's width.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <utility>

// The room the style leaves for a control's caption, in the control's own unscaled
// coordinates, against the width of the caption at its font.
inline std::pair<int, int> captionRoomAndWidth(QAbstractButton* control, double scaleX)
{
    QStyleOptionButton option;
    option.initFrom(control);
    option.text = control->text();
    option.rect = QRect(0, 0, static_cast<int>(control->width() / scaleX), control->height());
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QRadioButton*>(control))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<QCheckBox*>(control))
        contents = QStyle::SE_CheckBoxContents;
    const int room = control->style()->subElementRect(contents, &option, control).width();
    return {room, QFontMetrics(control->font()).horizontalAdvance(control->text())};
}
