#pragma once

#include "grid/hundred_grid.h"
#include "ui/quiz_window/quiz_page.h"
#include "ui/quiz_window/type_sizes.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QPushButton;

namespace tamireso {

class FittedLabel;
class GridBoard;
class QuizPad;

// "ひゃくます" in the test window: the grid, and the pad below it, whose keys are the
// grid's ("こたえる" goes on to the next cell). At the end the time, the mistakes
// (marked in the grid too), the learner's best time and last ten, "もういちど" and
// "もどる" (to the start page). The page shows what it is handed; the runner decides.
class GridPage : public QWidget, public QuizPage {
    Q_OBJECT

public:
    explicit GridPage(QWidget* parent = nullptr);

    // A fresh grid to fill: the board over `run`, the pad, nothing of the last one.
    void showRun(const GridRun* run);
    // The run has finished: its time and mistakes.
    void showFinished(const GridRun& run);
    // The learner's grids, this one among them where the record has it.
    void showTimes(const GridTimes& times);
    void takeFocus();
    // In full screen the grid takes the room and the pad stays behind.
    void setFullScreen(bool on) override;
    void applyTypeScale(double scale) override;

    GridBoard* board() const { return m_board; }
    QuizPad* pad() const { return m_pad; }
    FittedLabel* timeLabel() const { return m_time; }
    FittedLabel* mistakesLabel() const { return m_mistakes; }
    FittedLabel* timesLabel() const { return m_times; }
    QPushButton* againButton() const { return m_again; }
    QPushButton* backButton() const { return m_back; }

signals:
    void againRequested();
    void backRequested();

private:
    void setLine(FittedLabel* label, const QString& text);

    FittedLabel* m_time = nullptr;
    GridBoard* m_board = nullptr;
    FittedLabel* m_mistakes = nullptr;
    FittedLabel* m_times = nullptr;
    QuizPad* m_pad = nullptr;
    QPushButton* m_again = nullptr;
    QPushButton* m_back = nullptr;
    bool m_fullScreen = false;
    bool m_finished = false;
    TypeSizes m_type;
};

// The page's texts, with full-width digits.
QString gridTimeText(std::int64_t ms);                              // "じかん　１ぷん　２３びょう"
QString gridMistakesText(const std::vector<GridMistake>& mistakes); // "まちがい　３こ"
QString gridMistakesSpoken(const HundredGrid& grid,
                           const std::vector<GridMistake>& mistakes); // "７×３＝２１（２０ではなく）、…"
QString gridTimesText(const GridTimes& times); // "いちばん　はやい　…\nさいきん　…"

} // namespace tamireso
