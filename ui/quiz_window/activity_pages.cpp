#include "ui/quiz_window/activity_pages.h"

#include "session/hundred_grid_activity.h"
#include "session/test_activity.h"
#include "session/timed_check_activity.h"
#include "ui/common/error_report.h"
#include "ui/common/qt_text.h"
#include "ui/quiz_window/check_question_page.h"
#include "ui/quiz_window/check_results_page.h"
#include "ui/quiz_window/grid_board.h"
#include "ui/quiz_window/grid_page.h"
#include "ui/quiz_window/quiz_question_page.h"
#include "ui/quiz_window/quiz_results_page.h"

#include <functional>

namespace tamireso {

namespace {

template <typename Sender, typename Signal, typename Handler>
void handle(QWidget* window, Sender* sender, Signal signal, Handler handler)
{
    QObject::connect(sender, signal, window, reportingErrors(window, std::move(handler)));
}

} // namespace

void followTest(TestActivity& test, QuizQuestionPage& questions, QuizResultsPage& results, QWidget* window)
{
    handle(window, &questions, &QuizQuestionPage::answerGiven, [&test](int given) { test.answer(given); });
    handle(window, &questions, &QuizQuestionPage::nextRequested, [&test] { test.next(); });
    handle(window, &questions, &QuizQuestionPage::questionDrawn, [&test] { test.questionDrawn(); });
    handle(window, &results, &QuizResultsPage::missesRequested, [&test] { test.beginMisses(); });
    // The last results hold answers: they go before any question is asked again.
    QObject::connect(&test, &TestActivity::begun, &results, &QuizResultsPage::clear);
    QObject::connect(&test, &TestActivity::questionAsked, &questions,
                     [&questions](const std::u16string& progress, const std::u16string& question) {
                         questions.showQuestion(toQString(progress), toQString(question));
                     });
    QObject::connect(&test, &TestActivity::factShown, &questions, &QuizQuestionPage::showFact);
    QObject::connect(&test, &TestActivity::answered, &questions, &QuizQuestionPage::showAnswer);
    QObject::connect(&test, &TestActivity::finished, &results, [&test, &results] {
        results.showResults(test.quiz()->results(),
                            test.quiz()->guided() ? QuizResultsPage::Kind::Practice : QuizResultsPage::Kind::Test);
    });
}

void followCheck(TimedCheckActivity& check, CheckQuestionPage& questions, CheckResultsPage& results, QWidget* window)
{
    handle(window, &check.frameTimer(), &QTimer::timeout, [&check] { check.advance(); });
    handle(window, &questions, &CheckQuestionPage::entryChanged,
           [&check](std::optional<int> value) { check.setEntry(value); });
    handle(window, &questions, &CheckQuestionPage::submitted, [&check] { check.submit(); });
    handle(window, &questions, &CheckQuestionPage::questionDrawn, [&check] { check.questionDrawn(); });
    QObject::connect(&check, &TimedCheckActivity::questionReady, &questions,
                     [&questions](const std::u16string& progress, const std::u16string& question) {
                         questions.showQuestion(toQString(progress), toQString(question));
                     });
    QObject::connect(&check, &TimedCheckActivity::timeLeftChanged, &questions, &CheckQuestionPage::setTimeLeft);
    QObject::connect(&check, &TimedCheckActivity::restReady, &questions, &CheckQuestionPage::showRest);
    QObject::connect(&check, &TimedCheckActivity::finished, &questions, &CheckQuestionPage::stop);
    QObject::connect(&check, &TimedCheckActivity::finished, &results,
                     [&check, &results] { results.showResults(check.check()->results()); });
}

void followGrid(HundredGridActivity& grid, GridPage& page, QWidget* window)
{
    GridBoard* board = page.board();
    const auto key = [window, board, &grid](auto signal, const std::function<void(GridRun&)>& press) {
        handle(window, board, signal, [&grid, press] { grid.key(press); });
    };
    key(&GridBoard::nextPressed, [](GridRun& run) { run.next(); });
    key(&GridBoard::previousPressed, [](GridRun& run) { run.previous(); });
    key(&GridBoard::upPressed, [](GridRun& run) { run.up(); });
    key(&GridBoard::downPressed, [](GridRun& run) { run.down(); });
    key(&GridBoard::erasePressed, [](GridRun& run) { run.backspace(); });
    handle(window, board, &GridBoard::digitTyped,
           [&grid](int digit) { grid.key([digit](GridRun& run) { run.typeDigit(digit); }); });
    QObject::connect(&grid, &HundredGridActivity::runChanged, &page, &GridPage::showRun);
    QObject::connect(&grid, &HundredGridActivity::cellChanged, board, &GridBoard::refresh);
    QObject::connect(&grid, &HundredGridActivity::finished, &page, [&grid, &page] { page.showFinished(*grid.run()); });
}

} // namespace tamireso
