#pragma once

// クラスのきろく (tamireso_class_view): the teacher's view of a class read from the
// class server. It stands beside the other windows on ui/common alone (a fact's cell,
// the standing's colours), and the application opens it.

#include "classroom/class_report.h"
#include "drill/wall_clock.h"

#include <QFont>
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
// reached is said on its status line.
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
    };

    // Reads through a connection of the reading thread's own.
    ClassView(const ClassServerAddress& server, const QString& className, QWidget* parent = nullptr);
    ClassView(Source source, const QString& className, QWidget* parent = nullptr);
    ~ClassView() override;

    // Reads the class again (at opening, and from "よみなおす").
    void reload();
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
    // "０のだん" to "９のだん" over the columns, shown where there is a column a fact.
    QWidget* tableLabels() const { return m_tableLabels; }
    QTableWidget* grid() const { return m_grid; }
    QLabel* statusLine() const { return m_status; }
    QLabel* weakestLine() const { return m_weakest; }
    QLabel* quietLine() const { return m_quiet; }
    QPushButton* reloadButton() const { return m_reload; }
    QPushButton* exportButton() const { return m_export; }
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
    // A child's own grid is open in `window`; nullptr when it could not be read, and
    // the status line says why.
    void childOpened(QWidget* window);

private:
    struct Reading {
        std::optional<ClassProblem> problem;
        ClassReport report;
    };
    void showReading(const Reading& reading);
    QWidget* showChild(const ClassChild& child);
    // The columns for tables or for facts, with their headers, and the children's rows.
    void setColumns(bool facts);
    void fillRows();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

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
    bool m_reading = false;
    bool m_showsFacts = false;
    bool m_exporting = false;
    bool m_openingChild = false;
    int m_zoomPercent = 100;
    QFont m_designFont;
    int m_designRowHeight = 0;
    std::function<QString(const QString&)> m_chooseFile;
    QTableWidget* m_grid = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_weakest = nullptr;
    QLabel* m_quiet = nullptr;
    QPushButton* m_reload = nullptr;
    QPushButton* m_export = nullptr;
    QCheckBox* m_largeCells = nullptr;
    QCheckBox* m_hideNames = nullptr;
    QWidget* m_key = nullptr;
    QWidget* m_tableLabels = nullptr;
};

} // namespace tamireso
