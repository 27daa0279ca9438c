#pragma once

// The test window's pages, in one stack, in the order of QuizWindow::Page. What every
// page is told alike (QuizPage) goes to all of them by one loop, so that a page added
// here is told the type scale, full screen and the clock by being listed.

#include "drill/clock.h"
#include "drill/recitation_table.h"

#include <QStackedWidget>

#include <vector>

namespace tamireso {

class CheckQuestionPage;
class CheckResultsPage;
class GridPage;
class QuizPage;
class QuizQuestionPage;
class QuizResultsPage;
class QuizStartPage;

class QuizPages {
public:
    // The table must outlive the pages; the stack goes with the widget it is put in.
    explicit QuizPages(const RecitationTable& table);

    QStackedWidget* stack() const { return m_stack; }

    void applyTypeScale(double scale);
    void setFullScreen(bool on);
    void setClock(const Clock& clock);

    QuizStartPage& start() const { return *m_start; }
    QuizQuestionPage& question() const { return *m_question; }
    QuizResultsPage& results() const { return *m_results; }
    CheckQuestionPage& check() const { return *m_check; }
    CheckResultsPage& checkResults() const { return *m_checkResults; }
    GridPage& grid() const { return *m_grid; }

private:
    std::vector<QuizPage*> m_every; // in the stack's order
    QuizStartPage* m_start;
    QuizQuestionPage* m_question;
    QuizResultsPage* m_results;
    CheckQuestionPage* m_check;
    CheckResultsPage* m_checkResults;
    GridPage* m_grid;
    QStackedWidget* m_stack = nullptr;
};

} // namespace tamireso
