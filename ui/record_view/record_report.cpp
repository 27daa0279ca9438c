#include "ui/record_view/record_report.h"

#include "paper/japanese_font.h"
#include "paper/record_page.h"
#include "record/recorder.h"
#include "ui/record_view/record_view.h"

#include <QAction>
#include <QDate>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamireso {

RecordReport::RecordReport(Recorder& recorder, QWidget& view, std::function<QString()> learner,
                           std::function<void(const QString&)> say)
    : QObject(&view), m_recorder(recorder), m_view(view), m_learner(std::move(learner)), m_say(std::move(say)),
      m_chartButton(new QPushButton(QStringLiteral("グラフ"), &view)),
      m_print(new PrintButton(QStringLiteral("いんさつ"), &view))
{
    m_chartButton->setAccessibleName(QStringLiteral("ひごとの　グラフ"));
    m_chartButton->setToolTip(
        QStringLiteral("ひごとの　こたえた　かず、せいかい、じかん、すらすらを　グラフと　ひょうで　みます"));
    m_print->setToolTip(QStringLiteral("この　きろくを　１まいに　いんさつします"));
    connect(m_chartButton, &QPushButton::clicked, this, [this] { ask(Wanted::Chart); });
    connect(m_print, &PrintButton::printAsked, this,
            [this](PrintTarget target) { ask(target == PrintTarget::Printer ? Wanted::Printer : Wanted::Pdf); });
    connect(m_print, &PrintButton::finished, this, [this](const QString& line) {
        if (!line.isEmpty())
            m_say(line);
    });
    connect(&m_recorder, &Recorder::reportRead, this, &RecordReport::arrived);
    // Once the grid is in (its reading comes first on the record's thread), the report
    // is read ahead, and the chart's plug-in loaded and warmed up while the view is
    // looked at: a press on "グラフ" then only builds and draws the chart, where a long
    // record would otherwise take a third of a second to read first, and the first
    // chart three times as long as any later one.
    connect(&m_recorder, &Recorder::progressRead, this, [this](const QString& whose) {
        if (whose == m_learner() && !m_ready && !m_reading)
            ask(std::nullopt);
    });
    // A learner renamed, joined or removed has another report.
    const auto forget = [this] { m_ready.reset(); };
    connect(&m_recorder, &Recorder::learnerRenamed, this, forget);
    connect(&m_recorder, &Recorder::learnerRemoved, this, forget);
}

void RecordReport::ask(std::optional<Wanted> wanted)
{
    if (wanted)
        m_wanted = wanted;
    const QString learner = m_learner();
    if (m_ready && m_ready->learner == learner) {
        arrived(learner, m_ready->report, {});
        return;
    }
    if (m_reading && m_readingFor == learner)
        return; // on its way
    m_reading = true;
    m_readingFor = learner;
    m_recorder.readReport(learner);
}

void RecordReport::arrived(const QString& learner, const LearnerReport& report, const QString& problem)
{
    if (m_reading && learner == m_readingFor) {
        m_reading = false;
        if (problem.isEmpty())
            m_ready = Ready{learner, report};
    }
    if (!m_wanted || learner != m_learner())
        return;
    const Wanted wanted = *m_wanted;
    m_wanted.reset();
    if (!problem.isEmpty()) {
        m_say(QStringLiteral("よめません：") + problem);
        return;
    }
    if (wanted == Wanted::Chart) {
        openChart(learner, report);
        return;
    }
    const std::optional<QString> family = japaneseFontFamily();
    if (!family) {
        m_say(QStringLiteral("いんさつ　できません：にほんごの　フォントが　ありません（fonts-noto-cjk）"));
        return;
    }
    RecordPageRequest request{learner, report, QDate::currentDate(), PaperSize::A4};
    const QString name = suggestedCsvName(learner);
    m_print->print(wanted == Wanted::Printer ? PrintTarget::Printer : PrintTarget::Pdf, recordPageTitle(learner),
                   name.left(name.size() - 4) + QStringLiteral(".pdf"),
                   [request, family = *family](QPagedPaintDevice& device, PaperSize paper) mutable {
                       request.paper = paper;
                       return paintRecordPage(device, request, family);
                   });
}

void RecordReport::openChart(const QString& learner, const LearnerReport& report)
{
    QString why;
    ChartFactory* factory = chartFactory(&why);
    if (!factory) {
        m_say(why);
        return;
    }
    delete m_chartWindow;
    // A window of its own over the view, so that the grid stays in sight beside it.
    m_chartWindow = new QWidget(&m_view, Qt::Window);
    m_chartWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_chartWindow->setWindowTitle(QStringLiteral("グラフ：%1").arg(learnerCaption(learner)));
    m_chartWindow->setAccessibleName(m_chartWindow->windowTitle());
    auto* layout = new QVBoxLayout(m_chartWindow);
    QWidget* chart = factory->create(report.history, report.gridTimes, m_chartWindow);
    layout->addWidget(chart);
    auto* close = new QPushButton(QStringLiteral("とじる"), m_chartWindow);
    connect(close, &QPushButton::clicked, m_chartWindow, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Room for both charts' scales whole on either side.
    m_chartWindow->resize(900, 700);
    // Esc closes it, as it closes the view under it.
    auto* leave = new QAction(m_chartWindow);
    leave->setShortcut(QKeySequence(Qt::Key_Escape));
    m_chartWindow->addAction(leave);
    connect(leave, &QAction::triggered, m_chartWindow, &QWidget::close);
    m_chartWindow->show();
    m_chartWindow->activateWindow();
}

} // namespace tamireso
