#pragma once

// Each activity's pages made to follow it: what the activity says is shown, and the
// child's keys on its pages go to it through the error barrier, so that a fault is
// reported and the window goes on. The window calls these before it connects its own
// handlers: a page shows what is new before the window turns to it.

class QWidget;

namespace tamireso {

class CheckQuestionPage;
class CheckResultsPage;
class GridPage;
class HundredGridActivity;
class QuizQuestionPage;
class QuizResultsPage;
class TestActivity;
class TimedCheckActivity;

void followTest(TestActivity& test, QuizQuestionPage& questions, QuizResultsPage& results, QWidget* window);
void followCheck(TimedCheckActivity& check, CheckQuestionPage& questions, CheckResultsPage& results, QWidget* window);
void followGrid(HundredGridActivity& grid, GridPage& page, QWidget* window);

} // namespace tamireso
