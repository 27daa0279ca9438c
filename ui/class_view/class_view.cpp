#include "ui/class_view/class_view.h"

#include "drill/recitation_table.h"
#include "ui/class_view/table_labels.h"
#include "ui/common/qt_text.h"
#include "ui/common/zoom_keys.h"
#include "ui/common/fact_cell.h"
#include "ui/common/standing_look.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QThread>

namespace tamireso {

namespace {

constexpr int kNameColumn = 0;

QString number(int value)
{
    return toQString(fullWidthNumber(value));
}

constexpr int kFactCount = 100;
constexpr int kNameWidth = 160;
constexpr int kTableColumnWidth = 40;
// The zoom's steps, in percent, as far as a projector needs them.
constexpr std::array kZoomSteps{100, 125, 150, 175, 200, 250, 300};

// A designed length at a zoom, twice as long for large cells.
int cellLength(int design, int zoomPercent, bool large)
{
    return design * zoomPercent / 100 * (large ? 2 : 1);
}

// The fact of a column where there is one a fact: the name first, then ０×０ to ９×９
// as the child's own grid runs.
Fact factOfColumn(int column)
{
    return {(column - 1) / 10, (column - 1) % 10};
}

// The status line when the server cannot be read.
QString serverAwayLine(const ClassProblem& problem)
{
    return QStringLiteral("クラスのサーバーに　つながりません（%1）").arg(problem.forWindow());
}

QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

ClassView::ClassView(const ClassServerAddress& server, const QString& className, QWidget* parent)
    : ClassView(Source{[server, className](std::vector<ClassChild>& children) {
                           ClassServer connection(server);
                           return connection.readClass(className, children);
                       },
                       [server, className](const QString& learner, ServerLearnerAnswers& answers) {
                           ClassServer connection(server);
                           return connection.readLearner(className, learner, answers);
                       },
                       [server, className](std::vector<CsvAnswer>& answers) {
                           ClassServer connection(server);
                           return connection.readClassForCsv(className, answers);
                       }},
                className, parent)
{}

ClassView::ClassView(Source source, const QString& className, QWidget* parent)
    : QWidget(parent, Qt::Window), m_source(std::move(source)), m_className(className),
      m_chooseFile([this](const QString& suggested) {
          return QFileDialog::getSaveFileName(this, QStringLiteral("かきだす"), suggested,
                                              QStringLiteral("CSV (*.csv)"));
      })
{
    setObjectName(QStringLiteral("ClassView"));
    setWindowTitle(QStringLiteral("クラスのきろく　%1").arg(className));
    setAttribute(Qt::WA_DeleteOnClose);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("ClassGrid"));
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTextElideMode(Qt::ElideRight);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A child's row, by a click or by Enter, opens the child's own grid (not by the
    // view's "activated", which a double click would send after two clicks).
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { openChild(row); });
    m_grid->installEventFilter(this);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ClassStatus"));
    m_status->setWordWrap(true);
    m_weakest = new QLabel(this);
    m_weakest->setObjectName(QStringLiteral("ClassWeakest"));
    m_weakest->setWordWrap(true);
    m_weakest->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_quiet = new QLabel(this);
    m_quiet->setObjectName(QStringLiteral("ClassQuiet"));
    m_quiet->setWordWrap(true);
    m_quiet->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_reload = new QPushButton(QStringLiteral("よみなおす"), this);
    m_export = new QPushButton(QStringLiteral("かきだす"), this);
    m_export->setToolTip(QStringLiteral("クラスの　こたえを　ぜんぶ　CSVに　かきだします"));
    connect(m_export, &QPushButton::clicked, this, &ClassView::exportCsv);
    auto* close = new QPushButton(QStringLiteral("とじる"), this);
    connect(m_reload, &QPushButton::clicked, this, &ClassView::reload);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    m_tableLabels = new TableLabels(m_grid, this);
    m_tableLabels->hide();
    m_key = standingKeyRow(this);
    m_largeCells = new QCheckBox(QStringLiteral("おおきな　ます"), this);
    m_largeCells->setToolTip(QStringLiteral("ますを　２ばいに　します（プロジェクターで　みるとき）"));
    m_hideNames = new QCheckBox(QStringLiteral("なまえを　かくす"), this);
    m_hideNames->setToolTip(QStringLiteral("なまえの　かわりに　ばんごうを　だします"));
    connect(m_largeCells, &QCheckBox::toggled, this, &ClassView::applySizes);
    connect(m_hideNames, &QCheckBox::toggled, this, &ClassView::fillRows);
    const auto zoomKey = [this](const QList<QKeySequence>& keys, auto step) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, step);
    };
    zoomKey(zoomInKeys(), [this] {
        const auto* above = std::ranges::upper_bound(kZoomSteps, m_zoomPercent);
        setZoom(above == kZoomSteps.end() ? kZoomSteps.back() : *above);
    });
    zoomKey(zoomOutKeys(), [this] {
        const auto* below = std::ranges::lower_bound(kZoomSteps, m_zoomPercent);
        setZoom(below == kZoomSteps.begin() ? kZoomSteps.front() : *(below - 1));
    });
    zoomKey(zoomResetKeys(), [this] { setZoom(kZoomSteps.front()); });

    auto* options = new QHBoxLayout;
    options->addWidget(m_key, 1);
    options->addWidget(m_largeCells);
    options->addWidget(m_hideNames);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_reload);
    buttons->addWidget(m_export);
    buttons->addWidget(close);
    // The class's two lines under the grid, the window's whole width: long lists of
    // names and facts wrap there rather than squeeze the grid.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tableLabels);
    layout->addWidget(m_grid, 1);
    layout->addLayout(options);
    layout->addWidget(m_weakest);
    layout->addWidget(m_quiet);
    layout->addLayout(buttons);
    m_designFont = font();
    m_designRowHeight = m_grid->verticalHeader()->defaultSectionSize();
    setColumns(false);
    resize(720, 560);

    reload();
}

