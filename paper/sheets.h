#pragma once

// Sheets to print: 九九 sheets of the questions the step drill asks, and 百ます sheets
// of a fresh grid each; after the sheets, their answer pages. They are painted
// through QPainter on any paged device: a QPdfWriter for a file, a QPrinter for the
// print dialog. The text is drawn as text in a Japanese font, so that a PDF embeds
// the font, stays small, and can be searched.
//
// A class set is many copies. Copies of a 九九 sheet in a fixed order are all alike,
// so they share one answer page; in "バラ九九" each copy is shuffled on its own and
// carries its number ("３まいめ") on it and on its answer page, as every 百ます sheet
// of a set does.

#include "drill/question_list.h"
#include "drill/recitation_table.h"
#include "drill/table_choices.h"
#include "grid/hundred_grid.h"
#include "paper/sheet_layout.h"
#include "quiz/quiz_set.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace tamireso {

enum class SheetKind { Kuku, HundredGrid };

struct SheetRequest {
    SheetKind kind = SheetKind::Kuku;
    TableChoices choices; // what a 九九 sheet asks, as the window's choices
    int copies = 1;
    PaperSize paper = PaperSize::A4;
};

inline constexpr int kMostCopies = 500;

// The sheets' contents, dealt once, so that each answer page answers its own sheet.
struct DealtSheets {
    SheetKind kind = SheetKind::Kuku;
    QString title;                       // the 九九 sheet's set, "２、３のだん　のぼり九九"
    std::vector<std::vector<Fact>> kuku; // one list for each sheet that differs
    std::vector<HundredGrid> grids;      // one for each copy
    int copies = 1;
    bool numbered = false; // the copies differ, so each carries its number
};

// The questions of every copy: a 九九 sheet's through the drill's own list builder, as
// the step drill would ask them; a 百ます sheet's grid dealt afresh for each copy.
// No table chosen for a 九九 sheet: no sheets.
DealtSheets dealSheets(const SheetRequest& request, const RecitationTable& table, RandomSource& random);

// Paints the sheets and then their answer pages, one page after the other, on paper
// of the request's size; without `answerPages` the sheets alone, for a print dialog's
// copies, which repeat every page of what they print. The device is not yet painted on.
// fontFamily writes Japanese. False when the device cannot be painted on (a file that
// cannot be written).
bool paintSheets(QPagedPaintDevice& device, PaperSize paper, const DealtSheets& sheets, const RecitationTable& table,
                 const QString& fontFamily, bool answerPages = true);

// Writes a PDF file titled `title` with what `paint` paints on it, replacing the file
// only once all is written. A reason, in one line, when it cannot.
std::optional<QString> writePdf(const QString& path, const QString& title,
                                const std::function<bool(QPagedPaintDevice&)>& paint);

// One 九九 sheet of `questions` in their order, titled `title` ("はなこ　の　きょうの
// れんしゅう"), and its answer page, into a PDF file as writeSheetsPdf() writes one.
std::optional<QString> writeQuestionsPdf(const QString& title, const std::vector<Fact>& questions, PaperSize paper,
                                         const QString& path);

// Writes the sheets into a PDF file, replacing it only once all is written. A reason,
// in one line, when it cannot.
std::optional<QString> writeSheetsPdf(const SheetRequest& request, const QString& path, RandomSource& random);

} // namespace tamireso
