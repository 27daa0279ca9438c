#pragma once

// How each FactStanding looks, the one set for the screen and for paper: its colour,
// its word, a mark of its own and what it means. The mark tells the states apart
// where colour cannot (a page printed in black and white, a child who does not see red
// and green apart), and the colours are Okabe and Ito's, chosen for colour-blind
// readers, lightened where needed so that dark text reads on each and no two have the
// same lightness (tests/progress/tst_standing_look.cpp checks both under simulated
// protanopia and deuteranopia).

#include "progress/progress.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tamireso {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct StandingLook {
    Rgb fill;
    std::u16string_view word;    // "すらすら"
    std::u16string_view mark;    // drawn in the cell's corner; empty for a fact never asked
    std::u16string_view meaning; // for the key: "さいごの　３かいが　３びょう　いないで　せいかい"
};

StandingLook standingLook(FactStanding standing);

// Every standing, the best first, as the keys list them.
inline constexpr std::array<FactStanding, 5> kStandingsForKey = {
    FactStanding::Known, FactStanding::Fluent, FactStanding::Slow, FactStanding::Missed, FactStanding::NotAsked};

} // namespace tamireso
