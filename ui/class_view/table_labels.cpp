#include "ui/class_view/table_labels.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>

namespace tamireso {

TableLabels::TableLabels(QTableWidget* grid, QWidget* parent) : QWidget(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("ClassTableLabels"));
    // The headers under it say each run's name to a screen reader already.
    setAccessibleName(QStringLiteral("れつの　なまえ"));
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
}

void TableLabels::setRuns(std::vector<Run> runs)
{
    m_runs = std::move(runs);
    update();
}

QSize TableLabels::sizeHint() const
{
    return {0, fontMetrics().height() + 6};
}

void TableLabels::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // The grid is a sibling, not a child: both are placed through the window.
    const int origin = m_grid->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    for (std::size_t index = 0; index < m_runs.size(); ++index) {
        const Run& run = m_runs.at(index);
        if (run.last >= m_grid->columnCount())
            continue;
        const int left = origin + m_grid->columnViewportPosition(run.first);
        const int right = origin + m_grid->columnViewportPosition(run.last) + m_grid->columnWidth(run.last);
        const QRect box(left, 0, right - left, height());
        // Every other run shaded, so that where one ends and the next begins shows.
        painter.fillRect(box.adjusted(1, 1, -1, -1),
                         index % 2 == 0 ? QColor(0xe8, 0xe8, 0xe8) : QColor(0xf6, 0xf6, 0xf6));
        painter.setPen(QColor(0x22, 0x22, 0x22));
        painter.drawText(box, Qt::AlignCenter, fontMetrics().elidedText(run.text, Qt::ElideRight, box.width()));
    }
}

} // namespace tamireso
