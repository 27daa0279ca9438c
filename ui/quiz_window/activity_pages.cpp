/*
 * Wires three activities to their pages in a loop of Qt signals. A page's signal passes through
 * handle() to a method of the activity, and the activity's own signals go back by plain
 * connections to the page. Within one thread these are direct, so a page's slot runs before the
 * activity's emit returns. No state is kept here beyond what the lambdas capture: activities and
 * pages by reference, the host by copy. The activity must therefore outlive the signals of its
 * pages, and each pair is to be wired once, since a second call would run every handler twice.
 */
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

// Connects a signal whose handler may fail, such as a key press or a timer tick.
template <typename Sender, typename Signal, typename Handler>
void handle(QWidget* window, Sender* sender, Signal signal, Handler handler)
{
    // The window is the context object, so the connection ends with the window even if the sender
    // lives on.
    QObject::connect(sender, signal, window, reportingErrors(window, std::move(handler)));
}

} // namespace

// turnTo, say and toStart are called without a check, so the host must have set all three: an
// empty std::function throws when called.
void followTest(TestActivity& test, QuizQuestionPage& questions, QuizResultsPage& results, const PageHost& host)
{
    QWidget* window = host.window;
    handle(window, &questions, &QuizQuestionPage::answerGiven, [&test](int given) { test.answer(given); });
    handle(window, &questions, &QuizQuestionPage::nextRequested, [&test] { test.next(); });
    handle(window, &questions, &QuizQuestionPage::questionDrawn, [&test, host] {
        test.questionDrawn();
        // The voice starts once the question is drawn, so that it never holds up the
        // screen.
        QMetaObject::invokeMethod(host.window,
                                  reportingErrors(host.window,
                                                  [&test, host] {
                                                      // The quiz is looked up again here, not captured,
                                                      // because this runs from the event loop and the quiz
                                                      // may have moved on or gone since the paint.
                                                      const Quiz* quiz = test.quiz();
                                                      if (quiz && quiz->phase() == QuizPhase::Asking)
                                                          host.say(quiz->row().cue);
                                                  }),
                                  Qt::QueuedConnection);
    });
    handle(window, &results, &QuizResultsPage::missesRequested, [&test] { test.beginMisses(); });
    handle(window, &results, &QuizResultsPage::closeRequested, [window] { window->close(); });
    handle(window, &results, &QuizResultsPage::backRequested, host.toStart);
    // The last results hold answers: they go before any question is asked again.
    QObject::connect(&test, &TestActivity::begun, &results, &QuizResultsPage::clear);
    // The text is set before the page is turned, so that the page never comes up with the previous
    // question on it.
    QObject::connect(&test, &TestActivity::questionAsked, &questions,
                     [&questions, host](const std::u16string& progress, const std::u16string& question) {
                         questions.showQuestion(toQString(progress), toQString(question));
                         host.turnTo(questions);
                         questions.takeFocus();
                     });
    // A fact's recitation is said at once, whereas a question's cue waits for questionDrawn.
    QObject::connect(&test, &TestActivity::factShown, &questions, [&questions, host](const QuestionRow& row) {
        questions.showFact(row);
        host.turnTo(questions);
        questions.takeFocus();
        host.say(row.recitation);
    });
    QObject::connect(&test, &TestActivity::answered, &questions, &QuizQuestionPage::showAnswer);
    // Reads the results from test.quiz() unchecked, so the quiz must still exist while finished is
    // emitted.
    QObject::connect(&test, &TestActivity::finished, &results, [&test, &results, host] {
        results.showResults(test.quiz()->results(),
                            test.quiz()->guided() ? QuizResultsPage::Kind::Practice : QuizResultsPage::Kind::Test);
        host.turnTo(results);
        results.takeFocus();
    });
}

void followCheck(TimedCheckActivity& check, CheckQuestionPage& questions, CheckResultsPage& results,
                 const PageHost& host)
{
    QWidget* window = host.window;
    handle(window, &check.frameTimer(), &QTimer::timeout, [&check] { check.advance(); });
    // The entry is passed on as it changes because submitted carries no value: submit() works from
    // what the activity was last told.
    handle(window, &questions, &CheckQuestionPage::entryChanged,
           [&check](std::optional<int> value) { check.setEntry(value); });
    handle(window, &questions, &CheckQuestionPage::submitted, [&check] { check.submit(); });
    handle(window, &questions, &CheckQuestionPage::questionDrawn, [&check] { check.questionDrawn(); });
    handle(window, &results, &CheckResultsPage::backRequested, host.toStart);
    // The page is turned once, at the start; each questionReady after that only changes what it
    // shows.
    QObject::connect(&check, &TimedCheckActivity::started, &questions, [&questions, host] { host.turnTo(questions); });
    QObject::connect(&check, &TimedCheckActivity::questionReady, &questions,
                     [&questions](const std::u16string& progress, const std::u16string& question) {
                         questions.showQuestion(toQString(progress), toQString(question));
                     });
    QObject::connect(&check, &TimedCheckActivity::timeLeftChanged, &questions, &CheckQuestionPage::setTimeLeft);
    QObject::connect(&check, &TimedCheckActivity::restReady, &questions, &CheckQuestionPage::showRest);
    // The question page is stopped first, so that a paint still awaited cannot report
    // questionDrawn to a check that has ended.
    QObject::connect(&check, &TimedCheckActivity::finished, &results, [&check, &questions, &results, host] {
        questions.stop();
        results.showResults(check.check()->results());
        host.turnTo(results);
        results.takeFocus();
    });
}

void followGrid(HundredGridActivity& grid, GridPage& page, const PageHost& host)
{
    QWidget* window = host.window;
    GridBoard* board = page.board();
    // Hands the activity a step to apply to its run, rather than touching the run from here. The
    // step is captured by copy, since both this helper and its argument are gone by the time a key
    // is pressed.
    const auto key = [window, board, &grid](auto signal, const std::function<void(GridRun&)>& press) {
        handle(window, board, signal, [&grid, press] { grid.key(press); });
    };
    key(&GridBoard::nextPressed, [](GridRun& run) { run.next(); });
    key(&GridBoard::previousPressed, [](GridRun& run) { run.previous(); });
    key(&GridBoard::upPressed, [](GridRun& run) { run.up(); });
    key(&GridBoard::downPressed, [](GridRun& run) { run.down(); });
    key(&GridBoard::erasePressed, [](GridRun& run) { run.backspace(); });
    // Connected apart from the others because its signal carries a value: a typed 7 becomes a step
    // that calls typeDigit(7).
    handle(window, board, &GridBoard::digitTyped,
           [&grid](int digit) { grid.key([digit](GridRun& run) { run.typeDigit(digit); }); });
    handle(window, &page, &GridPage::againRequested, [&grid] { grid.start(); });
    // The run is abandoned before the window leaves the page, so none is left going behind the
    // start page.
    handle(window, &page, &GridPage::backRequested, [&grid, host] {
        grid.abandon();
        host.toStart();
    });
    QObject::connect(&grid, &HundredGridActivity::runChanged, &page, &GridPage::showRun);
    QObject::connect(&grid, &HundredGridActivity::started, &page, [&page, host] {
        host.turnTo(page);
        page.takeFocus();
    });
    QObject::connect(&grid, &HundredGridActivity::cellChanged, board, &GridBoard::refresh);
    // The same page shows the finished grid, so there is no turn to another one; run() must not be
    // null at this point.
    QObject::connect(&grid, &HundredGridActivity::finished, &page, [&grid, &page] { page.showFinished(*grid.run()); });
}

} // namespace tamireso
