// The sheets as a PDF, read back with poppler's tools as a printer or a reader would
// see them: the questions the step drill asks, in its order; answer pages whose
// answers are the products of their own questions; fonts embedded, text searchable,
// the paper's size.

#include "support/drill_fakes.h"
#include "support/quiz_fakes.h"
#include "paper/japanese_font.h"
#include "paper/sheets.h"
#include "support/pdf_text.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <set>

using namespace tamireso;
using namespace tamireso::testing;

Q_DECLARE_METATYPE(tamireso::TableChoices)
Q_DECLARE_METATYPE(tamireso::PaperSize)
Q_DECLARE_METATYPE(tamireso::SheetKind)

namespace {

int digit(QChar fullWidth)
{
    return fullWidth.unicode() - u'０';
}

struct Word {
    QString text;
    double x = 0; // points from the page's left
    double y = 0; // points from the page's top
};

// The words of each page with their places, as pdftotext -bbox gives them.
QList<QList<Word>> wordsOf(const QString& pdf)
{
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<QList<Word>> pages;
    for (const QString& line :
         run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).split(u'\n')) {
        if (line.trimmed().startsWith(QStringLiteral("<page ")))
            pages.append(QList<Word>());
        const QRegularExpressionMatch match = word.match(line);
        if (match.hasMatch() && !pages.isEmpty())
            pages.last().append({match.captured(3), match.captured(1).toDouble(), match.captured(2).toDouble()});
    }
    return pages;
}

int numberOf(const QString& fullWidthDigits)
{
    int value = 0;
    for (const QChar c : fullWidthDigits)
        value = value * 10 + digit(c);
    return value;
}

// The top line of a page: the sheet's title and its number.
QString topLine(QList<Word> page)
{
    if (page.isEmpty())
        return {};
    const double top = std::ranges::min(page, {}, &Word::y).y;
    page.removeIf([top](const Word& word) { return word.y > top + 3; });
    std::ranges::sort(page, {}, &Word::x);
    QStringList texts;
    for (const Word& word : page)
        texts.append(word.text);
    return texts.join(u' ');
}

QString sheetNumber(int number)
{
    return QString::fromStdU16String(fullWidthNumber(number)) + QStringLiteral("まいめ");
}

struct AskedFact {
    Fact fact;
    int answer = -1;    // as written on the page; -1 where none is
    QString recitation; // the line under the question; its two parts joined by a space

    bool operator==(const AskedFact&) const = default;
};

// "７×８＝" and, on an answer page, the answer written after it on its line, in the
// order a child reads them: down each column, the columns from the left.
std::vector<AskedFact> factsOn(const QList<Word>& page)
{
    static const QRegularExpression question(QStringLiteral("^([０-９])×([０-９])＝$"));
    static const QRegularExpression number(QStringLiteral("^[０-９]{1,2}$"));
    std::vector<std::pair<Word, AskedFact>> found;
    for (const Word& word : page) {
        const QRegularExpressionMatch match = question.match(word.text);
        if (!match.hasMatch())
            continue;
        AskedFact asked{{digit(match.captured(1)[0]), digit(match.captured(2)[0])}, -1, {}};
        for (const Word& after : page) {
            if (number.match(after.text).hasMatch() && std::abs(after.y - word.y) < 6 && after.x > word.x &&
                after.x < word.x + 100)
                asked.answer = numberOf(after.text);
        }
        QList<Word> under;
        for (const Word& below : page) {
            if (below.y > word.y + 8 && below.y < word.y + 22 && below.x > word.x - 40 && below.x < word.x + 100)
                under.append(below);
        }
        std::ranges::sort(under, {}, &Word::x);
        for (const Word& part : under)
            asked.recitation += (asked.recitation.isEmpty() ? QString() : QStringLiteral(" ")) + part.text;
        found.emplace_back(word, asked);
    }
    // The questions of a column stand within a few points of each other.
    std::ranges::sort(found, [](const auto& a, const auto& b) {
        if (std::abs(a.first.x - b.first.x) > 20)
            return a.first.x < b.first.x;
        return a.first.y < b.first.y;
    });
    std::vector<AskedFact> facts;
    facts.reserve(found.size());
    for (const auto& [word, asked] : found)
        facts.push_back(asked);
    return facts;
}

// The digits across and down of a 百ます page, and its products where written.
struct GridOnPage {
    QList<int> across;
    QList<int> down;
    QList<QList<int>> products; // by row; empty rows on a sheet to fill
};

