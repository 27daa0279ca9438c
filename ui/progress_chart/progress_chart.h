#pragma once

// A learner's weeks: answers a day as bars with the facts すらすら as a line above them,
// and the share right with the middle answer time below, one point for each day with
// answers and a break in the line where a day had none. The same figures are one press
// away as a table ("ひょうで みる"), which is what a screen reader reads: the charts only
// say in words what their last day shows. The ひゃくます grids filled to their end have a
// chart of their own below, each day's quickest, shown only once there is one. A learner
// with no answers sees one sentence saying so instead.
//
// The widget only shows the history it is given (setHistory); where it comes from, and
// when it is read again, is its host's business.

#include "progress/progress_history.h"

#include <QList>
#include <QWidget>

#include <span>
#include <vector>

class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace tamireso {

class ProgressTableModel;

// The measures drawn as lines; each is drawn as one segment per run of days in a row.
enum class ProgressLine { Right, MedianTime, Fluent, HundredGrid };

class ProgressChart : public QWidget {
    Q_OBJECT

public:
    explicit ProgressChart(QWidget* parent = nullptr);

    // As progressHistory() gives it: one entry a day with answers, oldest first; and
    // every grid filled to its end, of which each day's quickest is drawn.
    void setHistory(std::vector<DayFigures> history, std::span<const GridTime> gridTimes = {});
    const std::vector<DayFigures>& history() const { return m_history; }

    bool isEmptyNoteShown() const;
    bool isTableShown() const;

    QLabel* emptyNote() const { return m_emptyNote; }
    QPushButton* switchButton() const { return m_switch; }
    QTableView* table() const { return m_table; }
    QChartView* countsView() const { return m_countsView; }
    QChartView* rightAndTimeView() const { return m_rightAndTimeView; }
    // Hidden while there is no grid filled to its end.
    QChartView* gridView() const { return m_gridView; }
    // One bar for every calendar day from the first to the last, nothing on a day
    // without answers; null while the history is empty.
    QBarSet* answersBars() const { return m_answersBars; }
    const QList<QLineSeries*>& segments(ProgressLine line) const;

private:
    void showTable(bool shown);
    void buildCharts();
    void buildGridChart();
    void describeCharts();

    std::vector<DayFigures> m_history;
    std::vector<GridTime> m_bestGrids; // one a day, as bestGridTimes() gives them
    QStackedWidget* m_pages = nullptr; // the empty note, or the figures
    QLabel* m_emptyNote = nullptr;
    QPushButton* m_switch = nullptr;
    QStackedWidget* m_views = nullptr; // the charts, or the table
    QChartView* m_countsView = nullptr;
    QChartView* m_rightAndTimeView = nullptr;
    QChartView* m_gridView = nullptr;
    QTableView* m_table = nullptr;
    ProgressTableModel* m_model = nullptr;
    QBarSet* m_answersBars = nullptr;
    QList<QLineSeries*> m_right;
    QList<QLineSeries*> m_medianTime;
    QList<QLineSeries*> m_fluent;
    QList<QLineSeries*> m_gridTime;
};

} // namespace tamireso
