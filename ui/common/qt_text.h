#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

namespace tamireso {

// The drill core holds its texts as UTF-16, as QString does: the conversion copies
// the code units and decodes nothing.
inline QString toQString(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

} // namespace tamireso