GridOnPage gridOn(const QString& layoutPage)
{
    GridOnPage grid;
    bool inGrid = false;
    for (const QString& line : layoutPage.split(QLatin1Char('\n'))) {
        const QStringList cells = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!inGrid) {
            if (!cells.isEmpty() && cells.first() == QStringLiteral("×")) {
                for (const QString& cell : cells.mid(1))
                    grid.across.append(digit(cell[0]));
                inGrid = true;
            }
            continue;
        }
        if (cells.isEmpty())
            continue;
        grid.down.append(digit(cells.first()[0]));
        QList<int> products;
        for (const QString& cell : cells.mid(1)) {
            int value = 0;
            for (const QChar c : cell)
                value = value * 10 + digit(c);
            products.append(value);
        }
        grid.products.append(products);
        if (grid.down.size() == kGridSide)
            break;
    }
    return grid;
}

bool isDigitOrder(QList<int> digits)
{
    std::ranges::sort(digits);
    return digits == QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

} // namespace

class TestSheetsPdf : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    RecitationTable m_table;

    QString write(const SheetRequest& request, unsigned seed)
    {
        const QString path = m_folder.filePath(QStringLiteral("sheets-%1.pdf").arg(QTest::currentDataTag()));
        ScriptedRandom random;
        random.engine.seed(seed);
        const std::optional<QString> problem = writeSheetsPdf(request, path, random);
        return problem ? QString() : path;
    }

