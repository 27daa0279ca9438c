/*
 * Shows a teacher one class as a grid, a row for a child and coloured cells for how well the
 * tables or the single facts are known, with forecasts, a CSV export and edits of the class's list
 * of names. Reads and changes go through the functions of m_source, run on threads of their own by
 * offTheWindowsThread, and their results come back to the window's thread, where the widgets are
 * touched. reload() leads to showReading(), which fills the shared row state (m_shown, m_apartRow)
 * and then starts readForecasts(). setColumns(), applySizes(), fillRows() and fitColumns() draw
 * that state again at the current zoom and width without reading anything. Flags such as
 * m_reading, m_foretelling and m_editing keep one task of each kind running at a time, and must be
 * cleared before that task is started again.
 */
#include "ui/class_view/class_view.h"

#include "drill/recitation_table.h"
#include "practice/forecast.h"
#include "record/learner_clock.h"
#include "ui/common/qt_text.h"
#include "ui/common/question_box.h"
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
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QThread>

namespace tamireso {

namespace {

// The grid's columns run in a fixed order: the name at 0, the standings from 1, then the
// forecast's two where the source can read them.
constexpr int kNameColumn = 0;

QString number(int value)
{
    return toQString(fullWidthNumber(value));
}

// Ten tables of ten facts. It is both the number of fact columns and what fitColumns multiplies by
// a fact's width to see whether they fit.
constexpr int kFactCount = 100;
constexpr int kNameWidth = 160;
constexpr int kTableColumnWidth = 40;
// The zoom's steps, in percent, as far as a projector needs them.
constexpr std::array kZoomSteps{100, 125, 150, 175, 200, 250, 300};

// A designed length at a zoom, twice as long for large cells.
int cellLength(int design, int zoomPercent, bool large)
{
    // Multiplied before it is divided, so that whole numbers keep the percent: 40 at 125 gives
    // 5000 / 100 = 50, and 100 for large cells. The doubling follows the rounding, so 33 at 125
    // gives 41 and then 82.
    return design * zoomPercent / 100 * (large ? 2 : 1);
}

// The fact of a column where there is one a fact: the name first, then ０×０ to ９×９
// as the child's own grid runs.
Fact factOfColumn(int column)
{
    // Column 1 gives 0 and 0, and column 79 gives 78 / 10 = 7 and 78 % 10 = 8, which is ７×８. The
    // column must be at least 1: the name's column 0 would give a remainder of -1.
    return {(column - 1) / 10, (column - 1) % 10};
}

// The status line when the server cannot be read.
QString serverAwayLine(const ClassProblem& problem)
{
    return QStringLiteral("クラスのサーバーに　つながりません（%1）").arg(problem.forWindow());
}

// The class on the server. Each read connects on the thread that reads, as Qt's
// connections must be used on the thread that made them.
ClassView::Source sourceOf(const ClassServerAddress& server, const QString& className)
{
    // The functions stand in the order of Source's members: read, readLearner, readForCsv,
    // readNames, editNames, readForForecast, readForForecasts. Each holds its own copy of the
    // server and the class's name, so it can still run on its thread after the caller's
    // references, or the view itself, are gone.
    return {[server, className](std::vector<ClassChild>& children) {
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
            },
            [server, className](QStringList& names) {
                ClassServer connection(server);
                return connection.readClassList(className, names);
            },
            [server, className](const ClassListEdit& edit, ClassListOutcome& outcome) {
                ClassServer connection(server);
                return editClassList(connection, className, edit, outcome);
            },
            [server, className](const QString& learner, std::vector<StoredAnswer>& answers) {
                ClassServer connection(server);
                return connection.readLearnerAnswers(className, learner, answers);
            },
            [server, className](std::vector<ServerLearnerTimes>& learners) {
                ClassServer connection(server);
                return connection.readClassForForecast(className, learners);
            }};
}

// What a child's answers foretell of a week away, as their own きろく works it out from
// their record.
Forecast weekAwayOf(const ServerLearnerTimes& learner, std::int64_t nowMs)
{
    // The answers are replayed in the order given into a fresh state, which the forecast is then
    // worked out from. An answer with nothing given goes in as -1. nowMs must be on the learner
    // clock's scale, as learnerClockMs gives it, because the answers' times are brought to that
    // scale too.
    LearnerState state;
    LearnerClock clock;
    for (const ServerLearnerTimes::Answer& answer : learner.answers)
        state.add({answer.fact, answer.given.value_or(-1), answer.correct, answer.milliseconds,
                   clock.fromUtcMs(answer.answeredAtMs), answer.order, answer.activity});
    return forecast(state, nowMs);
}

// Changing this number alone is not enough: fillRows, applySizes and fitColumns handle the two
// columns one by one, as the first and the one after it.
constexpr int kForecastColumnCount = 2;
// The forecast's words: the run's over both columns, and each column's, which come
// before its figure in the child's own line.
const QString kForecastRun = QStringLiteral("１しゅうかん　やすんだら　よそう");
// Both headers are also measured in applySizes, so a longer word widens its column by itself.
const QString kAutomaticHeader = QStringLiteral("すらすら");
const QString kTimedCheckHeader = QStringLiteral("じかんチェック");

// The flags leave out Qt::ItemIsEditable. Callers narrow them further to Qt::ItemIsEnabled for
// cells that a chosen row must not mark.
QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// Replays one child's answers, whose times are the record's text, into a state and words its
// forecast. No answers give an empty string, which readChildForecast takes as nothing to show.
QString forecastLineOf(const std::vector<StoredAnswer>& answers, const QDateTime& now)
{
    if (answers.empty())
        return {};
    LearnerState state;
    LearnerClock clock;
    for (const StoredAnswer& answer : answers)
        state.add({answer.fact, answer.given.value_or(-1), answer.correct, answer.milliseconds,
                   clock.fromRecordText(answer.answeredAt), answer.order, answer.activity});
    return toQString(forecastText(forecast(state, learnerClockMs(now))));
}

// The same line for answers whose times come as UTC milliseconds, with the same empty string for a
// child without answers.
QString forecastLineOf(const ServerLearnerTimes& learner, const QDateTime& now)
{
    if (learner.answers.empty())
        return {};
    return toQString(forecastText(weekAwayOf(learner, learnerClockMs(now))));
}

// The constructor it hands over to has already started the first reading, so the risk is added
// afterwards to a status line in use: setTransportRisk puts its words under the text standing
// there.
ClassView::ClassView(const ClassServerAddress& server, const QString& className, QWidget* parent)
    : ClassView(sourceOf(server, className), className, parent)
{
    setTransportRisk(transportRisk(server), server.host);
}

// Builds the widgets, lays them out, sizes the columns and starts the first reading, in that
// order. m_source has to be set before the columns are made, since forecastColumn() asks it
// whether there are any forecasts.
ClassView::ClassView(Source source, const QString& className, QWidget* parent)
    : QWidget(parent, Qt::Window), m_source(std::move(source)), m_className(className),
      m_chooseFile([this](const QString& suggested) {
          return QFileDialog::getSaveFileName(this, QStringLiteral("かきだす"), suggested,
                                              QStringLiteral("CSV (*.csv)"));
      })
{
    setObjectName(QStringLiteral("ClassView"));
    setWindowTitle(QStringLiteral("クラスのきろく　%1").arg(className));
    // Closing the window deletes the view, so it has to be made with new. Threads still reading
    // then have no view to report to, as their results are connected with the view as receiver.
    setAttribute(Qt::WA_DeleteOnClose);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("ClassGrid"));
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTextElideMode(Qt::ElideRight);
    // The widths come from applySizes alone; a column dragged wider by hand would upset the
    // reckoning in fitColumns.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A child's row, by a click or by Enter, opens the child's own grid (not by the
    // view's "activated", which a double click would send after two clicks).
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { openChild(row); });
    // The grid's key presses pass through eventFilter first, which opens the chosen child on
    // Enter.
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
    m_addName = new QPushButton(QStringLiteral("なまえを　ふやす"), this);
    m_addName->setToolTip(QStringLiteral("クラスの　なまえの　リストに　なまえを　いれます"));
    m_renameName = new QPushButton(QStringLiteral("なまえを　かえる"), this);
    m_renameName->setToolTip(QStringLiteral("えらんだ　こどもの　なまえを　かえます（こたえも　いっしょに）"));
    m_mergeNames = new QPushButton(QStringLiteral("ひとつに　する"), this);
    m_mergeNames->setToolTip(QStringLiteral("えらんだ　なまえの　こたえを　ほかの　なまえに　まとめます"));
    m_removeName = new QPushButton(QStringLiteral("リストから　はずす"), this);
    m_removeName->setToolTip(QStringLiteral("えらんだ　なまえを　リストから　はずします（こたえは　のこります）"));
    connect(m_addName, &QPushButton::clicked, this, &ClassView::addName);
    connect(m_renameName, &QPushButton::clicked, this, &ClassView::renameChosen);
    connect(m_mergeNames, &QPushButton::clicked, this, &ClassView::mergeChosen);
    connect(m_removeName, &QPushButton::clicked, this, &ClassView::removeChosen);
    // The questions in the order of the members: one name, several names, a choice from a list, a
    // yes or no. A cancelled dialog gives an empty string, the same as an empty entry, so callers
    // need one test for both.
    m_questions = {[this](const QString& title, const QString& label, const QString& text) {
                       bool ok = false;
                       const QString typed = QInputDialog::getText(this, title, label, QLineEdit::Normal, text, &ok);
                       return ok ? typed : QString();
                   },
                   [this](const QString& title, const QString& label) {
                       bool ok = false;
                       const QString typed = QInputDialog::getMultiLineText(this, title, label, QString(), &ok);
                       return ok ? typed : QString();
                   },
                   [this](const QString& title, const QString& label, const QStringList& choices) {
                       bool ok = false;
                       // The false makes the list not editable, so the answer is one of the
                       // choices offered or, when cancelled, nothing.
                       const QString chosen = QInputDialog::getItem(this, title, label, choices, 0, false, &ok);
                       return ok ? chosen : QString();
                   },
                   [this](const QString& question) {
                       return askWithNoChosen(this, QStringLiteral("クラスの　なまえ"), question);
                   }};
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
    // Large cells change widths and heights, so the sizes are set again, which also refills the
    // rows. Hiding the names changes texts alone, so refilling is enough.
    connect(m_largeCells, &QCheckBox::toggled, this, &ClassView::applySizes);
    connect(m_hideNames, &QCheckBox::toggled, this, &ClassView::fillRows);
    // The shortcuts belong to the window and not to a widget, so they work whether the grid, a
    // button or a check box has the focus.
    const auto zoomKey = [this](const QList<QKeySequence>& keys, auto step) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, step);
    };
    zoomKey(zoomInKeys(), [this] {
        // The first step above the present one: 150 goes to 175. At 300 there is none, the search
        // ends past the array, and the zoom stays at the last step.
        const auto* above = std::ranges::upper_bound(kZoomSteps, m_zoomPercent);
        setZoom(above == kZoomSteps.end() ? kZoomSteps.back() : *above);
    });
    zoomKey(zoomOutKeys(), [this] {
        // lower_bound finds the present step itself, so the one before it is the next smaller: 150
        // goes to 125. At 100 the search stops at the first step, which has nothing before it, and
        // the zoom stays.
        const auto* below = std::ranges::lower_bound(kZoomSteps, m_zoomPercent);
        setZoom(below == kZoomSteps.begin() ? kZoomSteps.front() : *(below - 1));
    });
    zoomKey(zoomResetKeys(), [this] { setZoom(kZoomSteps.front()); });

    auto* options = new QHBoxLayout;
    options->addWidget(m_key, 1);
    options->addWidget(m_largeCells);
    options->addWidget(m_hideNames);
    // The list's buttons on a row of their own, where the view keeps a list.
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch();
    for (QPushButton* button : {m_addName, m_renameName, m_mergeNames, m_removeName}) {
        button->setAutoDefault(false);
        // A source without editNames gets no list buttons. editList makes the same test again
        // before it does anything.
        button->setVisible(static_cast<bool>(m_source.editNames));
        listButtons->addWidget(button);
    }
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
    layout->addLayout(listButtons);
    layout->addLayout(buttons);
    // Font and row height are kept as they are before any zoom. Later sizes are worked out from
    // these and not from the last zoomed ones, so zooming in and out again returns to the same
    // sizes without gathering rounding errors.
    m_designFont = font();
    m_designRowHeight = m_grid->verticalHeader()->defaultSectionSize();
    // Starts with the ten tables. This runs applySizes, which reads the check boxes, the labels
    // and the two design sizes, so it has to come after all of them are set.
    setColumns(false);
    // Wide enough for every column of the tables and the forecast, and never narrower
    // than before the forecast had columns.
    int columns = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width() +
                  layout->contentsMargins().left() + layout->contentsMargins().right();
    // At the design size the name and the ten tables alone take 160 + 10 × 40 = 560; the
    // forecast's columns add what applySizes measured for their words.
    for (int column = 0; column < m_grid->columnCount(); ++column)
        columns += m_grid->columnWidth(column);
    resize(std::max(720, columns), 560);

    // Last, because the reading writes to the status line and the button at once, and its result
    // fills the grid and the lines under it.
    reload();
}

