// Qt's print dialog and the printer it chooses, handed out to the windows' "いんさつ".

#include "ui/on_demand/on_demand.h"

#include <QObject>
#include <QPrintDialog>
#include <QPrinter>

namespace tamireso {

class PrintPlugin : public QObject, public PrintFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TamiresoPrintFactory_iid)
    Q_INTERFACES(tamireso::PrintFactory)

public:
    std::optional<QString> print(QWidget* parent, const QString& documentName, const PagePainter& paint,
                                 bool& printed) override
    {
        printed = false;
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(documentName);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("いんさつ"));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // The sheets are laid out for A4 and Letter; any other paper gets A4's layout,
        // which fits on the larger sizes a school uses.
        const PaperSize paper =
            printer.pageLayout().pageSize().id() == QPageSize::Letter ? PaperSize::Letter : PaperSize::A4;
        if (!paint(printer, paper))
            return QStringLiteral("プリンター（%1）に　おくれません").arg(printer.printerName());
        printed = true;
        return std::nullopt;
    }
};

} // namespace tamireso

#include "print_plugin.moc"
