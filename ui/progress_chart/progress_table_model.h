#pragma once

// The history as a table, one row a day with answers: what the chart draws, in words a
// screen reader can read cell by cell. Each cell's accessible text names its column
// and the day, so that a cell heard on its own still says what it is.

#include "progress/progress_history.h"

#include <QAbstractTableModel>

#include <optional>
#include <span>
#include <vector>

namespace tamireso {

class ProgressTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Day, Answers, Right, MedianTime, Fluent, HundredGrid, ColumnCount };

    explicit ProgressTableModel(QObject* parent = nullptr);

    // `bestGrids` one a day at most, as bestGridTimes() gives them; a day with answers
    // but no grid has an empty ひゃくます cell.
    void setHistory(const std::vector<DayFigures>& history, std::span<const GridTime> bestGrids = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString dayText(const DayFigures& figures) const;
    QString displayText(int row, int column) const;
    QString accessibleText(int row, int column) const;

    std::vector<DayFigures> m_history;
    std::vector<std::optional<std::int64_t>> m_gridMilliseconds; // beside each day of m_history
    bool m_withYear = false;                                     // a history over a new year names the year of each day
};

} // namespace tamireso