ClassView::~ClassView() = default;

template <typename Result>
void ClassView::offTheWindowsThread(std::function<void(Result&)> work, std::function<void(const Result&)> done)
{
    auto result = std::make_shared<Result>();
    QThread* thread = QThread::create([work = std::move(work), result] { work(*result); });
    // A server that does not answer holds its thread until libpq gives up; the view
    // does not wait for it, and what it brings then goes nowhere.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [done = std::move(done), result] { done(*result); });
    thread->start();
}

void ClassView::reload()
{
    if (m_reading)
        return;
    m_reading = true;
    m_reload->setEnabled(false);
    m_status->setText(QStringLiteral("よみこんでいます…"));
    setCursor(Qt::BusyCursor);
    const QDateTime weekStart = startOfWeek(QDateTime::fromMSecsSinceEpoch(m_wallClock->msSinceEpoch()));
    offTheWindowsThread<Reading>(
        [read = m_source.read, weekStart](Reading& reading) {
            std::vector<ClassChild> children;
            reading.problem = read(children);
            if (!reading.problem)
                reading.report = classReport(std::move(children), weekStart);
        },
        [this](const Reading& reading) { showReading(reading); });
}

void ClassView::showReading(const Reading& reading)
{
    m_reading = false;
    unsetCursor();
    m_reload->setEnabled(true);
    if (reading.problem) {
        // What was shown stays: a teacher keeps the last picture while the server is away.
        m_status->setText(serverAwayLine(*reading.problem));
        emit loaded();
        return;
    }
    m_report = reading.report;
    m_status->setText(m_report.children.empty() ? QStringLiteral("このクラスには　まだ　こたえが　ありません")
                                                : QString());
    fillRows();
    QStringList weakest;
    for (const Fact& fact : m_report.weakestFacts)
        weakest.append(toQString(factText(fact)));
    m_weakest->setText(QStringLiteral("クラスの　にがてな　もんだい：%1")
                           .arg(weakest.isEmpty() ? QStringLiteral("なし") : weakest.join(u'、')));
    QStringList quiet;
    for (const QString& name : m_report.quietThisWeek)
        quiet.append(learnerCaption(name));
    m_quiet->setText(quiet.isEmpty()
                         ? QStringLiteral("こんしゅうは　みんな　こたえています")
                         : QStringLiteral("こんしゅう　まだ　こたえていない　こ：%1").arg(quiet.join(u'、')));
    emit loaded();
}

