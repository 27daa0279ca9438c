#pragma once

#include <optional>
#include <string_view>

namespace tamireso {

// How long the system's voice takes to say one of the drill's texts at the normal
// rate, in milliseconds; nullopt for a text the drill never says.
std::optional<double> systemVoiceLengthMs(std::u16string_view text);

} // namespace tamireso
