// The chart of a learner's weeks, handed out to the きろく view at its first "グラフ".

#include "ui/on_demand/on_demand.h"
#include "ui/progress_chart/progress_chart.h"

#include <QObject>

#include <utility>

namespace tamireso {

class ChartPlugin : public QObject, public ChartFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TamiresoChartFactory_iid)
    Q_INTERFACES(tamireso::ChartFactory)

public:
    QWidget* create(std::vector<DayFigures> history, std::vector<GridTime> gridTimes, QWidget* parent) override
    {
        auto* chart = new ProgressChart(parent);
        chart->setHistory(std::move(history), gridTimes);
        return chart;
    }
};

} // namespace tamireso

#include "chart_plugin.moc"
