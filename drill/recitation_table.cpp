/*
 * Builds the 10 by 10 multiplication table as display text and spoken Japanese, and handles the
 * rows that hold it. fillRecitationTable computes the numerals, looks up the cue by both operands
 * and the reading by their product, and joins those two into the recitation. The operands are also
 * stored as numbers, so later users need not parse the texts. A failed lookup of a reading or a
 * column raises DrillCheckFailed.
 */
#include "drill/recitation_table.h"

#include "drill/checked.h"

#include <string_view>

namespace tamireso {

namespace {

// clang-format off
// The recited operands, by multiplicand (rows) and multiplier (columns). A cue ends
// in "が" exactly when the product has one digit.
constexpr std::u16string_view kCues[10][10] = {
    {u"れいれいが", u"れいいちが", u"れいにが", u"れいさんが", u"れいしが", u"れいごが", u"れいろくが", u"れいしちが", u"れいはちが", u"れいくが"},
    {u"いんれいが", u"いんいちが", u"いんにが", u"いんさんが", u"いんしが", u"いんごが", u"いんろくが", u"いんしちが", u"いんはちが", u"いんくが"},
    {u"にれいが", u"にいちが", u"ににんが", u"にさんが", u"にしが", u"にご", u"にろく", u"にしち", u"にはち", u"にく"},
    {u"さんれいが", u"さんいちが", u"さんにが", u"さざんが", u"さんし", u"さんご", u"さぶろく", u"さんしち", u"さんぱ", u"さんく"},
    {u"しれいが", u"しいちが", u"しにが", u"しさん", u"しし", u"しご", u"しろく", u"ししち", u"しは", u"しく"},
    {u"ごれいが", u"ごいちが", u"ごに", u"ごさん", u"ごし", u"ごご", u"ごろく", u"ごしち", u"ごは", u"ごっく"},
    {u"ろくれいが", u"ろくいちが", u"ろくに", u"ろくさん", u"ろくし", u"ろくご", u"ろくろく", u"ろくしち", u"ろくは", u"ろっく"},
    {u"しちれいが", u"しちいちが", u"しちに", u"しちさん", u"しちし", u"しちご", u"しちろく", u"しちしち", u"しちは", u"しちく"},
    {u"はちれいが", u"はちいちが", u"はちに", u"はちさん", u"はちし", u"はちご", u"はちろく", u"はちしち", u"はっぱ", u"はっく"},
    {u"くれいが", u"くいちが", u"くに", u"くさん", u"くし", u"くご", u"くろく", u"くしち", u"くは", u"くく"},
};

struct ProductReading {
    int product;
    std::u16string_view reading;
};

// The spoken product; every row with the same product uses the same reading.
constexpr ProductReading kReadings[] = {
    {0, u"れい"},         {1, u"いち"},           {2, u"に"},             {3, u"さん"},
    {4, u"し"},           {5, u"ご"},             {6, u"ろく"},           {7, u"しち"},
    {8, u"はち"},         {9, u"く"},             {10, u"じゅう"},        {12, u"じゅうに"},
    {14, u"じゅうし"},    {15, u"じゅうご"},      {16, u"じゅうろく"},    {18, u"じゅうはち"},
    {20, u"にじゅう"},    {21, u"にじゅういち"},  {24, u"にじゅうし"},    {25, u"にじゅうご"},
    {27, u"にじゅうしち"}, {28, u"にじゅうはち"}, {30, u"さんじゅう"},    {32, u"さんじゅうに"},
    {35, u"さんじゅうご"}, {36, u"さんじゅうろく"}, {40, u"しじゅう"},    {42, u"しじゅうに"},
    {45, u"しじゅうご"},  {48, u"しじゅうはち"},  {49, u"しじゅうく"},    {54, u"ごじゅうし"},
    {56, u"ごじゅうろく"}, {63, u"ろくじゅうさん"}, {64, u"ろくじゅうし"}, {72, u"しちじゅうに"},
    {81, u"はちじゅういち"},
};
// clang-format on

std::u16string_view readingOf(int product)
{
    for (const auto& entry : kReadings) {
        if (entry.product == product)
            return entry.reading;
    }
    // Reached for a number that is no product of two digits 0 to 9, such as 11 or 13.
    throw DrillCheckFailed("no reading for the product " + std::to_string(product));
}

constexpr char16_t kFullWidthZero = u'０';
constexpr char16_t kTimes = u'×';
constexpr char16_t kIdeographicSpace = u'　';

} // namespace

// Returns a reference, so the shuffle can both read and assign a text by number. The fact has no
// column and must be moved separately.
std::u16string& QuestionRow::column(int number)
{
    switch (number) {
    case 1: return question;
    case 2: return answer;
    case 3: return cue;
    case 4: return recitation;
    }
    throw DrillCheckFailed("column " + std::to_string(number) + " is outside 1 to 4");
}

void QuestionRow::clear()
{
    *this = QuestionRow{};
}

bool QuestionRow::isEmpty() const
{
    // The fact is tested for presence, not value: a row holding 0×0 is not empty.
    return question.empty() && answer.empty() && cue.empty() && recitation.empty() && !fact;
}

std::u16string fullWidthNumber(int value)
{
    std::u16string digits;
    // The body runs before the test, so 0 still gives one digit, "０".
    do {
        // The full-width digits are consecutive code units, so adding the remainder selects the
        // digit. Digits come out lowest first and go in at the front: 56 gives "６", then "５６". A
        // negative value would break this.
        digits.insert(digits.begin(), static_cast<char16_t>(kFullWidthZero + value % 10));
        value /= 10;
    } while (value > 0);
    return digits;
}

std::u16string factText(const Fact& fact)
{
    return fullWidthNumber(fact.multiplicand) + kTimes + fullWidthNumber(fact.multiplier);
}

void fillRecitationTable(RecitationTable& table)
{
    for (int a = 0; a <= 9; ++a) {
        for (int b = 0; b <= 9; ++b) {
            QuestionRow& row = table[a][b];
            row.question = factText({a, b});
            row.answer = fullWidthNumber(a * b);
            row.cue = kCues[a][b];
            row.recitation = row.cue + kIdeographicSpace + std::u16string(readingOf(a * b));
            row.fact = Fact{a, b};
        }
    }
}

} // namespace tamireso
