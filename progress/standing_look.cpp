#include "progress/standing_look.h"

namespace tamireso {

StandingLook standingLook(FactStanding standing)
{
    switch (standing) {
    case FactStanding::NotAsked: return {{0xc9, 0xc9, 0xc9}, u"まだ", u"", u"まだ　こたえていない"};
    case FactStanding::Missed: return {{0xd9, 0x6e, 0x1a}, u"まちがえた", u"×", u"さいごに　まちがえた"};
    case FactStanding::Slow: return {{0xe6, 0x9f, 0x00}, u"ゆっくり", u"△", u"せいかい、でも　６びょうより　かかった"};
    case FactStanding::Fluent: return {{0xfc, 0xfa, 0xd9}, u"できる", u"○", u"さいごに　６びょう　いないで　せいかい"};
    case FactStanding::Known:
        return {{0xbf, 0xe7, 0xdc}, u"すらすら", u"☆", u"さいごの　３かいが　３びょう　いないで　せいかい"};
    }
    return {};
}

} // namespace tamireso
