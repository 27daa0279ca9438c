#pragma once

// What the windows open only when asked: the chart of a learner's weeks (Qt Charts) and
// the print dialog (Qt Print Support). Each lives in a plug-in of its own, loaded only by
// the window that needs it, so that the program maps neither library at its start and
// starts as quickly as without them. This header is all the program and
// the plug-ins share.

#include "paper/sheet_layout.h"
#include "progress/progress_history.h"

#include <QString>
#include <QtPlugin>

#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QWidget;

namespace tamireso {

class ChartFactory {
public:
    virtual ~ChartFactory() = default;
    // The charts of `history` and of the ひゃくます grids' times, with their table, a
    // child of `parent`.
    virtual QWidget* create(std::vector<DayFigures> history, std::vector<GridTime> gridTimes, QWidget* parent) = 0;
};

// Paints every page on a device that is not yet painted on, for paper of the given size;
// false when the device cannot be painted on.
using PagePainter = std::function<bool(QPagedPaintDevice& device, PaperSize paper)>;

class PrintFactory {
public:
    virtual ~PrintFactory() = default;
    // Qt's print dialog over `parent`, then the pages on the printer chosen, on its
    // paper (Letter where the printer says so, A4 otherwise). nullopt once printed or
    // when the dialog was cancelled (`printed` says which); otherwise why not.
    virtual std::optional<QString> print(QWidget* parent, const QString& documentName, const PagePainter& paint,
                                         bool& printed) = 0;
};

// The plug-ins, loaded at the first call and kept for the program's life; nullptr with
// *why set, in the window's words, when one cannot be loaded.
ChartFactory* chartFactory(QString* why);
PrintFactory* printFactory(QString* why);

} // namespace tamireso

#define TamiresoChartFactory_iid "org.tamireso.Tamireso.ChartFactory/2"
Q_DECLARE_INTERFACE(tamireso::ChartFactory, TamiresoChartFactory_iid)
#define TamiresoPrintFactory_iid "org.tamireso.Tamireso.PrintFactory/1"
Q_DECLARE_INTERFACE(tamireso::PrintFactory, TamiresoPrintFactory_iid)