// The class's answers, with the class and the PC of each: the record's CSV, its
// activity column included, with two columns more. Read and written off the window's thread.
void ClassView::exportCsv()
{
    if (m_exporting)
        return;
    QString part = m_className;
    part.replace(u'/', u'_');
    const QString path = m_chooseFile(QDir::home().filePath(QStringLiteral("tamireso-class-%1.csv").arg(part)));
    if (path.isEmpty())
        return;
    m_exporting = true;
    m_export->setEnabled(false);
    m_status->setText(QStringLiteral("かきだしています…"));
    offTheWindowsThread<QString>(
        [readForCsv = m_source.readForCsv, path](QString& said) {
            std::vector<CsvAnswer> answers;
            if (const auto problem = readForCsv(answers))
                said = serverAwayLine(*problem);
            else if (const auto written = exportAnswersCsv(
                         path, {QStringLiteral("activity"), QStringLiteral("class"), QStringLiteral("device")},
                         answers))
                said = written->forWindow();
            else
                said = QStringLiteral("%1 に かきだしました").arg(QDir::toNativeSeparators(path));
        },
        [this](const QString& said) {
            m_exporting = false;
            m_export->setEnabled(true);
            m_status->setText(said);
            emit exported();
        });
}

void ClassView::setColumns(bool facts)
{
    m_showsFacts = facts;
    m_grid->setColumnCount(1 + (facts ? kFactCount : 10));
    m_grid->setAccessibleName(facts ? QStringLiteral("クラスの　こどもと　もんだい")
                                    : QStringLiteral("クラスの　こどもと　だん"));
    m_grid->setHorizontalHeaderItem(kNameColumn, new QTableWidgetItem(QStringLiteral("なまえ")));
    for (int column = 1; column < m_grid->columnCount(); ++column) {
        // A fact's column is too narrow for "７×８": it shows the multiplier, and each
        // table's ０ starts a run of ten.
        const QString said =
            facts ? toQString(factText(factOfColumn(column))) : QStringLiteral("%1のだん").arg(number(column - 1));
        auto* header = new QTableWidgetItem(number(facts ? factOfColumn(column).multiplier : column - 1));
        header->setToolTip(said);
        header->setData(Qt::AccessibleTextRole, said);
        m_grid->setHorizontalHeaderItem(column, header);
    }
    m_tableLabels->setVisible(facts);
    applySizes();
}

void ClassView::fillRows()
{
    m_grid->setRowCount(static_cast<int>(m_report.children.size()));
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const ClassChild& child = m_report.children.at(static_cast<std::size_t>(row));
        const QString name = shownName(static_cast<std::size_t>(row));
        QTableWidgetItem* nameItem = readOnlyItem(name);
        nameItem->setToolTip(name);
        m_grid->setItem(row, kNameColumn, nameItem);
        for (int column = 1; column < m_grid->columnCount(); ++column) {
            const FactStanding standing = m_showsFacts ? child.progress[factOfColumn(column)].standing
                                                       : tableStanding(child.progress, column - 1);
            const QString what = m_showsFacts ? toQString(factText(factOfColumn(column)))
                                              : QStringLiteral("%1のだん").arg(number(column - 1));
            // The standing's mark on its colour, as in the child's own grid: colour
            // alone tells nothing to some.
            QTableWidgetItem* item = readOnlyItem(standingMark(standing));
            // Not selectable: a chosen row marks its name and keeps its colours.
            item->setFlags(Qt::ItemIsEnabled);
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(standingColour(standing));
            item->setForeground(QColor(0x22, 0x22, 0x22));
            const QString said = QStringLiteral("%1　%2　%3").arg(name, what, standingWord(standing));
            item->setData(Qt::AccessibleTextRole, said);
            item->setToolTip(said);
            m_grid->setItem(row, column, item);
        }
    }
}

QString ClassView::shownName(std::size_t row) const
{
    if (m_hideNames->isChecked())
        return number(static_cast<int>(row) + 1);
    return learnerCaption(m_report.children.at(row).name);
}

