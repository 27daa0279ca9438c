#pragma once

#include "record/progress.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tamireso {

class Recorder;

// One fact of the grid, "７×８", on the colour of how well it is known. It tells a
// screen reader the fact as its name and the figures as its description.
class FactCell : public QWidget {
public:
    FactCell(int multiplicand, int multiplier, QWidget* parent);
    void setFigures(const FactFigures& figures);
    FactStanding standing() const { return m_standing; }
    QSize sizeHint() const override { return {64, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_text;
    FactStanding m_standing = FactStanding::NotAsked;
};

// "きろく": one learner's record as one calm picture. Ten rows by ten columns, 0 to 9 by
// 0 to 9, each fact coloured by its latest answers, and a mark beside each table
// passed; no scores, nothing to compare one child with another. "かきだす" writes the
// learner's answers (or everyone's) to a CSV file chosen in a save dialog.
//
// The record is read on the recorder's thread; the grid is filled when it arrives.
class RecordView : public QWidget {
    Q_OBJECT

public:
    // The width a learner's name is shown to, about that of the grid.
    static constexpr int kLongestNameWidth = 520;

    // The learner's name as chosen ("" for none); `parent` is the window it opens over.
    RecordView(Recorder& recorder, const QString& learner, QWidget* parent);

    // Where "かきだす" writes; by default the save dialog. Empty: cancelled.
    void setFileChooser(std::function<QString(const QString& suggested)> chooser) { m_chooseFile = std::move(chooser); }

    const FactCell* cell(int multiplicand, int multiplier) const;
    const QLabel* passedMark(int table) const { return m_passed.at(static_cast<std::size_t>(table)); }
    QPushButton* exportButton() const { return m_export; }
    QCheckBox* everyoneBox() const { return m_everyone; }
    QLabel* statusLine() const { return m_status; }
    QLabel* nameLine() const { return m_name; }
    bool isLoaded() const { return m_loaded; }

signals:
    // The record has been read and the grid shows it.
    void loaded();

private:
    void showProgress(const Progress& progress);
    void exportCsv();

    Recorder& m_recorder;
    QString m_learner;
    std::array<std::array<FactCell*, 10>, 10> m_cells{};
    std::array<QLabel*, 10> m_passed{};
    QLabel* m_name = nullptr;
    QPushButton* m_export = nullptr;
    QCheckBox* m_everyone = nullptr;
    QLabel* m_status = nullptr;
    bool m_loaded = false;
    std::function<QString(const QString&)> m_chooseFile;
};

// "なし" for the learner without a name.
QString learnerCaption(const QString& learner);
// The file "かきだす" suggests for one learner's answers: short enough for any file
// system, whatever the length of the name.
QString suggestedCsvName(const QString& learner);

} // namespace tamireso
