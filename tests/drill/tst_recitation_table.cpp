/*
 * Checks the table that holds the question, answer, cue and recitation texts for the facts 0×0 to
 * 9×9. One call fills the shared table before the first test, and the tests after it only read it.
 * A few rows are compared with texts written out by hand; then all hundred are compared with texts
 * rebuilt from the two factors by the helpers below. The remaining tests look at the characters
 * used, the greatest lengths and the column numbers that are refused.
 */
#include "drill/recitation_table.h"
#include "ui/common/qt_text.h"

#include <QTest>

using namespace tamireso;

namespace {

// The spoken product, put together the way it is said: the tens ("にじゅう"), then
// the ones ("し"); zero is "れい".
QString spokenProduct(int product)
{
    // Indexed by digit. Entry 0 is empty so that a round ten ends after its tens: 20 gives "に" +
    // "じゅう" and nothing more.
    static const QString ones[] = {QString(), "いち", "に", "さん", "し", "ご", "ろく", "しち", "はち", "く"};
    if (product == 0)
        return QStringLiteral("れい");
    // Good for 0 to 99, since 100 would give tens = 10 and read past the ten entries; the largest
    // product here is 81.
    const int tens = product / 10;
    QString spoken;
    // Ten to nineteen name no digit before "じゅう": 12 is "じゅうに", while 21 is "にじゅういち".
    if (tens == 1)
        spoken = QStringLiteral("じゅう");
    else if (tens > 1)
        spoken = ones[tens] + QStringLiteral("じゅう");
    return spoken + ones[product % 10];
}

QString fullWidth(int value)
{
    QString digits = QString::number(value);
    // Moves each digit by its distance from '0', as both digit ranges run in order: 36 becomes
    // "３６". A minus sign would turn into some other character, so the value must not be negative.
    for (QChar& digit : digits)
        digit = QChar(digit.unicode() - u'0' + u'０');
    return digits;
}

} // namespace

class TestRecitationTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fillRecitationTable(m_table); }

    // The expected texts are literals and use neither helper, so a mistake in a helper cannot hide
    // here. They include cues that differ from the plain digit readings, such as "さざんが" and "はっぱ".
    void namedRows_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("cue");
        QTest::addColumn<QString>("recitation");
        QTest::newRow("0×0") << 0 << 0 << "０×０"
                             << "０"
                             << "れいれいが"
                             << "れいれいが　れい";
        QTest::newRow("2×2") << 2 << 2 << "２×２"
                             << "４"
                             << "ににんが"
                             << "ににんが　し";
        QTest::newRow("3×3") << 3 << 3 << "３×３"
                             << "９"
                             << "さざんが"
                             << "さざんが　く";
        QTest::newRow("6×6, the longest recitation") << 6 << 6 << "６×６"
                                                     << "３６"
                                                     << "ろくろく"
                                                     << "ろくろく　さんじゅうろく";
        QTest::newRow("7×8") << 7 << 8 << "７×８"
                             << "５６"
                             << "しちは"
                             << "しちは　ごじゅうろく";
        QTest::newRow("8×8") << 8 << 8 << "８×８"
                             << "６４"
                             << "はっぱ"
                             << "はっぱ　ろくじゅうし";
        QTest::newRow("9×9") << 9 << 9 << "９×９"
                             << "８１"
                             << "くく"
                             << "くく　はちじゅういち";
        QTest::newRow("9×0") << 9 << 0 << "９×０"
                             << "０"
                             << "くれいが"
                             << "くれいが　れい";
    }

    void namedRows()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        const QuestionRow& row = m_table[a][b];
        QTEST(toQString(row.question), "question");
        QTEST(toQString(row.answer), "answer");
        QTEST(toQString(row.cue), "cue");
        QTEST(toQString(row.recitation), "recitation");
    }

    void everyRowIsWellFormed()
    {
        for (int a = 0; a <= 9; ++a) {
            for (int b = 0; b <= 9; ++b) {
                const QuestionRow& row = m_table[a][b];
                const QString where = QStringLiteral("row %1×%2").arg(a).arg(b);
                QVERIFY2(toQString(row.question) == fullWidth(a) + u'×' + fullWidth(b), qPrintable(where));
                QVERIFY2(toQString(row.answer) == fullWidth(a * b), qPrintable(where));
                // The recitation is the cue, one ideographic space and the spoken product: for
                // 2×2, "ににんが", the space and "し".
                QVERIFY2(toQString(row.recitation) == toQString(row.cue) + u'\u3000' + spokenProduct(a * b),
                         qPrintable(where));
                // Comparing two truth values checks both directions: 3×3 = 9 must end in "が", and
                // 6×6 = 36 must not.
                QVERIFY2(toQString(row.cue).endsWith(u'が') == (a * b < 10), qPrintable(where));
                // The fact the test and the record take from the row, not from its text.
                QVERIFY2(row.fact == (Fact{a, b}), qPrintable(where));
            }
        }
    }

    void onlyKanaSignsAndFullWidthDigits()
    {
        for (const auto& tableRow : m_table) {
            for (QuestionRow row : tableRow) {
                for (int column = 1; column <= 4; ++column) {
                    for (char16_t c : row.column(column)) {
                        // An ASCII digit, an ordinary space or a katakana letter in a text column
                        // fails here.
                        const bool allowed =
                            (c >= u'ぁ' && c <= u'ゖ') || c == u'×' || c == u'\u3000' || (c >= u'０' && c <= u'９');
                        QVERIFY2(allowed, qPrintable(toQString(row.question) + " holds " + QString(QChar(c))));
                    }
                }
            }
        }
    }

    void longestStrings()
    {
        // Columns count from 1, so entry 0 stays unused and the array has five entries for four
        // columns.
        std::array<std::size_t, 5> longest{};
        int fiveCharacterCues = 0;
        QStringList longestRecitations;
        for (auto& tableRow : m_table) {
            for (QuestionRow& row : tableRow) {
                for (int column = 1; column <= 4; ++column)
                    longest[column] = std::max(longest[column], row.column(column).size());
                fiveCharacterCues += row.cue.size() == 5 ? 1 : 0;
                if (row.recitation.size() == 12)
                    longestRecitations.append(toQString(row.recitation));
            }
        }
        QCOMPARE(longest[1], 3u);
        QCOMPARE(longest[2], 2u);
        QCOMPARE(longest[3], 5u);
        QCOMPARE(longest[4], 12u);
        QCOMPARE(fiveCharacterCues, 20);
        // Four characters of cue, one space and seven of product make the 12; a second recitation
        // of that length would fail the comparison.
        QCOMPARE(longestRecitations, QStringList{"ろくろく　さんじゅうろく"});
    }

    void columnOutsideOneToFourIsRefused()
    {
        // 0 and 5 are the nearest numbers outside each end of the valid range.
        QuestionRow row;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, row.column(0));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, row.column(5));
    }

private:
    RecitationTable m_table;
};

// The tests need no GUI application. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecitationTable)
#include "tst_recitation_table.moc"
