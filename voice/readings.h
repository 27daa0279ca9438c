#pragma once

// What the voice says, and in which form the engine is given it.

#include <string>
#include <string_view>
#include <vector>

namespace tamireso {

// Every fixed text the program says, each once: the drill's recitations, their cues and
// their products alone (said where a recitation has no time to be said whole), and the
// fixed lines of the drill and the test window. Other texts (a line with a count in it)
// are said as they come.
std::vector<std::u16string> fixedSpokenTexts();

// The form of text that a Japanese engine reads as written. An engine reads kana as
// prose: in "しちは" it hears the particle は and says "wa", in "しじゅうはち" a は
// too. Written in katakana, which prose does not use for particles, a recitation is
// said as written. Prose (every text that is not a recitation, a cue or a product) is
// given as it is, as its particles are meant.
std::u16string readingForEngine(std::u16string_view text);

// The part of a recitation after its space: the product said alone; empty for a text
// without one.
std::u16string_view productOf(std::u16string_view text);

} // namespace tamireso
