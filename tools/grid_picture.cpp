// Draws a finished ひゃくます grid in the test window into a PNG, for the README: the
// real page, filled key by key as a child would at about 0.8 s a cell, three cells
// wrong, with a made-up learner's earlier times. Usage: grid_picture OUT.png
// (The grid's digits are random, so the real program cannot be filled from outside.)

#include "app/start_up.h"
#include "drill/recitation_table.h"
#include "quiz/quiz_set.h"
#include "ui/quiz_window/grid_board.h"
#include "ui/quiz_window/grid_page.h"
#include "session/hundred_grid_activity.h"
#include "ui/quiz_window/quiz_window.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <random>

using namespace tamireso;

namespace {

class HandClock : public Clock {
public:
    double nowMs() const override { return now; }
    double now = 0;
};

class SeededRandom : public RandomSource {
public:
    void reseedFromClock() override {}
    int uniformBelow(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }

private:
    std::mt19937 m_engine{25};
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: grid_picture OUT.png\n");
        return 2;
    }
    preferJapaneseFont();
    RecitationTable table;
    fillRecitationTable(table);
    TableChoices choices;
    choices.allTables = true;
    QuizWindow window(QuizSet::fromChoices(choices), table, nullptr);
    HandClock clock;
    SeededRandom random;
    window.setClock(clock);
    window.setRandomSource(random);
    window.resize(640, 860);
    window.show();
    window.startGrid();
    GridBoard* board = window.gridPage().board();
    const GridRun& run = *window.hundredGrid().run();
    std::mt19937 pace(7);
    std::normal_distribution<double> cellMs(800, 250);
    for (int row = 0; row < kGridSide; ++row) {
        for (int column = 0; column < kGridSide; ++column) {
            int value = run.grid().product(row, column);
            if ((row == 2 && column == 6) || (row == 7 && column == 3) || (row == 8 && column == 8))
                value += 1;
            clock.now += std::max(300.0, cellMs(pace));
            QTest::keyClicks(board, QString::number(value));
            QTest::keyClick(board, Qt::Key_Return);
        }
    }
    const std::vector<PastGridTime> past{{152300, 4}, {141800, 2}, {128900, 1},
                                         {126400, 0}, {119700, 3}, {run.elapsedMs(), 3}};
    window.gridPage().showTimes(summarizeGridTimes(past));
    QTest::qWait(200);
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "grid_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
