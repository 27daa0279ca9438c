#include "paper/sheets.h"

#include "paper/japanese_font.h"
#include "paper/mm_painter.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace tamireso {

namespace {

// "３まいめ", the third sheet.
QString sheetNumberText(int number)
{
    return fullWidthText(number) + QStringLiteral("まいめ");
}

constexpr double kThinLineMm = 0.25;
constexpr double kThickLineMm = 0.6;

class SheetPainter : MmPainter {
public:
    SheetPainter(QPainter& painter, PaperSize paper, const QString& fontFamily)
        : MmPainter(painter, fontFamily), m_painter(painter), m_paper(paper)
    {}

    void kukuPage(const DealtSheets& sheets, int sheet, int page, const RecitationTable& table, bool answers);
    void gridPage(const DealtSheets& sheets, int sheet, bool answers);

private:
    void head(const QString& title, const DealtSheets& sheets, int sheet, bool withTimeBox, int questionCount,
              bool answers);

    QPainter& m_painter;
    PaperSize m_paper;
};

void SheetPainter::head(const QString& title, const DealtSheets& sheets, int sheet, bool withTimeBox, int questionCount,
                        bool answers)
{
    const SheetHead head = sheetHead(m_paper, withTimeBox);
    text(head.title, Qt::AlignLeft | Qt::AlignVCenter, answers ? QStringLiteral("こたえ　") + title : title,
         font(kTitlePt, true));
    if (sheets.numbered)
        text(head.number, Qt::AlignRight | Qt::AlignVCenter, sheetNumberText(sheet + 1), font(kTitlePt));
    if (answers)
        return; // the answer page is the teacher's: no boxes to fill
    for (const LabelledBox& box : head.boxes) {
        frame(box.box, kThinLineMm);
        const QRectF inside = boxInside(box.box);
        text(inside, Qt::AlignLeft | Qt::AlignTop, box.label, font(kLabelPt));
        const QString foot = boxFoot(box.label, questionCount);
        if (!foot.isEmpty())
            text(inside, Qt::AlignRight | Qt::AlignBottom, foot, font(kLabelPt));
    }
}

void SheetPainter::kukuPage(const DealtSheets& sheets, int sheet, int page, const RecitationTable& table, bool answers)
{
    const std::vector<Fact>& facts = sheets.kuku[static_cast<std::size_t>(sheets.numbered ? sheet : 0)];
    const KukuLayout layout = kukuLayout(m_paper, static_cast<int>(facts.size()));
    head(QStringLiteral("九九　") + sheets.title, sheets, sheet, false, static_cast<int>(facts.size()), answers);
    const int first = page * layout.perPage;
    const int last = std::min(first + layout.perPage, static_cast<int>(facts.size()));
    for (int i = first; i < last; ++i) {
        const Fact& fact = facts[static_cast<std::size_t>(i)];
        const QuestionRow& row = table[fact.multiplicand][fact.multiplier];
        const QRectF place = layout.page.place(m_paper, i - first);
        text(kukuQuestionRect(place), Qt::AlignRight | Qt::AlignVCenter, paperText(row.question) + u'＝',
             font(kQuestionPt));
        const QRectF box = kukuAnswerBox(place).adjusted(1, 0.4, -1, -0.4);
        if (answers) {
            text(box, Qt::AlignCenter, paperText(row.answer), font(kQuestionPt, true));
            text(kukuRecitationRect(place), Qt::AlignLeft | Qt::AlignVCenter, paperText(row.recitation),
                 font(kRecitationPt));
        } else {
            frame(box, kThinLineMm);
        }
    }
}

void SheetPainter::gridPage(const DealtSheets& sheets, int sheet, bool answers)
{
    const HundredGrid& grid = sheets.grids[static_cast<std::size_t>(sheet)];
    head(QStringLiteral("ひゃくますけいさん"), sheets, sheet, true, kGridSide * kGridSide, answers);
    const GridLayout layout = gridLayout(m_paper);
    // The head row and column are shaded, so that a child's eye finds the digits.
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(0xe8, 0xe8, 0xe8));
    m_painter.drawRect(dots(QRectF(layout.grid.topLeft(), QSizeF(layout.grid.width(), layout.cell))));
    m_painter.drawRect(dots(QRectF(layout.grid.topLeft(), QSizeF(layout.cell, layout.grid.height()))));
    for (int row = 0; row <= kGridSide; ++row) {
        for (int column = 0; column <= kGridSide; ++column)
            frame(layout.cellRect(row, column), kThinLineMm);
    }
    frame(layout.grid, kThickLineMm);
    frame(layout.grid.adjusted(layout.cell, layout.cell, 0, 0), kThickLineMm);

