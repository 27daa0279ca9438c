#pragma once

// The parts the test window's pages are made of.

#include "ui/quiz_window/fitted_label.h"

#include <QPushButton>

namespace tamireso {

inline FittedLabel* centredLabel()
{
    auto* label = new FittedLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

inline QPushButton* pageButton(const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setAccessibleName(caption);
    // Enter presses the focused button, as Space does: the keyboard's way through
    // every page is Enter, Enter, Enter.
    button->setAutoDefault(true);
    return button;
}

} // namespace tamireso
