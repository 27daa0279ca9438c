#include "ui/record_view/standing_look.h"

namespace tamireso {

QColor standingColour(FactStanding standing)
{
    switch (standing) {
    case FactStanding::NotAsked: return {0xdd, 0xdd, 0xdd};
    case FactStanding::Missed: return {0xf2, 0xa7, 0xa0};
    case FactStanding::Shaky: return {0xf5, 0xdc, 0x85};
    case FactStanding::Known: return {0xa4, 0xd8, 0x9c};
    }
    return Qt::white;
}

QString standingWord(FactStanding standing)
{
    switch (standing) {
    case FactStanding::NotAsked: return QStringLiteral("まだ");
    case FactStanding::Missed: return QStringLiteral("まちがえた");
    case FactStanding::Shaky: return QStringLiteral("もうすこし");
    case FactStanding::Known: return QStringLiteral("おぼえた");
    }
    return {};
}

} // namespace tamireso