ClassView::~ClassView() = default;

// Runs work on a new thread and then done on the window's thread, both on one shared Result. The
// view is the receiver of the second connection, so Qt queues done to the view's thread, and drops
// it if the view is gone. For that reason work may hold copies but not the view itself, and must
// not touch a widget. Result has to be default constructible: its initial state is what work
// starts from.
template <typename Result>
void ClassView::offTheWindowsThread(std::function<void(Result&)> work, std::function<void(const Result&)> done)
{
    auto result = std::make_shared<Result>();
    QThread* thread = QThread::create([work = std::move(work), result] { work(*result); });
    // A server that does not answer holds its thread until libpq gives up; the view
    // does not wait for it, and what it brings then goes nowhere.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // By the time this signal arrives work has returned, so done reads the result without a lock.
    // The shared pointer keeps the result alive until both functions are let go.
    connect(thread, &QThread::finished, this, [done = std::move(done), result] { done(*result); });
    thread->start();
}

// The risk is kept in members of its own beside the status text, so that later messages do not
// wipe it out. None clears both the line and its detail.
void ClassView::setTransportRisk(TransportRisk risk, const QString& host)
{
    const QString fix = QStringLiteral("がっこうの　しょうめいしょを　~/.postgresql/root.crt に　おき、アドレスに　"
                                       "sslmode=verify-full を　つけてください");
    switch (risk) {
    case TransportRisk::None:
        m_transportLine.clear();
        m_transportDetail.clear();
        break;
    case TransportRisk::Unencrypted:
        m_transportLine = QStringLiteral("サーバーとの　つうしんが　あんごうかされていません");
        m_transportDetail =
            QStringLiteral("こたえと　なまえが　あんごうかされずに　%1 と　やりとりされます。%2").arg(host, fix);
        break;
    case TransportRisk::Unchecked:
        m_transportLine = QStringLiteral("サーバーが　ほんものか　たしかめていません");
        m_transportDetail = QStringLiteral("あんごうかは　されていますが、あいてが　ほんとうに　%1 か　どうかは　"
                                           "たしかめていません。%2")
                                .arg(host, fix);
        break;
    }
    // Shows the unchanged text together with the new line. The argument is the very member that
    // setStatus assigns to, which is harmless for a QString.
    setStatus(m_statusText);
}

