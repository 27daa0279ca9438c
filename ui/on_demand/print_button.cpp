/*
 * Turns a menu choice into a printAsked signal, then does nothing until the host calls print with
 * a painter. The printer path runs through the plug-in's dialog, the PDF path through the file
 * chooser and writePdf; both end in one finished signal, its line empty after a cancel.
 */
#include "ui/on_demand/print_button.h"

#include "paper/sheets.h"

#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>

namespace tamireso {

PrintButton::PrintButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setAccessibleDescription(QStringLiteral("プリンターで　いんさつするか、ＰＤＦに　します"));
    // Enter or Space opens the menu, the arrows choose: no mouse needed.
    auto* menu = new QMenu(this);
    m_printer = menu->addAction(QStringLiteral("プリンターで　いんさつ…"));
    m_pdf = menu->addAction(QStringLiteral("ＰＤＦに　する…"));
    setMenu(menu);
    connect(m_printer, &QAction::triggered, this, [this] { emit printAsked(PrintTarget::Printer); });
    connect(m_pdf, &QAction::triggered, this, [this] { emit printAsked(PrintTarget::Pdf); });
    // window() is asked at each call, so the dialog opens over the window that holds the button by
    // then.
    m_chooseFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(window(), QStringLiteral("ＰＤＦに　する"), suggested,
                                            QStringLiteral("PDF (*.pdf)"));
    };
}

void PrintButton::print(PrintTarget target, const QString& title, const QString& suggestedFile,
                        const PagePainter& paint)
{
    if (target == PrintTarget::Printer) {
        QString why;
        PrintFactory* printing = printFactory(&why);
        bool printed = false;
        if (printing) {
            if (const auto problem = printing->print(window(), title, paint, printed))
                why = *problem;
        }
        // A plug-in that did not load and a failed print both fill `why`; when it is empty,
        // `printed` tells a finished job from a cancelled dialog.
        if (!why.isEmpty())
            emit finished(QStringLiteral("いんさつ　できません：") + why);
        else
            emit finished(printed ? QStringLiteral("プリンターに　おくりました") : QString());
        return;
    }
    const QString path = m_chooseFile(QDir::home().filePath(suggestedFile));
    if (path.isEmpty()) {
        emit finished({});
        return;
    }
    // No printer names a paper here, so the locale decides: US imperial gives Letter, UK imperial
    // and metric give A4.
    const PaperSize paper =
        QLocale().measurementSystem() == QLocale::ImperialUSSystem ? PaperSize::Letter : PaperSize::A4;
    const auto problem = writePdf(path, title, [&](QPagedPaintDevice& device) { return paint(device, paper); });
    emit finished(problem ? QStringLiteral("ＰＤＦに　できません：") + *problem
                          : QStringLiteral("ＰＤＦに　しました：%1").arg(QDir::toNativeSeparators(path)));
}

} // namespace tamireso
