#pragma once

// The きろく view (tamireso_record_view): one learner's record as a grid of facts, its
// chart and its page to print, its rename, removal and CSV. It knows no other window:
// "クラス" opens the class's view through a function the application hands it.

#include "drill/wall_clock.h"
#include "practice/learner_days.h"
#include "progress/progress.h"
#include "record/record_store.h"
#include "ui/common/fact_cell.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QDate;
class QLabel;
class QPushButton;

namespace tamireso {

class Recorder;
class RecordReport;

// "きろく": one learner's record as one calm picture. Ten rows by ten columns, 0 to 9 by
// 0 to 9, each fact coloured by its latest answers, and a mark beside each table
// passed; no scores, nothing to compare one child with another. Under the grid, one
// line shows the figures of the cell under the pointer, last clicked or focused.
// "かきだす" writes the learner's answers (or everyone's) to a CSV file chosen in a
// save dialog; "なまえを　かえる" and "けす" rename or remove the learner, asking
// first.
//
// The record is read and changed on the recorder's thread; the grid is filled when
// it arrives.
class RecordView : public QWidget {
    Q_OBJECT

public:
    // The width a learner's name is shown to, about that of the grid.
    static constexpr int kLongestNameWidth = 520;

    // The learner's name as chosen ("" for none); `parent` is the window it opens over.
    RecordView(Recorder& recorder, const QString& learner, QWidget* parent);

    // Where "かきだす" writes; by default the save dialog. Empty: cancelled.
    void setFileChooser(std::function<QString(const QString& suggested)> chooser) { m_chooseFile = std::move(chooser); }

    // Where a class server is set: "クラス" opens the teacher's view of the class.
    void setClassViewOpener(std::function<void(QWidget* over)> open);
    QPushButton* classButton() const { return m_class; }
    // What the forecast counts from; must outlive the view.
    void setWallClock(const WallClock& clock) { m_wallClock = &clock; }

    const FactCell* cell(int multiplicand, int multiplier) const;
    const QLabel* passedMark(int table) const { return m_passed.at(static_cast<std::size_t>(table)); }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* removeButton() const { return m_remove; }
    QLabel* figuresLine() const { return m_figures; }
    // "よく　ある　まちがい：７×８を　４８と　まちがえる（３かい）…", hidden when none.
    QLabel* confusionsLine() const { return m_confusions; }
    // What the learner's state foretells of a week without practice (practice/forecast.h),
    // hidden for a learner with no answers.
    QLabel* forecastLine() const { return m_forecast; }
    const QString& learner() const { return m_learner; }
    QCheckBox* everyoneBox() const { return m_everyone; }
    QLabel* statusLine() const { return m_status; }
    QLabel* nameLine() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    // "グラフ" and "いんさつ".
    RecordReport* report() const { return m_report; }

signals:
    // The record has been read and the grid shows it.
    void loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks for the learner's figures and state; the grid shows them once both are in.
    void read();
    void showProgress(const Progress& progress, const LearnerDays& days);
    void exportCsv();
    void rename();
    void remove();
    void renamed(const QString& from, const QString& to, RenameOutcome outcome, const QString& problem);
    void removed(const QString& learner, int count, const QString& problem);
    // Asks `question`, with はい and いいえ, いいえ chosen: Enter or Esc leaves it.
    bool ask(const QString& question);
    // The learner's caption, shortened to fit a line of a message.
    QString shortCaption(const QString& learner) const;
    void setLearner(const QString& learner);

    Recorder& m_recorder;
    const WallClock* m_wallClock = &systemWallClock();
    QString m_learner;
    std::array<std::array<FactCell*, 10>, 10> m_cells{};
    std::array<QLabel*, 10> m_passed{};
    QLabel* m_name = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_class = nullptr; // hidden until there is a class to open
    std::function<void(QWidget*)> m_openClassView;
    QLabel* m_figures = nullptr;
    QLabel* m_confusions = nullptr;
    QLabel* m_forecast = nullptr;
    std::optional<Progress> m_progress; // read, waiting for the learner's state read after it
    int m_answers = 0;                  // the learner's, as the grid shows them
    QCheckBox* m_everyone = nullptr;
    QLabel* m_status = nullptr;
    bool m_loaded = false;
    RecordReport* m_report = nullptr;
    std::function<QString(const QString&)> m_chooseFile;
};

// The file "かきだす" suggests for one learner's answers: short enough for any file
// system, whatever the length of the name.
QString suggestedCsvName(const QString& learner);

} // namespace tamireso
