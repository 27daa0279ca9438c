// The readings the voice gives the engine: every fixed text, said by Open JTalk, is
// heard mora for mora as it is written, as Open JTalk's own labels show.

#include "drill/recitation_table.h"
#include "voice/clips.h"
#include "voice/readings.h"
#include "ui/common/qt_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

using namespace tamireso;

namespace {

// The phonemes of a kana text as written (は always "h a"), in Open JTalk's names,
// worked out from the kana one by one: a consonant and a vowel a kana, ん "N", っ "cl",
// and a small ゃ, ゅ or ょ bending the kana before it.
QStringList writtenPhonemes(const QString& text)
{
    static const std::map<QChar, QString> kKana = {
        {u'あ', "a"},   {u'い', "i"},   {u'う', "u"},    {u'え', "e"},    {u'お', "o"},    {u'か', "k a"},
        {u'き', "k i"}, {u'く', "k u"}, {u'け', "k e"},  {u'こ', "k o"},  {u'が', "g a"},  {u'ぎ', "g i"},
        {u'ぐ', "g u"}, {u'げ', "g e"}, {u'ご', "g o"},  {u'さ', "s a"},  {u'し', "sh i"}, {u'す', "s u"},
        {u'せ', "s e"}, {u'そ', "s o"}, {u'ざ', "z a"},  {u'じ', "j i"},  {u'ず', "z u"},  {u'ぜ', "z e"},
        {u'ぞ', "z o"}, {u'た', "t a"}, {u'ち', "ch i"}, {u'つ', "ts u"}, {u'て', "t e"},  {u'と', "t o"},
        {u'だ', "d a"}, {u'で', "d e"}, {u'ど', "d o"},  {u'な', "n a"},  {u'に', "n i"},  {u'ぬ', "n u"},
        {u'ね', "n e"}, {u'の', "n o"}, {u'は', "h a"},  {u'ひ', "h i"},  {u'ふ', "f u"},  {u'へ', "h e"},
        {u'ほ', "h o"}, {u'ば', "b a"}, {u'び', "b i"},  {u'ぶ', "b u"},  {u'べ', "b e"},  {u'ぼ', "b o"},
        {u'ぱ', "p a"}, {u'ぴ', "p i"}, {u'ぷ', "p u"},  {u'ぺ', "p e"},  {u'ぽ', "p o"},  {u'ま', "m a"},
        {u'み', "m i"}, {u'む', "m u"}, {u'め', "m e"},  {u'も', "m o"},  {u'や', "y a"},  {u'ゆ', "y u"},
        {u'よ', "y o"}, {u'ら', "r a"}, {u'り', "r i"},  {u'る', "r u"},  {u'れ', "r e"},  {u'ろ', "r o"},
        {u'わ', "w a"}, {u'ん', "N"},   {u'っ', "cl"},
    };
    static const std::map<QChar, QString> kSmall = {{u'ゃ', "a"}, {u'ゅ', "u"}, {u'ょ', "o"}};
    QStringList phonemes;
    for (const QChar c : text) {
        if (const auto small = kSmall.find(c); small != kSmall.end()) {
            // き + ゃ: "ky a"; し, ち, じ already bend: "sh a", "ch a", "j a".
            const QString consonant = phonemes.at(phonemes.size() - 2);
            phonemes.removeLast();
            phonemes.removeLast();
            phonemes << (consonant == "sh" || consonant == "ch" || consonant == "j" ? consonant : consonant + "y")
                     << small->second;
            continue;
        }
        const auto kana = kKana.find(c);
        if (kana != kKana.end())
            phonemes << kana->second.split(u' ');
        // Spaces and punctuation are pauses, which the comparison leaves out.
    }
    return phonemes;
}

// What Open JTalk said, from its labels: each label's phoneme (between "-" and "+"),
// without the silences and pauses, and voiceless vowels (upper case) as their vowel.
QStringList spokenPhonemes(const QByteArray& trace)
{
    QStringList phonemes;
    bool inLabels = false;
    for (const QByteArray& line : trace.split('\n')) {
        if (line.startsWith("[Output label]")) {
            inLabels = true;
            continue;
        }
        if (!inLabels)
            continue;
        if (line.trimmed().isEmpty())
            break;
        const QByteArray label = line.split(' ').value(2);
        const QString phoneme = QString::fromLatin1(label.mid(label.indexOf('-') + 1).split('+').value(0));
        if (phoneme != "sil" && phoneme != "pau")
            phonemes << (QStringLiteral("AIUEO").contains(phoneme) ? phoneme.toLower() : phoneme);
    }
    return phonemes;
}

std::u16string toU16(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace

class TestReadings : public QObject {
    Q_OBJECT

private slots:
    void recitationsAreKatakanaAndProseStays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reading");
        QTest::newRow("は of a cue") << "しちは"
                                     << "シチハ";
        QTest::newRow("recitation with its space") << "にはち　じゅうろく"
                                                   << "ニハチ　ジュウロク";
        QTest::newRow("product alone") << "しじゅうはち"
                                       << "シジュウハチ";
        QTest::newRow("small kana") << "ろっく"
                                    << "ロック";
        QTest::newRow("prose stays as written") << "ぜんぶ　せいかい！　よく　がんばったね"
                                                << "ぜんぶ　せいかい！　よく　がんばったね";
    }
    void recitationsAreKatakanaAndProseStays()
    {
        QFETCH(QString, text);
        QFETCH(QString, reading);
        QCOMPARE(toQString(readingForEngine(toU16(text))), reading);
    }

    // Every fixed text, and the test window's fixed lines, rendered by Open JTalk
    // once, four at a time: a wrong mora in any line fails.
    void openJTalkSaysEachTextAsWritten()
    {
        const std::optional<Renderer> engine = openJTalk();
        if (!engine)
            QSKIP("Open JTalk is not installed (open-jtalk, open-jtalk-mecab-naist-jdic, "
                  "hts-voice-nitech-jp-atr503-m001): its readings are not checked");
        std::vector<std::u16string> texts = fixedSpokenTexts();
        texts.emplace_back(u"ぜんぶ　せいかい！　よく　がんばったね");
        texts.emplace_back(u"すらすらの　もんだいが　ふえたね！");
        RecitationTable table;
        fillRecitationTable(table);
        for (const auto& row : table) {
            for (const QuestionRow& question : row) {
                QVERIFY(std::ranges::count(texts, question.recitation) == 1);
                QVERIFY(std::ranges::count(texts, question.cue) == 1);
            }
        }
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        std::vector<QByteArray> traces(texts.size());
        std::atomic<std::size_t> next = 0;
        std::vector<std::thread> workers;
        workers.reserve(4);
        for (int w = 0; w < 4; ++w) {
            workers.emplace_back([&] {
                for (std::size_t i = next++; i < texts.size(); i = next++) {
                    const QString trace = dir.filePath(QString::number(i));
                    // The slowest speed: the fastest clip's text is the same.
                    engine->render(texts[i], 1.0, trace);
                    QFile file(trace);
                    if (file.open(QIODevice::ReadOnly))
                        traces[i] = file.readAll();
                }
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        QStringList wrong;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QString text = toQString(texts[i]);
            const QStringList expected = writtenPhonemes(text);
            const QStringList heard = spokenPhonemes(traces[i]);
            if (heard != expected) {
                wrong << QStringLiteral("%1: heard \"%2\", written \"%3\"")
                             .arg(text, heard.join(u' '), expected.join(u' '));
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestReadings)
#include "tst_readings.moc"
