#pragma once

// "いんさつ": a button with two choices, "プリンターで　いんさつ" (Qt's print dialog,
// through the print plug-in) and "ＰＤＦに　する" (a save dialog, then a PDF written
// without a printer). Its host says what to print once asked (printAsked), as what it
// prints may first have to be read; the button then does the rest and says how it went
// in one line (finished), which the host shows. A failure leaves the window as it was.

#include "ui/on_demand/on_demand.h"

#include <QPushButton>

#include <functional>

class QAction;

namespace tamireso {

enum class PrintTarget { Printer, Pdf };

class PrintButton : public QPushButton {
    Q_OBJECT

public:
    // `text` is "いんさつ" where the window prints one thing.
    PrintButton(const QString& text, QWidget* parent);

    // Where "ＰＤＦに　する" writes; by default the save dialog. Empty: cancelled.
    void setFileChooser(std::function<QString(const QString& suggested)> chooser) { m_chooseFile = std::move(chooser); }

    // What to print, once printAsked() came: `suggestedFile` is the PDF's name in the
    // save dialog. Pages go on A4, or Letter where this computer measures in inches
    // or the printer is loaded with it.
    void print(PrintTarget target, const QString& title, const QString& suggestedFile, const PagePainter& paint);

    QAction* printerAction() const { return m_printer; }
    QAction* pdfAction() const { return m_pdf; }

signals:
    void printAsked(tamireso::PrintTarget target);
    // "ＰＤＦに　しました：…", "いんさつ　できません：…"; empty when cancelled.
    void finished(const QString& line);

private:
    QAction* m_printer = nullptr;
    QAction* m_pdf = nullptr;
    std::function<QString(const QString&)> m_chooseFile;
};

} // namespace tamireso