    const QFont headDigit = font(kGridDigitPt, true);
    text(layout.cellRect(0, 0), Qt::AlignCenter, QStringLiteral("×"), headDigit);
    for (int i = 0; i < kGridSide; ++i) {
        text(layout.cellRect(0, i + 1), Qt::AlignCenter, fullWidthText(grid.across(i)), headDigit);
        text(layout.cellRect(i + 1, 0), Qt::AlignCenter, fullWidthText(grid.down(i)), headDigit);
    }
    if (!answers)
        return;
    const QFont product = font(kGridDigitPt);
    for (int row = 0; row < kGridSide; ++row) {
        for (int column = 0; column < kGridSide; ++column)
            text(layout.cellRect(row + 1, column + 1), Qt::AlignCenter, fullWidthText(grid.product(row, column)),
                 product);
    }
}

} // namespace

DealtSheets dealSheets(const SheetRequest& request, const RecitationTable& table, RandomSource& random)
{
    DealtSheets sheets;
    sheets.kind = request.kind;
    sheets.copies = request.copies;
    if (request.kind == SheetKind::HundredGrid) {
        sheets.numbered = request.copies > 1; // every grid differs
        for (int copy = 0; copy < request.copies; ++copy)
            sheets.grids.push_back(HundredGrid::deal(random));
        return sheets;
    }
    const QuizSet set = QuizSet::fromChoices(request.choices);
    // "２、３のだん　のぼり九九": the window's "・", like "／", comes out of the PDF
    // as another character.
    sheets.title = paperText(set.name()).replace(u'・', u'　');
    if (sheets.title.isEmpty())
        return sheets;
    // Only a shuffled order makes the copies differ; the others are dealt once.
    sheets.numbered = request.choices.random && request.copies > 1;
    const int deals = sheets.numbered ? request.copies : 1;
    for (int copy = 0; copy < deals; ++copy)
        sheets.kuku.push_back(set.deal(table, random));
    return sheets;
}

bool paintSheets(QPagedPaintDevice& device, PaperSize paper, const DealtSheets& sheets, const RecitationTable& table,
                 const QString& fontFamily, bool answerPages)
{
    setWholePage(device, paper);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    SheetPainter sheet(painter, paper, fontFamily);
    bool first = true;
    const auto newPage = [&] {
        if (!first)
            device.newPage();
        first = false;
    };
    for (const bool answers : {false, true}) {
        if (answers && !answerPages)
            break;
        for (int copy = 0; copy < sheets.copies; ++copy) {
            // Alike copies share one answer page.
            if (answers && !sheets.numbered && copy > 0)
                break;
            if (sheets.kind == SheetKind::HundredGrid) {
                newPage();
                sheet.gridPage(sheets, copy, answers);
                continue;
            }
            const std::size_t list = sheets.numbered ? static_cast<std::size_t>(copy) : 0;
            const int pages = kukuLayout(paper, static_cast<int>(sheets.kuku[list].size())).pages;
            for (int page = 0; page < pages; ++page) {
                newPage();
                sheet.kukuPage(sheets, copy, page, table, answers);
            }
        }
    }
    return painter.end();
}

std::optional<QString> writeSheetsPdf(const SheetRequest& request, const QString& path, RandomSource& random)
{
    const std::optional<QString> family = japaneseFontFamily();
    if (!family)
        return QStringLiteral("no font that writes Japanese is installed (on Debian: fonts-noto-cjk)");
    if (request.copies < 1 || request.copies > kMostCopies)
        return QStringLiteral("%1 copies: 1 to %2 can be made").arg(request.copies).arg(kMostCopies);
    RecitationTable table;
    fillRecitationTable(table);
    const DealtSheets sheets = dealSheets(request, table, random);
    if (sheets.kind == SheetKind::Kuku && sheets.kuku.empty())
        return QStringLiteral("no table chosen");

    const QString title =
        sheets.kind == SheetKind::Kuku ? QStringLiteral("九九　") + sheets.title : QStringLiteral("ひゃくますけいさん");
    return writePdf(path, title, [&](QPagedPaintDevice& device) {
        return paintSheets(device, request.paper, sheets, table, *family);
    });
}

std::optional<QString> writeQuestionsPdf(const QString& title, const std::vector<Fact>& questions, PaperSize paper,
                                         const QString& path)
{
    const std::optional<QString> family = japaneseFontFamily();
    if (!family)
        return QStringLiteral("no font that writes Japanese is installed (on Debian: fonts-noto-cjk)");
    if (questions.empty())
        return QStringLiteral("no questions");
    RecitationTable table;
    fillRecitationTable(table);
    DealtSheets sheets;
    sheets.kind = SheetKind::Kuku;
    sheets.title = title;
    sheets.kuku = {questions};
    return writePdf(path, title,
                    [&](QPagedPaintDevice& device) { return paintSheets(device, paper, sheets, table, *family); });
}

std::optional<QString> writePdf(const QString& path, const QString& title,
                                const std::function<bool(QPagedPaintDevice&)>& paint)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write '%1': %2").arg(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tamireso"));
        // 600 dots an inch is finer than any line or letter on the sheet.
        writer.setResolution(600);
        if (!paint(writer))
            return QStringLiteral("cannot write '%1'").arg(path);
    }
    if (!file.commit())
        return QStringLiteral("cannot write '%1': %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace tamireso