// The one place that writes the status label. It joins the text and the transport line, leaving
// out whichever is empty: with an empty text the risk still stands there alone. The label also
// serves screen readers, so the accessible name and description are kept in step with what is
// seen.
void ClassView::setStatus(const QString& text)
{
    m_statusText = text;
    QStringList lines;
    for (const QString* line : {&m_statusText, &m_transportLine}) {
        if (!line->isEmpty())
            lines.append(*line);
    }
    const QString shown = lines.join(u'\n');
    m_status->setText(shown);
    m_status->setAccessibleName(shown);
    m_status->setToolTip(m_transportDetail);
    m_status->setAccessibleDescription(m_transportDetail);
}

// Starts one reading of the class, or notes that another is wanted if one is running. However many
// calls come meanwhile, one further reading follows, since m_readAgain only remembers that it was
// asked for.
void ClassView::reload()
{
    // A reading under way may have started before a change of the list: another follows.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    m_reload->setEnabled(false);
    setStatus(QStringLiteral("よみこんでいます…"));
    setCursor(Qt::BusyCursor);
    // The start of the week is fixed here on the window's thread, so the report and its list of
    // quiet children refer to the moment the reading was asked for, not to when the server
    // answered.
    const QDateTime weekStart = startOfWeek(QDateTime::fromMSecsSinceEpoch(m_wallClock->msSinceEpoch()));
    offTheWindowsThread<Reading>(
        [read = m_source.read, readNames = m_source.readNames, weekStart](Reading& reading) {
            std::vector<ClassChild> children;
            reading.problem = read(children);
            QStringList names;
            // A source without a list leaves the names empty. If the list cannot be read the whole
            // reading counts as failed, so that children are not sorted by a list that is missing.
            if (!reading.problem && readNames)
                reading.problem = readNames(names);
            if (!reading.problem) {
                // The children are moved into the report, so the roll after it has to take them
                // from reading.report and not from the vector, which is spent.
                reading.report = classReport(std::move(children), weekStart);
                reading.roll = classRoll(reading.report.children, names);
                reading.names = names;
            }
        },
        [this](const Reading& reading) {
            // This has to come first: it clears m_reading, without which the reload() below would
            // merely set m_readAgain again and nothing would be read.
            showReading(reading);
            if (m_readAgain) {
                m_readAgain = false;
                reload();
            }
        });
}

// Acts on the first showing alone; windows can be hidden and shown many times. If the first
// reading is still under way now, m_readBeforeShown is false and no second one is started: when
// that reading lands, showReading finds the view shown and goes on to the forecasts itself.
void ClassView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // What was read ahead may be some minutes old: the teacher sees it at once, and
    // what came since a moment later.
    if (m_readBeforeShown)
        reload();
}

