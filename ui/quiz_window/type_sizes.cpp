#include "ui/quiz_window/type_sizes.h"

#include "ui/quiz_window/fitted_label.h"

#include <algorithm>
#include <cmath>

namespace tamireso {

int TypeSizes::scaled(int designPixelSize, double scale)
{
    return std::max(1, static_cast<int>(std::lround(designPixelSize * scale)));
}

void TypeSizes::apply(double scale) const
{
    for (const auto& [widget, design] : m_sizes) {
        // A fitted label may draw smaller than asked, where its text needs it.
        if (auto* label = qobject_cast<FittedLabel*>(widget)) {
            label->setDesignPixelSize(scaled(design, scale));
            continue;
        }
        QFont font = widget->font();
        font.setPixelSize(scaled(design, scale));
        widget->setFont(font);
    }
}

} // namespace tamireso
