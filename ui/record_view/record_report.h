#pragma once

// The きろく view's two looks beyond the grid: "グラフ" opens the learner's weeks as
// charts and as a table in a window of their own, and "いんさつ" prints the learner's
// page for a parent. Both need the learner's report, read ahead on the recorder's
// thread once the grid is in; the chart comes from its plug-in, loaded meanwhile, so
// that the program's start never loads Qt Charts.

#include "progress/learner_report.h"
#include "ui/on_demand/print_button.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;

namespace tamireso {

class Recorder;

class RecordReport : public QObject {
    Q_OBJECT

public:
    // `view` holds the buttons and hears the lines (`say`); `learner` is asked at each
    // press, as the view's learner may be renamed.
    RecordReport(Recorder& recorder, QWidget& view, std::function<QString()> learner,
                 std::function<void(const QString&)> say);

    QPushButton* chartButton() const { return m_chartButton; }
    PrintButton* printButton() const { return m_print; }
    // The chart's window while it is open.
    QWidget* chartWindow() const { return m_chartWindow; }

private:
    enum class Wanted { Chart, Printer, Pdf };
    // The learner's report, then what is wanted with it; nullopt reads it ahead.
    void ask(std::optional<Wanted> wanted);
    void arrived(const QString& learner, const LearnerReport& report, const QString& problem);
    void openChart(const QString& learner, const LearnerReport& report);

    Recorder& m_recorder;
    QWidget& m_view;
    std::function<QString()> m_learner;
    std::function<void(const QString&)> m_say;
    QPushButton* m_chartButton = nullptr;
    PrintButton* m_print = nullptr;
    QPointer<QWidget> m_chartWindow;
    std::optional<Wanted> m_wanted; // what waits for the report, at most one thing
    bool m_reading = false;         // a report is on its way, of:
    QString m_readingFor;
    struct Ready {
        QString learner;
        LearnerReport report;
    };
    // The last report read: no answer is given while the view is open, so it stays true
    // until the learner is renamed or removed.
    std::optional<Ready> m_ready;
};

} // namespace tamireso