// Takes over a finished reading on the window's thread. A success replaces the report, the list
// and the rows together; a failure keeps them and changes the status line and the forecasts.
void ClassView::showReading(const Reading& reading)
{
    m_reading = false;
    // Remembers whether this reading landed while the view was still hidden, which tells showEvent
    // to read once more.
    m_readBeforeShown = !m_shownOnce;
    unsetCursor();
    m_reload->setEnabled(true);
    if (reading.problem) {
        // What was shown stays: a teacher keeps the last picture while the server is away.
        // Not the forecasts, which are of a week from now.
        setStatus(serverAwayLine(*reading.problem));
        // The words kept from an edit belong to the reading that follows it. Left here after a
        // failure, they would turn up at some later reading as if the edit had just been made.
        m_saidAfterEdit.clear();
        m_forecasts.clear();
        fillRows();
        emit loaded();
        return;
    }
    m_report = reading.report;
    m_listNames = reading.names;
    m_shown = reading.roll.listed;
    // -1 stands for no dividing line. With 25 children on the list and 2 apart, m_shown holds 27
    // and the line is row 25, so the two apart are rows 26 and 27 but entries 25 and 26.
    // childOfRow and shownName undo this shift, and m_shown and m_apartRow must change together.
    m_apartRow = -1;
    if (!reading.roll.apart.empty()) {
        m_apartRow = static_cast<int>(m_shown.size());
        m_shown.insert(m_shown.end(), reading.roll.apart.begin(), reading.roll.apart.end());
    }
    // The outcome of an edit goes before the note that the class has no answers yet; with neither,
    // the reading line is cleared.
    setStatus(!m_saidAfterEdit.isEmpty() ? m_saidAfterEdit
              : m_report.children.empty() ? QStringLiteral("このクラスには　まだ　こたえが　ありません")
                                          : QString());
    m_saidAfterEdit.clear();
    // Until readForecasts brings new ones, the rows carry the forecasts of the reading before,
    // found by the child's name.
    fillRows();
    QStringList weakest;
    for (const Fact& fact : m_report.weakestFacts)
        weakest.append(toQString(factText(fact)));
    m_weakest->setText(QStringLiteral("クラスの　にがてな　もんだい：%1")
                           .arg(weakest.isEmpty() ? QStringLiteral("なし") : weakest.join(u'、')));
    QStringList quiet;
    for (const QString& name : m_report.quietThisWeek)
        quiet.append(learnerCaption(name));
    // A child of the list who has never answered has not answered this week either.
    for (const ClassChild& child : reading.roll.listed) {
        // The report may already count such a child as quiet, so the name is looked for first and
        // is not said twice.
        if (child.answers == 0 && !m_report.quietThisWeek.contains(child.name))
            quiet.append(learnerCaption(child.name));
    }
    m_quiet->setText(quiet.isEmpty()
                         ? QStringLiteral("こんしゅうは　みんな　こたえています")
                         : QStringLiteral("こんしゅう　まだ　こたえていない　こ：%1").arg(quiet.join(u'、')));
    emit loaded();
    // A view read ahead, hidden, waits to be shown: it reads the class again then, and
    // the forecasts after that.
    if (m_shownOnce)
        readForecasts();
}

// Reads the whole class's answers and works out a forecast for each child who has any. It keeps to
// one run at a time and repeats once if asked meanwhile, in the same way as reload().
void ClassView::readForecasts()
{
    if (!m_source.readForForecasts)
        return;
    if (m_foretelling) {
        m_foretellAgain = true;
        return;
    }
    m_foretelling = true;
    struct Foretelling {
        std::optional<ClassProblem> problem;
        QHash<QString, RowForecast> forecasts;
    };
    // Every answer of the class, the class's figures ten times over: on a thread of its
    // own once the rows are shown, so that they never wait for it.
    offTheWindowsThread<Foretelling>(
        [readForForecasts = m_source.readForForecasts,
         now = learnerClockMs(QDateTime::fromMSecsSinceEpoch(m_wallClock->msSinceEpoch()))](Foretelling& reading) {
            std::vector<ServerLearnerTimes> learners;
            reading.problem = readForForecasts(learners);
            if (reading.problem)
                return;
            for (const ServerLearnerTimes& learner : learners) {
                // A child without answers gets no entry, and fillRows leaves the two cells blank
                // for a name it does not find.
                if (learner.answers.empty())
                    continue;
                // The moment was taken once, before the thread began, so the children are all
                // foretold from the same time, however long the work takes.
                const Forecast week = weekAwayOf(learner, now);
                reading.forecasts.insert(
                    learner.learner,
                    {toQString(automaticText(week)), toQString(timedCheckText(week)), toQString(forecastText(week))});
            }
        },
        [this](const Foretelling& reading) {
            m_foretelling = false;
            // After a failure this is an empty table, as the work returned before filling it, so
            // the old forecasts go from the rows too.
            m_forecasts = reading.forecasts;
            if (reading.problem)
                setStatus(QStringLiteral("よそうを　よみこめません（%1）").arg(reading.problem->forWindow()));
            fillRows();
            emit forecastsRead();
            if (m_foretellAgain) {
                m_foretellAgain = false;
                readForecasts();
            }
        });
}

// The class's answers, with the class and the PC of each: the record's CSV, its
// activity column included, with two columns more. Read and written off the window's thread.
void ClassView::exportCsv()
{
    // A second click while an export runs is ignored. The button is also disabled, but not until a
    // path has been chosen.
    if (m_exporting)
        return;
    // A slash in the class's name would be taken for a folder in the suggested path: a class "1/2"
    // is offered as "tamireso-class-1_2.csv".
    QString part = m_className;
    part.replace(u'/', u'_');
    const QString path = m_chooseFile(QDir::home().filePath(QStringLiteral("tamireso-class-%1.csv").arg(part)));
    // An empty path means the dialog was cancelled. Nothing has been changed up to here, so there
    // is nothing to put back.
    if (path.isEmpty())
        return;
    m_exporting = true;
    m_export->setEnabled(false);
    setStatus(QStringLiteral("かきだしています…"));
    offTheWindowsThread<QString>(
        [readForCsv = m_source.readForCsv, path](QString& said) {
            std::vector<CsvAnswer> answers;
            // Both calls return something that tests true on a failure, so the first one that
            // fails decides what is said, and a file is not written when the answers could not be
            // read.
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
            setStatus(said);
            emit exported();
        });
}

// Columns 1 to this number hold standings; the name and the forecast are not counted.
int ClassView::standingColumns() const
{
    return m_showsFacts ? kFactCount : 10;
}

