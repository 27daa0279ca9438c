#include "voice/readings.h"

#include "drill/recitation_table.h"
#include "drill/sequencer.h"

#include <algorithm>
#include <set>

namespace tamireso {

namespace {

// The recited texts: recitations, cues and products, each once.
const std::set<std::u16string>& recited()
{
    static const std::set<std::u16string> kRecited = [] {
        RecitationTable table;
        fillRecitationTable(table);
        std::set<std::u16string> texts;
        for (const auto& row : table) {
            for (const QuestionRow& question : row) {
                texts.insert(question.cue);
                texts.insert(question.recitation);
                texts.emplace(productOf(question.recitation));
            }
        }
        return texts;
    }();
    return kRecited;
}

} // namespace

std::vector<std::u16string> fixedSpokenTexts()
{
    std::vector<std::u16string> texts(recited().begin(), recited().end());
    texts.emplace_back(kFinished);
    return texts;
}

std::u16string readingForEngine(std::u16string_view text)
{
    std::u16string reading(text);
    if (!recited().contains(reading))
        return reading;
    // Hiragana and katakana lie in the same order, 0x60 apart.
    std::ranges::transform(reading, reading.begin(),
                           [](char16_t c) { return c >= u'ぁ' && c <= u'ゖ' ? static_cast<char16_t>(c + 0x60) : c; });
    return reading;
}

std::u16string_view productOf(std::u16string_view text)
{
    constexpr std::u16string_view kSpace = u"　";
    const std::size_t space = text.find(kSpace);
    return space == std::u16string_view::npos ? std::u16string_view() : text.substr(space + kSpace.size());
}

} // namespace tamireso
