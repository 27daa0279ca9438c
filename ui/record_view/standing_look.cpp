/*
 * Turns a fact's state into the colours and words a grid shows, on two scales. A standing maps
 * straight to its colour and word; a learner's FactState first goes through fluencyLook, whose
 * result then picks the colour, word and meaning. The functions keep no state, so they can be
 * called in any order.
 */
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
    // Reached only by a value outside the enum; without a default case, a compiler can warn when a
    // new standing is left out.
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

namespace tamireso {

FluencyLook fluencyLook(const FactState& fact)
{
    // The order decides: a wrong last answer gives Missed even if fluency() would say Automatic.
    if (!fact.met())
        return FluencyLook::NotMet;
    if (fact.lastWrong())
        return FluencyLook::Missed;
    switch (fact.fluency()) {
    case Fluency::Automatic: return FluencyLook::Automatic;
    case Fluency::Fluent: return FluencyLook::Fluent;
    case Fluency::NotYet: break;
    }
    // Met, last answer not wrong, but NotYet: only this mix counts as Slow.
    return FluencyLook::Slow;
}

// Four looks borrow a standing's colour, so changing one there changes it here too; Fluent takes
// the yellow of Shaky, not the green of Known.
QColor fluencyColour(FluencyLook look)
{
    switch (look) {
    case FluencyLook::NotMet: return standingColour(FactStanding::NotAsked);
    case FluencyLook::Missed: return standingColour(FactStanding::Missed);
    case FluencyLook::Slow: return {0xf7, 0xc3, 0x8e};
    case FluencyLook::Fluent: return standingColour(FactStanding::Shaky);
    case FluencyLook::Automatic: return standingColour(FactStanding::Known);
    }
    return Qt::white;
}

QString fluencyWord(FluencyLook look)
{
    switch (look) {
    case FluencyLook::NotMet: return QStringLiteral("まだ");
    case FluencyLook::Missed: return QStringLiteral("まちがえた");
    case FluencyLook::Slow: return QStringLiteral("ゆっくり");
    case FluencyLook::Fluent: return QStringLiteral("できる");
    case FluencyLook::Automatic: return QStringLiteral("すらすら");
    }
    return {};
}

// Each text repeats its fluencyWord before the colon, and its seconds and counts are fixed text: a
// changed limit or word must be edited here too.
QString fluencyMeaning(FluencyLook look)
{
    switch (look) {
    case FluencyLook::NotMet: return QStringLiteral("まだ：まだ　こたえていない");
    case FluencyLook::Missed: return QStringLiteral("まちがえた：さいごに　まちがえた");
    case FluencyLook::Slow: return QStringLiteral("ゆっくり：せいかい、でも　６びょうより　かかった");
    case FluencyLook::Fluent: return QStringLiteral("できる：さいごに　６びょう　いないで　せいかい");
    case FluencyLook::Automatic: return QStringLiteral("すらすら：さいごの　３かいが　３びょう　いないで　せいかい");
    }
    return {};
}

} // namespace tamireso