// The first of the two forecast columns, or -1 where the source has no forecasts for the class. It
// moves with the standings: 11 beside the ten tables, 101 beside the hundred facts.
int ClassView::forecastColumn() const
{
    return m_source.readForForecasts ? 1 + standingColumns() : -1;
}

// Switches the grid between a column a table and a column a fact, and makes the headers anew. The
// flag is set first because standingColumns() and forecastColumn() read it for everything below.
void ClassView::setColumns(bool facts)
{
    m_showsFacts = facts;
    m_grid->setColumnCount(1 + standingColumns() + (m_source.readForForecasts ? kForecastColumnCount : 0));
    m_grid->setAccessibleName(facts ? QStringLiteral("クラスの　こどもと　もんだい")
                                    : QStringLiteral("クラスの　こどもと　だん"));
    m_grid->setHorizontalHeaderItem(kNameColumn, new QTableWidgetItem(QStringLiteral("なまえ")));
    for (int column = 1; column <= standingColumns(); ++column) {
        // A fact's column is too narrow for "７×８": it shows the multiplier, and each
        // table's ０ starts a run of ten.
        const QString said =
            facts ? toQString(factText(factOfColumn(column))) : QStringLiteral("%1のだん").arg(number(column - 1));
        // Column 79 shows ８ here, while its tooltip and the screen reader get the whole ７×８.
        auto* header = new QTableWidgetItem(number(facts ? factOfColumn(column).multiplier : column - 1));
        header->setToolTip(said);
        header->setData(Qt::AccessibleTextRole, said);
        m_grid->setHorizontalHeaderItem(column, header);
    }
    std::vector<TableLabels::Run> runs;
    if (facts) {
        // Both ends of a run are included: the table of ７ spans columns 71 to 80.
        for (int table = 0; table <= 9; ++table)
            runs.push_back({1 + table * 10, 10 + table * 10, QStringLiteral("%1のだん").arg(number(table))});
    }
    if (const int first = forecastColumn(); first >= 0) {
        int column = first;
        for (const QString& word : {kAutomaticHeader, kTimedCheckHeader}) {
            auto* header = new QTableWidgetItem(word);
            const QString said = QStringLiteral("%1：%2").arg(kForecastRun, word);
            header->setToolTip(said);
            header->setData(Qt::AccessibleTextRole, said);
            m_grid->setHorizontalHeaderItem(column++, header);
        }
        runs.push_back({first, first + kForecastColumnCount - 1, kForecastRun});
    }
    // Asked before the runs are moved into the labels, as the vector is not to be relied on
    // afterwards. Ten tables without forecasts have no runs, and the labels are then hidden.
    m_tableLabels->setVisible(!runs.empty());
    m_tableLabels->setRuns(std::move(runs));
    // New columns come with default widths and empty cells; this sets the widths and fills the
    // rows.
    applySizes();
}

// Builds every cell again from m_shown, m_apartRow, m_forecasts and the check box for names.
// Whoever changes one of these has to call it, since the cells do not follow by themselves.
void ClassView::fillRows()
{
    // The dividing line may have moved since the last filling; its old span would lie over a
    // child's row and hide the standings.
    m_grid->clearSpans();
    m_grid->setRowCount(static_cast<int>(m_shown.size()) + (m_apartRow >= 0 ? 1 : 0));
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const ClassChild* shown = childOfRow(row);
        if (shown == nullptr) {
            // The names with answers that the list lacks, under a line of their own
            // across the grid: a mistyped name, or none chosen, for the teacher to merge.
            QTableWidgetItem* line =
                readOnlyItem(QStringLiteral("リストに　ない　なまえ（「ひとつに　する」で　まとめられます）"));
            // Not selectable, and childOfRow gives null for this row, so a click or Enter on it
            // opens nothing.
            line->setFlags(Qt::ItemIsEnabled);
            m_grid->setItem(row, kNameColumn, line);
            // Cells are replaced under the span as well. A child may have stood in this row
            // before, whose colours and spoken text would otherwise remain.
            for (int column = 1; column < m_grid->columnCount(); ++column)
                m_grid->setItem(row, column, readOnlyItem(QString()));
            m_grid->setSpan(row, kNameColumn, 1, m_grid->columnCount());
            continue;
        }
        const ClassChild& child = *shown;
        const QString name = shownName(static_cast<std::size_t>(row));
        // Looked up by the child's real name and not by the shown one, which is a number while
        // names are hidden.
        const auto foretold = m_forecasts.constFind(child.name);
        // The row says its forecast where a screen reader comes to it, on the name.
        const QString nameSaid =
            foretold == m_forecasts.cend() ? name : QStringLiteral("%1　%2").arg(name, foretold->line);
        QTableWidgetItem* nameItem = readOnlyItem(name);
        nameItem->setToolTip(nameSaid);
        nameItem->setData(Qt::AccessibleTextRole, nameSaid);
        m_grid->setItem(row, kNameColumn, nameItem);
        if (const int first = forecastColumn(); first >= 0) {
            int column = first;
            // A null pointer stands for a child without a forecast: the cell is still made, but
            // blank and without a tooltip, so that no figure from an earlier filling is left in
            // it.
            for (const QString* figure : {foretold == m_forecasts.cend() ? nullptr : &foretold->automatic,
                                          foretold == m_forecasts.cend() ? nullptr : &foretold->timedCheck}) {
                QTableWidgetItem* item = readOnlyItem(figure == nullptr ? QString() : *figure);
                item->setFlags(Qt::ItemIsEnabled);
                item->setTextAlignment(Qt::AlignCenter);
                if (figure != nullptr) {
                    item->setData(Qt::AccessibleTextRole, nameSaid);
                    item->setToolTip(nameSaid);
                }
                m_grid->setItem(row, column++, item);
            }
        }
        for (int column = 1; column <= standingColumns(); ++column) {
            // A fact's column shows that fact's own standing; a table's column shows one standing
            // for the table, worked out by tableStanding from the child's progress.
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
            // The ink is set along with the background, so the mark does not take its colour from
            // the window's palette.
            item->setForeground(QColor(0x22, 0x22, 0x22));
            // This uses the shown name, so with names hidden the tooltip and the screen reader
            // give the number too.
            const QString said = QStringLiteral("%1　%2　%3").arg(name, what, standingWord(standing));
            item->setData(Qt::AccessibleTextRole, said);
            item->setToolTip(said);
            m_grid->setItem(row, column, item);
        }
    }
}

