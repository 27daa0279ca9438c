#include "ui/progress_chart/progress_table_model.h"

#include "ui/progress_chart/progress_words.h"

namespace tamireso {

namespace {

bool spansYears(const std::vector<DayFigures>& history)
{
    return !history.empty() && std::chrono::year_month_day{history.front().day}.year() !=
                                   std::chrono::year_month_day{history.back().day}.year();
}

} // namespace

ProgressTableModel::ProgressTableModel(QObject* parent) : QAbstractTableModel(parent)
{}

void ProgressTableModel::setHistory(const std::vector<DayFigures>& history, std::span<const GridTime> bestGrids)
{
    beginResetModel();
    m_history = history;
    m_withYear = spansYears(history);
    m_gridMilliseconds.assign(m_history.size(), std::nullopt);
    // Both oldest first: one walk pairs each grid's day with its row.
    auto grid = bestGrids.begin();
    for (std::size_t row = 0; row < m_history.size(); ++row) {
        while (grid != bestGrids.end() && grid->day < m_history[row].day)
            ++grid;
        if (grid != bestGrids.end() && grid->day == m_history[row].day)
            m_gridMilliseconds[row] = grid->milliseconds;
    }
    endResetModel();
}

int ProgressTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_history.size());
}

int ProgressTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ProgressTableModel::dayText(const DayFigures& figures) const
{
    return dayWords(figures.day, m_withYear);
}

QString ProgressTableModel::displayText(int row, int column) const
{
    const DayFigures& figures = m_history.at(static_cast<std::size_t>(row));
    const std::optional<std::int64_t>& grid = m_gridMilliseconds.at(static_cast<std::size_t>(row));
    switch (column) {
    case Day: return dayText(figures);
    case Answers: return numberWords(figures.answers);
    case Right: return percentWords(figures.right, figures.answers);
    case MedianTime: return secondsWords(figures.medianMilliseconds);
    case Fluent: return numberWords(figures.fluentFacts);
    case HundredGrid: return grid ? secondsWords(*grid) : QString();
    default: return {};
    }
}

QString ProgressTableModel::accessibleText(int row, int column) const
{
    const DayFigures& figures = m_history.at(static_cast<std::size_t>(row));
    const std::optional<std::int64_t>& grid = m_gridMilliseconds.at(static_cast<std::size_t>(row));
    switch (column) {
    case Day: return dayText(figures);
    case Answers: return QStringLiteral("%1　こたえたかず　%2かい").arg(dayText(figures), numberWords(figures.answers));
    case Right:
        return QStringLiteral("%1　せいかい　%2（%3かいの　うち　%4かい）")
            .arg(dayText(figures), percentWords(figures.right, figures.answers), numberWords(figures.answers),
                 numberWords(figures.right));
    case MedianTime:
        return QStringLiteral("%1　じかん（まんなか）　%2")
            .arg(dayText(figures), secondsWords(figures.medianMilliseconds));
    case Fluent: return QStringLiteral("%1　すらすら　%2もん").arg(dayText(figures), numberWords(figures.fluentFacts));
    // An empty cell said aloud is nothing at all: it says there was no grid.
    case HundredGrid:
        return grid ? QStringLiteral("%1　ひゃくます　%2").arg(dayText(figures), secondsWords(*grid))
                    : QStringLiteral("%1　ひゃくます　なし").arg(dayText(figures));
    default: return {};
    }
}

QVariant ProgressTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return displayText(index.row(), index.column());
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: return accessibleText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() == Day ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                     : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant ProgressTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Day: return QStringLiteral("ひづけ");
    case Answers: return QStringLiteral("こたえたかず");
    case Right: return QStringLiteral("せいかい");
    case MedianTime: return QStringLiteral("じかん（まんなか）");
    case Fluent: return QStringLiteral("すらすら");
    case HundredGrid: return QStringLiteral("ひゃくます");
    default: return {};
    }
}

} // namespace tamireso