private slots:
    void initTestCase()
    {
        fillRecitationTable(m_table);
        QVERIFY2(!run(QStringLiteral("pdftotext"), {QStringLiteral("-v")}).startsWith(u'('),
                 "poppler-utils is missing: bash scripts/install-deps --test");
    }

    void kuku_data()
    {
        QTest::addColumn<TableChoices>("choices");
        QTest::addColumn<int>("copies");
        QTest::addColumn<PaperSize>("paper");
        QTest::addColumn<int>("pagesPerSheet");

        QTest::newRow("the 2 table, ascending, A4") << tables({2}) << 1 << PaperSize::A4 << 1;
        QTest::newRow("2 and 3 descending, Letter, alike copies share one answer page")
            << tables({2, 3}, OrderButton::Descending) << 3 << PaperSize::Letter << 1;
        TableChoices all;
        all.allTables = true;
        all.random = true;
        QTest::newRow("all tables shuffled: each copy its own order and answer page") << all << 3 << PaperSize::A4 << 1;
        TableChoices everything;
        everything.allTablesWithZero = true;
        everything.multiplierZero = true;
        QTest::newRow("the 0 table and ×0: a hundred on two pages") << everything << 1 << PaperSize::Letter << 2;
    }
    void kuku()
    {
        QFETCH(TableChoices, choices);
        QFETCH(int, copies);
        QFETCH(PaperSize, paper);
        QFETCH(int, pagesPerSheet);
        const unsigned seed = 7;
        const QString pdf = write({SheetKind::Kuku, choices, copies, paper}, seed);
        QVERIFY(!pdf.isEmpty());

        // What the step drill asks with these choices, dealt with the same draws.
        ScriptedRandom random;
        random.engine.seed(seed);
        const QuizSet set = QuizSet::fromChoices(choices);
        const bool eachOwn = choices.random && copies > 1;
        std::vector<std::vector<Fact>> expected;
        expected.reserve(static_cast<std::size_t>(eachOwn ? copies : 1));
        for (int copy = 0; copy < (eachOwn ? copies : 1); ++copy)
            expected.push_back(set.deal(m_table, random));

        const QStringList pages = pagesOf(pdf);
        const QList<QList<Word>> words = wordsOf(pdf);
        const int answerSheets = eachOwn ? copies : 1;
        QCOMPARE(pages.size(), (copies + answerSheets) * pagesPerSheet);
        QCOMPARE(words.size(), pages.size());
        for (int copy = 0; copy < copies + answerSheets; ++copy) {
            const bool answers = copy >= copies;
            const int sheet = answers ? copy - copies : copy;
            const std::vector<Fact>& facts = expected[static_cast<std::size_t>(eachOwn ? sheet : 0)];
            std::vector<AskedFact> onSheet;
            QString text;
            for (int page = 0; page < pagesPerSheet; ++page) {
                text += pages[copy * pagesPerSheet + page].simplified() + u' ';
                for (const AskedFact& asked : factsOn(words[copy * pagesPerSheet + page]))
                    onSheet.push_back(asked);
            }
            const QString where = QStringLiteral("%1 %2").arg(answers ? "answer page" : "sheet").arg(sheet + 1);
            QCOMPARE(onSheet.size(), facts.size());
            for (std::size_t i = 0; i < facts.size(); ++i) {
                QVERIFY2(onSheet[i].fact == facts[i], qPrintable(where + QStringLiteral(", question %1").arg(i + 1)));
                // The answer key is worked out from the question's own digits.
                const int answer = answers ? onSheet[i].fact.multiplicand * onSheet[i].fact.multiplier : -1;
                QVERIFY2(onSheet[i].answer == answer, qPrintable(where + QStringLiteral(", question %1").arg(i + 1)));
                const QuestionRow& row = m_table[facts[i].multiplicand][facts[i].multiplier];
                const QString recitation =
                    answers ? QString::fromStdU16String(row.recitation).replace(u'　', u' ') : QString();
                QCOMPARE(onSheet[i].recitation, recitation);
            }
            // The title as a search finds it: the set's "・" printed as a space, as the
            // ideographic space comes out.
            QString title =
                QString(QStringLiteral("九九 ") + QString::fromStdU16String(set.name())).replace(u'・', u' ');
            if (answers)
                title.prepend(QStringLiteral("こたえ "));
            if (eachOwn)
                title += u' ' + sheetNumber(sheet + 1);
            QCOMPARE(topLine(words[static_cast<qsizetype>(copy) * pagesPerSheet]), title);
            for (const QString& label :
                 {QStringLiteral("なまえ"), QStringLiteral("ひづけ"), QStringLiteral("てんすう")})
                QVERIFY2(text.contains(label) != answers, qPrintable(where + u' ' + label));
            if (!answers)
                QVERIFY2(text.contains(QString::fromStdU16String(fullWidthNumber(int(facts.size()))) +
                                       QStringLiteral("もんちゅう")),
                         qPrintable(where));
        }
    }

    void hundredGrid_data()
    {
        QTest::addColumn<PaperSize>("paper");
        QTest::addColumn<int>("copies");
        QTest::newRow("one sheet, A4") << PaperSize::A4 << 1;
        QTest::newRow("three sheets, Letter") << PaperSize::Letter << 3;
    }
    void hundredGrid()
    {
        QFETCH(PaperSize, paper);
        QFETCH(int, copies);
        const QString pdf = write({SheetKind::HundredGrid, {}, copies, paper}, 11);
        QVERIFY(!pdf.isEmpty());
        const QStringList pages = pagesOf(pdf, true);
        const QList<QList<Word>> words = wordsOf(pdf);
        QCOMPARE(pages.size(), 2 * copies);
        std::set<QList<int>> acrossOrders;
        for (int sheet = 0; sheet < copies; ++sheet) {
            const GridOnPage questions = gridOn(pages[sheet]);
            const GridOnPage answers = gridOn(pages[copies + sheet]);
            const QByteArray where = "sheet " + QByteArray::number(sheet + 1);
            QVERIFY2(isDigitOrder(questions.across), where);
            QVERIFY2(isDigitOrder(questions.down), where);
            QVERIFY2(std::ranges::all_of(questions.products, &QList<int>::isEmpty), where);
            // Its own answer page: the same digits, and every product right.
            QCOMPARE(answers.across, questions.across);
            QCOMPARE(answers.down, questions.down);
            QCOMPARE(answers.products.size(), kGridSide);
            for (int row = 0; row < kGridSide; ++row) {
                QCOMPARE(answers.products[row].size(), kGridSide);
                for (int column = 0; column < kGridSide; ++column)
                    QCOMPARE(answers.products[row][column], answers.down[row] * answers.across[column]);
            }
            // A set's sheets carry their numbers, a sheet alone none.
            const QString number = copies > 1 ? u' ' + sheetNumber(sheet + 1) : QString();
            QCOMPARE(topLine(words[sheet]), QStringLiteral("ひゃくますけいさん") + number);
            QCOMPARE(topLine(words[copies + sheet]), QStringLiteral("こたえ ひゃくますけいさん") + number);
            const QString text = pages[sheet].simplified();
            for (const QString& label :
                 {QStringLiteral("なまえ"), QStringLiteral("ひづけ"), QStringLiteral("じかん"), QStringLiteral("ふん"),
                  QStringLiteral("びょう"), QStringLiteral("てんすう"), QStringLiteral("１００もんちゅう")})
                QVERIFY2(text.contains(label), qPrintable(label));
            acrossOrders.insert(questions.across);
        }
        QCOMPARE(int(acrossOrders.size()), copies); // a fresh grid each
    }

    // "プリントだけ": the sheets alone, for a print dialog whose copies repeat every page.
    void theSheetsWithoutTheirAnswers()
    {
        ScriptedRandom random;
        const DealtSheets sheets = dealSheets({SheetKind::HundredGrid, {}, 3, PaperSize::A4}, m_table, random);
        const QString path = m_folder.filePath(QStringLiteral("sheets-only.pdf"));
        const std::optional<QString> family = japaneseFontFamily();
        QVERIFY(family);
        QVERIFY(!writePdf(path, QStringLiteral("ひゃくますけいさん"), [&](QPagedPaintDevice& device) {
            return paintSheets(device, PaperSize::A4, sheets, m_table, *family, false);
        }));
        const QStringList pages = pagesOf(path);
        QCOMPARE(pages.size(), 3);
        for (const QString& page : pages)
            QVERIFY2(!squeezed(page).startsWith(QStringLiteral("こたえ")), qPrintable(page));
    }

    void fontsEmbeddedAndPaperSize_data()
    {
        QTest::addColumn<SheetKind>("kind");
        QTest::addColumn<PaperSize>("paper");
        QTest::addColumn<QString>("size"); // as pdfinfo gives it, in points
        QTest::newRow("九九 on A4") << SheetKind::Kuku << PaperSize::A4 << "595 x 842 pts (A4)";
        QTest::newRow("百ます on Letter") << SheetKind::HundredGrid << PaperSize::Letter << "612 x 792 pts (letter)";
    }
    void fontsEmbeddedAndPaperSize()
    {
        QFETCH(SheetKind, kind);
        QFETCH(PaperSize, paper);
        TableChoices all;
        all.allTables = true;
        const QString pdf = write({kind, all, 2, paper}, 3);
        QVERIFY(!pdf.isEmpty());

        // Every font embedded, and none a Type 3 font, which is how glyphs drawn as
        // pictures come out.
        const QString fontsWrong = fontProblem(pdf);
        QVERIFY2(fontsWrong.isEmpty(), qPrintable(fontsWrong));
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QFETCH(QString, size);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+") + QRegularExpression::escape(size))),
                 qPrintable(info));
        // Text, not pictures: a hundred pages would be megabytes as images.
        QVERIFY(QFileInfo(pdf).size() < 400'000);
    }

    // A printer paints from its printable area's corner unless told to use the whole
    // page, and the sheets' millimetres count from the paper's edge: painted on a
    // QPrinter, the sheets put it into full-page mode themselves.
    void onAPrinterTheWholePage()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_folder.filePath(QStringLiteral("printer.pdf")));
        QVERIFY(!printer.fullPage());
        ScriptedRandom random;
        const DealtSheets sheets = dealSheets({SheetKind::Kuku, tables({7}), 1, PaperSize::Letter}, m_table, random);
        QVERIFY(paintSheets(printer, PaperSize::Letter, sheets, m_table, QGuiApplication::font().family()));
        QVERIFY(printer.fullPage());
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    }

    void whatCannotBeWritten_data()
    {
        QTest::addColumn<TableChoices>("choices");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("path"); // below the temporary folder
        QTest::addColumn<QString>("problem");
        QTest::newRow("no table chosen") << TableChoices{} << 1 << "kept.pdf"
                                         << "no table chosen";
        QTest::newRow("no copies") << tables({5}) << 0 << "kept.pdf"
                                   << "0 copies: 1 to 500 can be made";
        QTest::newRow("a folder that is not there") << tables({5}) << 1 << "no/such/folder/sheets.pdf"
                                                    << "cannot write '%1/no/such/folder/sheets.pdf'";
    }
    void whatCannotBeWritten()
    {
        QFETCH(TableChoices, choices);
        QFETCH(int, copies);
        QFETCH(QString, path);
        QFETCH(QString, problem);
        const QString file = m_folder.filePath(path);
        // What stood there before is left as it was.
        QFile before(m_folder.filePath(QStringLiteral("kept.pdf")));
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write("the teacher's own file");
        before.close();
        ScriptedRandom random;
        const std::optional<QString> result =
            writeSheetsPdf({SheetKind::Kuku, choices, copies, PaperSize::A4}, file, random);
        QVERIFY(result);
        QVERIFY2(result->startsWith(QString(problem).replace(QStringLiteral("%1"), m_folder.path())),
                 qPrintable(*result));
        QVERIFY(!result->contains(u'\n'));
        QVERIFY(before.open(QIODevice::ReadOnly));
        QCOMPARE(before.readAll(), QByteArray("the teacher's own file"));
    }
};

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestSheetsPdf test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sheets_pdf.moc"
