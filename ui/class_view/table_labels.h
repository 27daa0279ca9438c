#pragma once

// Labels over runs of a class grid's columns, where the headers are too narrow to say
// what a run is: "０のだん" to "９のだん" over each table's ten columns where there is a
// column a fact, and "１しゅうかん　やすんだら　よそう" over the forecast's two. It
// follows the grid's columns as they scroll and resize.

#include <QString>
#include <QWidget>

#include <vector>

class QTableWidget;

namespace tamireso {

class TableLabels : public QWidget {
    Q_OBJECT

public:
    // Columns `first` to `last` of the grid, with the text over them.
    struct Run {
        int first = 0;
        int last = 0;
        QString text;
    };
    TableLabels(QTableWidget* grid, QWidget* parent);
    void setRuns(std::vector<Run> runs);
    const std::vector<Run>& runs() const { return m_runs; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableWidget* m_grid;
    std::vector<Run> m_runs;
};

} // namespace tamireso
