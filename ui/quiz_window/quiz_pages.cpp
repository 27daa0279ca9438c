#include "ui/quiz_window/quiz_pages.h"

#include "ui/quiz_window/check_question_page.h"
#include "ui/quiz_window/check_results_page.h"
#include "ui/quiz_window/grid_page.h"
#include "ui/quiz_window/quiz_question_page.h"
#include "ui/quiz_window/quiz_results_page.h"
#include "ui/quiz_window/quiz_start_page.h"

namespace tamireso {

// The pages are made before their stack: made after it, the results' misses came out a
// step too large for the smallest window.
QuizPages::QuizPages(const RecitationTable& table)
    : m_start(new QuizStartPage), m_question(new QuizQuestionPage), m_results(new QuizResultsPage(table)),
      m_check(new CheckQuestionPage), m_checkResults(new CheckResultsPage(table)), m_grid(new GridPage)
{
    m_stack = new QStackedWidget;
    const auto add = [this](auto* page) {
        m_stack->addWidget(page);
        m_every.push_back(page);
    };
    add(m_start);
    add(m_question);
    add(m_results);
    add(m_check);
    add(m_checkResults);
    add(m_grid);
}

void QuizPages::applyTypeScale(double scale)
{
    for (QuizPage* page : m_every)
        page->applyTypeScale(scale);
}

void QuizPages::setFullScreen(bool on)
{
    for (QuizPage* page : m_every)
        page->setFullScreen(on);
}

void QuizPages::setClock(const Clock& clock)
{
    for (QuizPage* page : m_every)
        page->setClock(clock);
}

} // namespace tamireso
