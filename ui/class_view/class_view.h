#pragma once

// クラスのきろく (tamireso_class_view): the teacher's view of a class read from the
// class server. It stands beside the other windows on ui/common alone (a fact's cell,
// the standing's colours), and the application opens it.

#include "classroom/class_list.h"
#include "classroom/class_report.h"
#include "drill/wall_clock.h"
#include "ui/class_view/table_labels.h"

#include <QFont>
#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tamireso {

// "クラスのきろく": the teacher's view of a class on the class server. One row a child,
// one column a table, or where the view is wide enough (full screen on a projector or
// a large display) one column a fact, each cell coloured as the child's own record
// colours that table or fact;
// a child's row opens the child's own grid. Beside it the facts the class finds
// hardest and the children who have not answered this week. The class is read off the
// window's thread; meanwhile the view says it is reading, and a server that cannot be
// reached is said on its status line. Each row ends with the child's forecast of a
// week away, the child's own きろく's, read once the rows are shown: it needs every
// answer of the class, and the rows need only the figures.
// The child's own きろく's line of a week without practice (practice/forecast.h), from
// their answers with their times, oldest first; empty for none.
QString forecastLineOf(const std::vector<StoredAnswer>& answers, const QDateTime& now);
// The same from the answers the class's read for its rows brings.
QString forecastLineOf(const ServerLearnerTimes& learner, const QDateTime& now);

class ClassView : public QWidget {
    Q_OBJECT

public:
    // Where the class comes from. Each runs on a thread of its own, so it must make its
    // own connection.
    struct Source {
        // Each child of the class, in the order of their names.
        std::function<std::optional<ClassProblem>(std::vector<ClassChild>& children)> read;
        // Every answer of one child, for their own grid.
        std::function<std::optional<ClassProblem>(const QString& learner, ServerLearnerAnswers& answers)> readLearner;
        // Every answer of the class as the CSV has it.
        std::function<std::optional<ClassProblem>(std::vector<CsvAnswer>& answers)> readForCsv;
        // The class's list of names its teacher keeps, and a change of it. Without
        // them the view keeps no list: a row for each name with answers, none apart.
        std::function<std::optional<ClassProblem>(QStringList& names)> readNames = {};
        std::function<std::optional<ClassProblem>(const ClassListEdit& edit, ClassListOutcome& outcome)> editNames = {};
        // Every answer of one child with its time, what the forecast of a week away is
        // worked out from; none, and the child's grid shows no forecast.
        std::function<std::optional<ClassProblem>(const QString& learner, std::vector<StoredAnswer>& answers)>
            readForForecast = {};
        // Every answer of each child of the class, for the forecast at the end of each
        // row; none, and the rows have no forecast.
        std::function<std::optional<ClassProblem>(std::vector<ServerLearnerTimes>& learners)> readForForecasts = {};
    };

    // What the list's buttons ask the teacher: a name (empty: nothing is done), names
    // one a line (a class's list pasted at once), one of some names, and whether to go
    // on. Dialogs by default.
    struct Questions {
        std::function<QString(const QString& title, const QString& label, const QString& text)> name;
        std::function<QString(const QString& title, const QString& label)> names;
        std::function<QString(const QString& title, const QString& label, const QStringList& choices)> choice;
        std::function<bool(const QString& question)> confirm;
    };
    void setQuestions(Questions questions) { m_questions = std::move(questions); }

    // Reads through a connection of the reading thread's own.
    ClassView(const ClassServerAddress& server, const QString& className, QWidget* parent = nullptr);
    ClassView(Source source, const QString& className, QWidget* parent = nullptr);
    ~ClassView() override;

    // Reads the class again (at opening, and from "よみなおす"). A view made hidden
    // reads ahead: once shown it shows the class at once, and reads it again behind.
    void reload();
    // The answers and figures travel to `host` unencrypted, or to a server not checked
    // to be `host`: the status line says so under whatever else it says, for as long
    // as the view is open. The view made from an address sets it from the address.
    void setTransportRisk(TransportRisk risk, const QString& host);
    // Where the week shown begins is read from; must outlive the view.
    void setWallClock(const WallClock& clock) { m_wallClock = &clock; }

    const ClassReport& report() const { return m_report; }
    // One column a fact rather than a table: the view is wide enough for each fact's
    // column to be kFactColumnWidth wide.
    bool showsFacts() const { return m_showsFacts; }
    static constexpr int kFactColumnWidth = 14;
    // The width of a fact's column now, at the view's zoom and with large cells or not.
    int factColumnWidth() const;

