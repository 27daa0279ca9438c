#pragma once

// A learner's record on one page, for a parent: the 10 × 10 grid in the きろく view's
// colours with each table's mark, the weeks as a chart (answers a day as bars, the
// share right and the facts すらすら as lines), the weakest facts with their
// recitation, and the wrong answers the child gives again and again. Painted with
// QPainter from the figures alone, as the sheets are, so that a page is printed
// without loading the window's chart library.

#include "paper/sheet_layout.h"
#include "progress/learner_report.h"

#include <QDate>
#include <QString>

#include <optional>

class QPagedPaintDevice;

namespace tamireso {

struct RecordPageRequest {
    QString learner; // "" for the answers given without a name
    LearnerReport report;
    QDate printedOn;
    PaperSize paper = PaperSize::A4;
};

// Paints the page on a device not yet painted on; false when it cannot be painted on.
bool paintRecordPage(QPagedPaintDevice& device, const RecordPageRequest& request, const QString& fontFamily);

// The page's title, "はなこ　の　きろく", also the PDF's.
QString recordPageTitle(const QString& learner);

// Writes the page into a PDF file, replacing it only once all is written; a reason in
// one line when it cannot.
std::optional<QString> writeRecordPagePdf(const RecordPageRequest& request, const QString& path);

} // namespace tamireso