// With names hidden, children are numbered from 1 and the dividing line takes no number. With the
// line at row 25, row 24 gives 25 and row 26 gives 26, so the count runs on without a gap.
QString ClassView::shownName(std::size_t row) const
{
    if (m_hideNames->isChecked())
        return number(static_cast<int>(m_apartRow >= 0 && static_cast<int>(row) > m_apartRow ? row : row + 1));
    const ClassChild* child = childOfRow(static_cast<int>(row));
    return child == nullptr ? QString() : learnerCaption(child->name);
}

// Gives the child of a grid row, or null for the dividing line, a negative row or one past the
// end. With the line at row 25, row 26 is entry 25 of m_shown. The pointer points into m_shown and
// holds only until showReading replaces it.
const ClassChild* ClassView::childOfRow(int row) const
{
    if (row < 0 || row == m_apartRow)
        return nullptr;
    const std::size_t index = static_cast<std::size_t>(m_apartRow >= 0 && row > m_apartRow ? row - 1 : row);
    return index < m_shown.size() ? &m_shown.at(index) : nullptr;
}

// The grid reports -1 when no cell is current, which childOfRow turns into null.
const ClassChild* ClassView::chosenChild() const
{
    return childOfRow(m_grid->currentRow());
}

// Asks for names, one a line, and sends them as a batch of additions. A cancelled question ends as
// an empty entry does, with no names and no edit.
void ClassView::addName()
{
    const QString typed = m_questions.names(QStringLiteral("なまえを　ふやす"),
                                            QStringLiteral("クラスの　リストに　いれる　なまえ（ひとり　１ぎょう）"));
    QStringList names;
    for (const QString& line : typed.split(u'\n')) {
        // Names are compared after classListName has put them in its form, so two lines that come
        // out the same are added once.
        const QString name = classListName(line);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    if (names.isEmpty())
        return;
    std::vector<ClassListEdit> edits;
    for (const QString& name : names)
        edits.push_back({ClassListEdit::Kind::Add, name, {}});
    // A list begun with the class already answering would put every child but one
    // apart: the children with answers may join it at once.
    if (m_listNames.isEmpty()) {
        // The typed names are left out as they are in the batch already, and answers without a
        // name are left out since there is no name to list. A no to the question still adds the
        // names that were typed.
        QStringList answered;
        for (const ClassChild& child : m_report.children) {
            if (!child.name.isEmpty() && !names.contains(child.name))
                answered.append(child.name);
        }
        if (!answered.isEmpty() &&
            m_questions.confirm(QStringLiteral("クラスの　なまえの　リストを　はじめます。いま　こたえの　ある　%1にん"
                                               "（%2）も　リストに　いれますか？")
                                    .arg(number(static_cast<int>(answered.size())), answered.join(u'、'))))
            for (const QString& other : answered)
                edits.push_back({ClassListEdit::Kind::Add, other, {}});
    }
    // The typed names stand before the others because editList reports on the first edit of the
    // batch.
    editList(edits);
}

// Works for any child's row, on the list or apart from it, since an apart name may simply be a
// mistyped one.
void ClassView::renameChosen()
{
    const ClassChild* child = chosenChild();
    if (child == nullptr) {
        setStatus(QStringLiteral("なまえを　えらんでください"));
        return;
    }
    // Copied before the question is asked. The dialog runs its own event loop, in which a reading
    // may land and replace m_shown, leaving the pointer to the child dangling. mergeChosen and
    // removeChosen copy the name for the same reason.
    const QString from = child->name;
    const QString to = m_questions.name(QStringLiteral("なまえを　かえる"),
                                        QStringLiteral("%1 の　あたらしい　なまえ").arg(learnerCaption(from)), from);
    if (to.isEmpty())
        return;
    editList({{ClassListEdit::Kind::Rename, from, to}});
}

void ClassView::mergeChosen()
{
    const ClassChild* child = chosenChild();
    if (child == nullptr) {
        setStatus(QStringLiteral("まとめる　なまえを　えらんでください"));
        return;
    }
    const QString from = child->name;
    // Into a child of the class, listed first; "なし" is nobody to merge into.
    QStringList others;
    // The answers without a name can be merged into somebody, but are not offered as the target.
    // The order is that of m_shown.
    for (const ClassChild& other : m_shown) {
        if (other.name != from && !other.name.isEmpty())
            others.append(other.name);
    }
    if (others.isEmpty()) {
        setStatus(QStringLiteral("まとめる　さきの　なまえが　ありません"));
        return;
    }
    const QString to =
        m_questions.choice(QStringLiteral("ひとつに　する"),
                           QStringLiteral("%1 の　こたえを　まとめる　さき").arg(learnerCaption(from)), others);
    // An empty answer means the choice was cancelled. The confirmation after it is asked before
    // anything is sent to the server.
    if (to.isEmpty())
        return;
    if (!m_questions.confirm(QStringLiteral("%1 の　こたえを　ぜんぶ　%2 に　まとめます。"
                                            "クラスの　パソコンの　きろくも　つぎに　つながったときに　まとまります。"
                                            "よろしいですか？")
                                 .arg(learnerCaption(from), learnerCaption(to))))
        return;
    editList({{ClassListEdit::Kind::Merge, from, to}});
}

// Asks for a name that is on the list: no row chosen and a row from below the dividing line get
// the same request.
void ClassView::removeChosen()
{
    const ClassChild* child = chosenChild();
    if (child == nullptr || !m_listNames.contains(child->name)) {
        setStatus(QStringLiteral("リストの　なまえを　えらんでください"));
        return;
    }
    const QString name = child->name;
    if (!m_questions.confirm(QStringLiteral("%1 を　リストから　はずします。こたえは　サーバーに　のこり、"
                                            "「リストに　ない　なまえ」に　でます。よろしいですか？")
                                 .arg(learnerCaption(name))))
        return;
    editList({{ClassListEdit::Kind::Remove, name, {}}});
}

// Sends the edits one after another on a thread and says how the first one went. A call while an
// edit is running is dropped, not kept for later.
void ClassView::editList(const std::vector<ClassListEdit>& edits)
{
    if (edits.empty() || m_editing || !m_source.editNames)
        return;
    m_editing = true;
    setStatus(QStringLiteral("かえています…"));
    struct Editing {
        std::optional<ClassProblem> problem;
        ClassListOutcome outcome = ClassListOutcome::Done;
    };
    offTheWindowsThread<Editing>(
        [editNames = m_source.editNames, edits](Editing& editing) {
            // The first is what the teacher asked for; the rest join a list it begins.
            for (const ClassListEdit& each : edits) {
                // A failure to reach the server stops the batch at any edit. An outcome other than
                // Done stops it only at the first: if that name is refused the others are not
                // sent, but one of the others being on the list already does not hold up the rest.
                ClassListOutcome outcome = ClassListOutcome::Done;
                editing.problem = editNames(each, outcome);
                // Compared by address, which needs the loop to go by reference; a copy would not
                // have the address of the first.
                if (&each == &edits.front())
                    editing.outcome = outcome;
                if (editing.problem || editing.outcome != ClassListOutcome::Done)
                    return;
            }
        },
        [this, edit = edits.front(), more = static_cast<int>(edits.size()) - 1](const Editing& editing) {
            m_editing = false;
            const QString name = learnerCaption(classListName(edit.name));
            const QString to = learnerCaption(classListName(edit.to));
            QString said;
            if (editing.problem) {
                said = QStringLiteral("リストを　かえられません（%1）").arg(editing.problem->forWindow());
            } else {
                switch (editing.outcome) {
                case ClassListOutcome::Done:
                    switch (edit.kind) {
                    case ClassListEdit::Kind::Add:
                        said = more > 0 ? QStringLiteral("%1 を　リストに　いれました（ほかに　%2にん）")
                                              .arg(name, number(more))
                                        : QStringLiteral("%1 を　リストに　いれました").arg(name);
                        break;
                    case ClassListEdit::Kind::Rename:
                        said = QStringLiteral("%1 を　%2 に　かえました").arg(name, to);
                        break;
                    case ClassListEdit::Kind::Merge:
                        said = QStringLiteral("%1 を　%2 に　まとめました").arg(name, to);
                        break;
                    case ClassListEdit::Kind::Remove:
                        said = QStringLiteral("%1 を　リストから　はずしました").arg(name);
                        break;
                    }
                    break;
                case ClassListOutcome::EmptyName:
                    said = QStringLiteral("なまえが　ありません。もじを　いれてください");
                    break;
                // Here the name in the way is the new one, so the message gives that one and not
                // the name that was to be changed.
                case ClassListOutcome::NameTaken:
                    said =
                        QStringLiteral("%1 は　もう　クラスに　います。「ひとつに　する」で　まとめられます").arg(to);
                    break;
                case ClassListOutcome::NotThere:
                    said = QStringLiteral("%1 は　この　クラスに　いません").arg(name);
                    break;
                case ClassListOutcome::AlreadyListed:
                    said = QStringLiteral("%1 は　もう　リストに　あります").arg(name);
                    break;
                }
            }
            const bool changed = !editing.problem && editing.outcome == ClassListOutcome::Done;
            if (changed) {
                // Said again once the class is read again, over "よみこんでいます…".
                m_saidAfterEdit = said;
                reload();
            }
            // After reload(), which has just put up its own line, so that the outcome is seen
            // while the class is being read.
            setStatus(said);
            emit listEdited();
        });
}

// The width a fact's column has or would have, whichever columns are shown. fitColumns needs it
// while the tables are showing, to judge whether the facts would fit.
int ClassView::factColumnWidth() const
{
    return cellLength(kFactColumnWidth, m_zoomPercent, m_largeCells->isChecked());
}

// Takes any percent and holds it between the first and the last step, then works the font out from
// the design font.
void ClassView::setZoom(int percent)
{
    m_zoomPercent = std::clamp(percent, kZoomSteps.front(), kZoomSteps.back());
    QFont zoomed = m_designFont;
    // A font set in points has a pixel size of -1, so the size is scaled in whichever unit the
    // font has: 13 pixels at 125 become 1625 / 100 = 16, and 10 points at 150 become 15.
    if (zoomed.pixelSize() > 0)
        zoomed.setPixelSize(std::max(1, zoomed.pixelSize() * m_zoomPercent / 100));
    else
        zoomed.setPointSizeF(zoomed.pointSizeF() * m_zoomPercent / 100.0);
    // Set before the sizes, because applySizes measures the forecast's words with the grid's and
    // the header's fonts, which take the new size from this one.
    setFont(zoomed);
    applySizes();
}

// Sets widths and heights for the zoom and the large cells, refills the rows, and ends by asking
// fitColumns whether the other set of columns now suits the window better.
void ClassView::applySizes()
{
    const bool large = m_largeCells->isChecked();
    const int cell = m_showsFacts ? factColumnWidth() : cellLength(kTableColumnWidth, m_zoomPercent, large);
    // The header does not make a section narrower than its minimum, and a style's own minimum may
    // be wider than a fact's column, so it is lowered before the widths are set.
    m_grid->horizontalHeader()->setMinimumSectionSize(std::min(cell, factColumnWidth()));
    // The name's column grows with the zoom but not with large cells, which leaves their added
    // width to the standings.
    m_grid->setColumnWidth(kNameColumn, cellLength(kNameWidth, m_zoomPercent, false));
    for (int column = 1; column <= standingColumns(); ++column)
        m_grid->setColumnWidth(column, cell);
    if (const int first = forecastColumn(); first >= 0) {
        // As wide as their words and figures at the type shown, large cells or not, and
        // together as wide as the words over them.
        const QFontMetrics cells(m_grid->font());
        const QFontMetrics headers(m_grid->horizontalHeader()->font());
        const int padding = 2 * cells.horizontalAdvance(u'　') / 3;
        // The figures here are samples for measuring and are not shown. Each column takes the
        // wider of its sample and its header, with two thirds of a full-width space added.
        int automatic = std::max(cells.horizontalAdvance(QStringLiteral("８８／８１こ")),
                                 headers.horizontalAdvance(kAutomaticHeader)) +
                        padding;
        int timedCheck = std::max(cells.horizontalAdvance(QStringLiteral("２５／２５てん")),
                                  headers.horizontalAdvance(kTimedCheckHeader)) +
                         padding;
        const int missing =
            m_tableLabels->fontMetrics().horizontalAdvance(kForecastRun) + padding - (automatic + timedCheck);
        // What the words above need beyond the two columns is shared out so that no pixel is lost
        // to halving: of 7 missing, 3 go to the first and 4 to the second.
        if (missing > 0) {
            automatic += missing / 2;
            timedCheck += missing - missing / 2;
        }
        m_grid->setColumnWidth(first, automatic);
        m_grid->setColumnWidth(first + 1, timedCheck);
    }
    // A row as tall as the style makes it at the designed type, grown with the zoom,
    // and twice that with large cells.
    m_grid->verticalHeader()->setDefaultSectionSize(cellLength(m_designRowHeight, m_zoomPercent, large));
    fillRows();
    // The labels stand over columns whose widths have just changed, and their font may have too,
    // so they are laid out and painted again.
    m_tableLabels->updateGeometry();
    m_tableLabels->update();
    fitColumns();
}

void ClassView::fitColumns()
{
    // What the grid has beside the names, with room for its frame and a scroll bar.
    int room = m_grid->width() - m_grid->columnWidth(kNameColumn) - 2 * m_grid->frameWidth() -
               m_grid->verticalScrollBar()->sizeHint().width();
    if (const int first = forecastColumn(); first >= 0)
        room -= m_grid->columnWidth(first) + m_grid->columnWidth(first + 1);
    // The hundred facts are shown only when all of them fit beside the name and forecast at the
    // current zoom: at 16 pixels a fact, 1600 must be left. Zooming in or choosing large cells can
    // therefore bring the ten tables back.
    const bool facts = room >= kFactCount * factColumnWidth();
    // setColumns comes back here through applySizes. The room and a fact's width do not depend on
    // which columns are shown, so the second pass finds the two equal and the calls end there.
    // Without this test they would go on calling each other.
    if (facts != m_showsFacts)
        setColumns(facts);
}

// A new width can cross the limit between the tables and the facts, in either direction.
void ClassView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

bool ClassView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the number pad. Returning true keeps the key
        // from the grid; with no current row it goes on as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->currentRow() >= 0) {
            openChild(m_grid->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Reads one child's answers and opens the child's grid. While one is being read, further clicks
// are ignored, so a double click opens one window.
void ClassView::openChild(int row)
{
    const ClassChild* child = childOfRow(row);
    if (m_openingChild || child == nullptr)
        return;
    // The overview's colours come from the server's figures; the child's own grid also
    // shows each fact's median time, which needs every answer of the child.
    m_openingChild = true;
    setStatus(QStringLiteral("よみこんでいます…"));
    setCursor(Qt::BusyCursor);
    struct ChildReading {
        std::optional<ClassProblem> problem;
        ClassChild child;
    };
    // Copied, since a reload may replace m_shown while the thread is reading.
    const QString name = child->name;
    offTheWindowsThread<ChildReading>(
        [readLearner = m_source.readLearner, name](ChildReading& reading) {
            ServerLearnerAnswers answers;
            reading.problem = readLearner(name, answers);
            if (!reading.problem)
                reading.child = classChildOf(answers);
        },
        [this, name](const ChildReading& reading) {
            m_openingChild = false;
            unsetCursor();
            if (reading.problem) {
                setStatus(serverAwayLine(*reading.problem));
                // Sent with null on a failure as well, so whoever waits for the signal hears of
                // either ending.
                emit childOpened(nullptr);
                return;
            }
            setStatus(QString());
            QWidget* window = showChild(reading.child);
            emit childOpened(window);
            readChildForecast(window, name);
        });
}

// Adds the forecast line to a child's window that is already open. A failure is not reported: the
// line stays empty and the window is left as it is.
void ClassView::readChildForecast(QWidget* window, const QString& learner)
{
    if (!m_source.readForForecast)
        return;
    // A second read, after the grid is open: the answers with their times take ten times
    // as long as the grid's (the class benchmark), and the grid need not wait for them.
    offTheWindowsThread<QString>(
        [readForForecast = m_source.readForForecast, learner,
         now = QDateTime::fromMSecsSinceEpoch(m_wallClock->msSinceEpoch())](QString& line) {
            std::vector<StoredAnswer> answers;
            if (!readForForecast(learner, answers))
                line = forecastLineOf(answers, now);
        },
        [this, window = QPointer<QWidget>(window)](const QString& line) {
            // The same line as the child's own きろく; a server that fails now leaves the
            // grid without it, and a grid closed meanwhile gets nothing.
            if (window && !line.isEmpty()) {
                auto* forecastLabel = new QLabel(line, window);
                forecastLabel->setObjectName(QStringLiteral("ClassChildForecast"));
                // Plain text, so that the label does not guess at markup in the line.
                forecastLabel->setTextFormat(Qt::PlainText);
                forecastLabel->setWordWrap(true);
                forecastLabel->setAccessibleName(line);
                // Place 1 lies between the grid and the close button in the layout that showChild
                // builds, so a change of the order there has to be followed here.
                if (auto* layout = qobject_cast<QVBoxLayout*>(window->layout()))
                    layout->insertWidget(1, forecastLabel);
            }
            // Sent whether or not a line was added; the pointer is null if the window was closed
            // in the meantime.
            emit childForecastRead(window);
        });
}

// Opens a window of its own, which deletes itself on closing and, as a child of the view, goes at
// the latest when the view does.
QWidget* ClassView::showChild(const ClassChild& child)
{
    auto* window = new QWidget(this, Qt::Window);
    window->setObjectName(QStringLiteral("ClassChild"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("%1の　きろく").arg(learnerCaption(child.name)));
    auto* grid = new QGridLayout;
    // Taken once for the hundred cells, so that a grid built over midnight does not mix two days.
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
    // Tied to the child's window, so Escape there closes that window and leaves the class view
    // open.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, window, &QWidget::close);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(grid);
    layout->addWidget(close, 0, Qt::AlignRight);
    window->show();
    return window;
}

} // namespace tamireso