    // For a projector: the zoom (Ctrl+Plus, Ctrl+Minus, Ctrl+0, as in the drill's
    // window) grows the type and the cells alike; "おおきな　ます" doubles the cells
    // alone; "なまえを　かくす" shows each child as a number, for a class to look at
    // together. None is remembered: the view opens as designed.
    int zoomPercent() const { return m_zoomPercent; }
    void setZoom(int percent);
    QCheckBox* largeCellsBox() const { return m_largeCells; }
    QCheckBox* hideNamesBox() const { return m_hideNames; }
    // The key to the colours and marks, the child's own grid's words.
    QWidget* key() const { return m_key; }
    // "０のだん" to "９のだん" over the columns where there is a column a fact, and the
    // forecast's words over its two.
    TableLabels* tableLabels() const { return m_tableLabels; }
    QTableWidget* grid() const { return m_grid; }
    // The first of the two columns of the forecast, after the tables' or the facts'
    // ("すらすら" and "じかんチェック", under "１しゅうかん　やすんだら　よそう");
    // -1 where the view reads no forecasts.
    int forecastColumn() const;
    QLabel* statusLine() const { return m_status; }
    QLabel* weakestLine() const { return m_weakest; }
    QLabel* quietLine() const { return m_quiet; }
    QPushButton* reloadButton() const { return m_reload; }
    QPushButton* exportButton() const { return m_export; }
    // The class list's buttons, shown where the view keeps a list: each acts on the
    // chosen row ("なまえを　ふやす" on none).
    QPushButton* addNameButton() const { return m_addName; }
    QPushButton* renameButton() const { return m_renameName; }
    QPushButton* mergeButton() const { return m_mergeNames; }
    QPushButton* removeNameButton() const { return m_removeName; }
    // The grid's row where the names not on the list start, under a line that says
    // so; -1 while every name with answers is on it.
    int apartRow() const { return m_apartRow; }
    // The child a row shows, or nullptr for the line over the names apart.
    const ClassChild* childOfRow(int row) const;
    // Asks where "かきだす" writes, offering a name; an empty answer writes nothing. A
    // save dialog by default.
    void setFileChooser(std::function<QString(const QString& suggested)> chooser) { m_chooseFile = std::move(chooser); }

    // A child's own grid, as a window of its own over this one, once their answers are
    // read: childOpened() brings it, or the status line says why not.
    void openChild(int row);

signals:
    // The class was read and is shown, or its reading failed and says why.
    void loaded();
    // "かきだす" has written the file, or says on the status line why not.
    void exported();
    // A change of the list is done, or refused, as the status line says; the class is
    // read again after a change.
    void listEdited();
    // A child's own grid is open in `window`; nullptr when it could not be read, and
    // the status line says why.
    void childOpened(QWidget* window);
    // The forecast under a child's grid was read, after the grid opened: shown in
    // `window` if it is still open and there was one.
    void childForecastRead(QWidget* window);
    // The rows' forecasts were read and are shown, or their reading failed, and the
    // rows show none and the status line says why.
    void forecastsRead();

private:
    // A row's forecast as its cells and its words say it.
    struct RowForecast {
        QString automatic;  // "２６／８１こ"
        QString timedCheck; // "１８／２５てん"
        QString line;       // the child's own きろく's line
    };
    struct Reading {
        std::optional<ClassProblem> problem;
        ClassReport report;
        ClassRoll roll;
        QStringList names;
    };
    // The list's buttons: what to change, asked of the teacher, then made on the server.
    void addName();
    void renameChosen();
    void mergeChosen();
    void removeChosen();
    // The first edit is what the teacher asked for, and what the status line tells.
    void editList(const std::vector<ClassListEdit>& edits);
    // The chosen row's child, where one is chosen.
    const ClassChild* chosenChild() const;
    void showReading(const Reading& reading);
    // What the view is doing or why not, with the transport's line below it.
    void setStatus(const QString& text);
    QWidget* showChild(const ClassChild& child);
    void readChildForecast(QWidget* window, const QString& learner);
    // Every child's forecast, after the rows are shown; one more follows where one is
    // under way.
    void readForecasts();
    // The columns of the tables, or of the facts, between the names and the forecast.
    int standingColumns() const;
    // The columns for tables or for facts, with their headers, and the children's rows.
    void setColumns(bool facts);
    void fillRows();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void exportCsv();
    // Sizes and type at the zoom, large cells or not; columns for facts where they fit.
    void applySizes();
    // A column a fact where the grid is wide enough for them, else a column a table.
    void fitColumns();
    // A child as the grid shows them: the name, or their place in the list.
    QString shownName(std::size_t row) const;
    // Runs `work` on a thread of its own, then `done` on the window's thread with what
    // it left in `result`; a view closed meanwhile leaves the thread to end on its own.
    template <typename Result>
    void offTheWindowsThread(std::function<void(Result&)> work, std::function<void(const Result&)> done);

    Source m_source;
    const WallClock* m_wallClock = &systemWallClock();
    QString m_className;
    ClassReport m_report;
    // The rows: the list's children, then those apart; m_apartRow is the line between.
    std::vector<ClassChild> m_shown;
    QStringList m_listNames; // the class's list as last read
    int m_apartRow = -1;
    bool m_editing = false;
    bool m_readAgain = false;
    QString m_saidAfterEdit; // what a change of the list said, shown again once the class is read
    Questions m_questions;
    QPushButton* m_addName = nullptr;
    QPushButton* m_renameName = nullptr;
    QPushButton* m_mergeNames = nullptr;
    QPushButton* m_removeName = nullptr;
    bool m_reading = false;
    // A class read before the view was first shown is read again as it shows.
    bool m_readBeforeShown = false;
    bool m_shownOnce = false;
    bool m_showsFacts = false;
    bool m_exporting = false;
    bool m_openingChild = false;
    bool m_foretelling = false;
    bool m_foretellAgain = false;
    // By the child's name, as last read; empty before, or after a reading failed.
    QHash<QString, RowForecast> m_forecasts;
    int m_zoomPercent = 100;
    QFont m_designFont;
    int m_designRowHeight = 0;
    std::function<QString(const QString&)> m_chooseFile;
    QString m_statusText;
    QString m_transportLine;
    QString m_transportDetail;
    QTableWidget* m_grid = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_weakest = nullptr;
    QLabel* m_quiet = nullptr;
    QPushButton* m_reload = nullptr;
    QPushButton* m_export = nullptr;
    QCheckBox* m_largeCells = nullptr;
    QCheckBox* m_hideNames = nullptr;
    QWidget* m_key = nullptr;
    TableLabels* m_tableLabels = nullptr;
};

} // namespace tamireso
