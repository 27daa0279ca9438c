#include "paper/japanese_font.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace tamireso {

std::optional<QString> japaneseFontFamily()
{
    // Asking for the known Japanese families one by one is cheap; listing every
    // family that writes Japanese means examining every installed font, which takes
    // several milliseconds, so it is the last resort.
    const QStringList preferred{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Yu Gothic UI"),
                                QStringLiteral("Meiryo UI"),        QStringLiteral("Hiragino Sans"),
                                QStringLiteral("IPAexGothic"),      QStringLiteral("IPAGothic")};
    const auto known =
        std::ranges::find_if(preferred, [](const QString& family) { return QFontDatabase::hasFamily(family); });
    if (known != preferred.end())
        return *known;
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (japanese.isEmpty())
        return std::nullopt;
    return japanese.first();
}

} // namespace tamireso