int ClassView::factColumnWidth() const
{
    return cellLength(kFactColumnWidth, m_zoomPercent, m_largeCells->isChecked());
}

void ClassView::setZoom(int percent)
{
    m_zoomPercent = std::clamp(percent, kZoomSteps.front(), kZoomSteps.back());
    QFont zoomed = m_designFont;
    if (zoomed.pixelSize() > 0)
        zoomed.setPixelSize(std::max(1, zoomed.pixelSize() * m_zoomPercent / 100));
    else
        zoomed.setPointSizeF(zoomed.pointSizeF() * m_zoomPercent / 100.0);
    setFont(zoomed);
    applySizes();
}

void ClassView::applySizes()
{
    const bool large = m_largeCells->isChecked();
    const int cell = m_showsFacts ? factColumnWidth() : cellLength(kTableColumnWidth, m_zoomPercent, large);
    m_grid->horizontalHeader()->setMinimumSectionSize(std::min(cell, factColumnWidth()));
    m_grid->setColumnWidth(kNameColumn, cellLength(kNameWidth, m_zoomPercent, false));
    for (int column = 1; column < m_grid->columnCount(); ++column)
        m_grid->setColumnWidth(column, cell);
    // A row as tall as the style makes it at the designed type, grown with the zoom,
    // and twice that with large cells.
    m_grid->verticalHeader()->setDefaultSectionSize(cellLength(m_designRowHeight, m_zoomPercent, large));
    fillRows();
    m_tableLabels->updateGeometry();
    m_tableLabels->update();
    fitColumns();
}

void ClassView::fitColumns()
{
    // What the grid has beside the names, with room for its frame and a scroll bar.
    const int room = m_grid->width() - m_grid->columnWidth(kNameColumn) - 2 * m_grid->frameWidth() -
                     m_grid->verticalScrollBar()->sizeHint().width();
    const bool facts = room >= kFactCount * factColumnWidth();
    if (facts != m_showsFacts)
        setColumns(facts);
}

void ClassView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

bool ClassView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->currentRow() >= 0) {
            openChild(m_grid->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ClassView::openChild(int row)
{
    if (m_openingChild || row < 0 || row >= static_cast<int>(m_report.children.size()))
        return;
    // The overview's colours come from the server's figures; the child's own grid also
    // shows each fact's median time, which needs every answer of the child.
    m_openingChild = true;
    m_status->setText(QStringLiteral("よみこんでいます…"));
    setCursor(Qt::BusyCursor);
    struct ChildReading {
        std::optional<ClassProblem> problem;
        ClassChild child;
    };
    offTheWindowsThread<ChildReading>(
        [readLearner = m_source.readLearner,
         name = m_report.children.at(static_cast<std::size_t>(row)).name](ChildReading& reading) {
            ServerLearnerAnswers answers;
            reading.problem = readLearner(name, answers);
            if (!reading.problem)
                reading.child = classChildOf(answers);
        },
        [this](const ChildReading& reading) {
            m_openingChild = false;
            unsetCursor();
            if (reading.problem) {
                m_status->setText(serverAwayLine(*reading.problem));
                emit childOpened(nullptr);
                return;
            }
            m_status->setText(QString());
            emit childOpened(showChild(reading.child));
        });
}

QWidget* ClassView::showChild(const ClassChild& child)
{
    auto* window = new QWidget(this, Qt::Window);
    window->setObjectName(QStringLiteral("ClassChild"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("%1の　きろく").arg(learnerCaption(child.name)));
    auto* grid = new QGridLayout;
    const QDate today = QDate::currentDate();
    for (int a = 0; a <= 9; ++a) {
        for (int b = 0; b <= 9; ++b) {
            auto* cell = new FactCell(a, b, window);
            cell->setFigures(child.progress.at(a, b), today);
            grid->addWidget(cell, a, b);
        }
    }
    auto* close = new QPushButton(QStringLiteral("とじる"), window);
    connect(close, &QPushButton::clicked, window, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, window, &QWidget::close);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(grid);
    layout->addWidget(close, 0, Qt::AlignRight);
    window->show();
    return window;
}

} // namespace tamireso
