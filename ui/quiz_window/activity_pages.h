#pragma once

// Each activity's pages made to follow it: what the activity says is shown, the window
// turned to the page that shows it, and the child's keys on its pages go to it through
// the error barrier, so that a fault is reported and the window goes on. The window
// calls these before it connects its own handlers, which hear of a step once its page
// shows it. A new activity's page brings a function like these.

#include <functional>
#include <string>

class QWidget;

namespace tamireso {

// What the pages ask of the window that hosts them.
struct PageHost {
    QWidget* window = nullptr;                      // the error barrier reports over it
    std::function<void(QWidget& page)> turnTo;      // the page on top
    std::function<void(const std::u16string&)> say; // through the voice, when it is on
    std::function<void()> toStart;                  // "もどる": back to the start page
};

class CheckQuestionPage;
class CheckResultsPage;
class GridPage;
class HundredGridActivity;
class QuizQuestionPage;
class QuizResultsPage;
class TestActivity;
class TimedCheckActivity;

void followTest(TestActivity& test, QuizQuestionPage& questions, QuizResultsPage& results, const PageHost& host);
void followCheck(TimedCheckActivity& check, CheckQuestionPage& questions, CheckResultsPage& results,
                 const PageHost& host);
void followGrid(HundredGridActivity& grid, GridPage& page, const PageHost& host);

} // namespace tamireso
