#pragma once

// The test window (tamireso_quiz_window): テスト, じかんチェック and ひゃくます, with the
// start page's なまえ, にがてなもんだい and きょうのれんしゅう (RecordPanel). It knows no
// other window: "きろく" asks the application for the きろく view.

#include "drill/question_list.h"
#include "drill/recitation_table.h"
#include "grid/hundred_grid.h"
#include "quiz/quiz.h"
#include "voice/voice_engine.h"

#include <QWidget>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QStackedWidget;

namespace tamireso {

class BlankDisplay;
class CheckQuestionPage;
class CheckResultsPage;
class Activity;
class FittedLabel;
class GridPage;
class HundredGridActivity;
class PointerHider;
class QuizPage;
class QuizQuestionPage;
class QuizResultsPage;
class QuizStartPage;
class RunningActivity;
class TestActivity;
class TimedCheckActivity;

// "テスト": the child answers, the window checks. A window of its own, modal to the
// drill's, hosting three pages: the start page names the set and starts it
// (QuizStartPage); the question page asks one question at a time and shows each
// answer right or wrong (QuizQuestionPage); the results page sums up and offers the
// misses again, the whole set again, or the end (QuizResultsPage).
//
// The activities (session/) run the Quiz, the check and the grid; their pages show
// what they say and hand them the child's keys (activity_pages.h). The window turns
// to the page of what runs, and keeps what spans the
// pages: the status line at the foot, Esc, F11 and the projector keys of full
// screen, and the type scale, which follows the window's size. Esc or the close
// button ends the test at any point, once answers were given only after a question.
class QuizWindow : public QWidget {
    Q_OBJECT

public:
    enum class Page { Start, Question, Results, Check, CheckResults, Grid };
    // What the answers of the quiz under way are given in: the test (and its misses
    // again), "じかんチェック" or "ひゃくます".
    enum class Activity { Test, TimedCheck, HundredGrid };

    // The size the type is designed for; the window grows it in proportion.
    static constexpr QSize kDesignSize{520, 620};

    // table must outlive the window (the drill window's).
    QuizWindow(const QuizSet& set, const RecitationTable& table, QWidget* drillWindow);
    ~QuizWindow() override;

    // The voice the texts are heard through, asked at each text, as it may have been
    // turned off or lost since: the question's cue when it appears, the recitation when
    // the answer shows. A function returning nullptr, or none: silent.
    void setSpeaker(std::function<Speaker*()> speaker) { m_speaker = std::move(speaker); }
    // Whoever keeps the record hears of each answer at the press that gave it.
    void setAnswerRecorder(AnswerRecorder* recorder);
    void setClock(const Clock& clock);
    // Where the random order's shuffles come from; the start page deals again.
    void setRandomSource(RandomSource& random);

    // Starts a quiz of this set at its first question, past the start page (the
    // record's list of weakest facts comes this way).
    void startQuiz(const QuizSet& set);
    // Starts a quiz whose steps the course decides (きょうのれんしゅう), past the start
    // page; the set stays what "はじめる" asks. "もういちど" on its results asks for
    // another by courseAgainRequested, as only its maker can plan one. While it runs the
    // window and its question before an early end say the course's name.
    void startCourse(std::unique_ptr<QuizCourse> course, const QString& name);
    // Back to the start page, with the set as it is.
    void showStart();
    // Says a text through the voice, when it is on.
    void say(const std::u16string& text);

    // The record's room on the start page, between the set's name and "はじめる".
    QWidget* startPageExtras() const;
    // The foot of every page, empty until set; what is set stays until the window
    // closes or its part says otherwise. Two parts, each a line of its own: the
    // record's (it cannot write, a damaged file moved aside) and the class server's
    // (it cannot be reached), so that neither hides the other. Each line is short, for
    // a child's screen; its `detail` (the file, what the server said) is the tooltip.
    enum class StatusPart { Record, Class };
    void setStatusText(const QString& text, StatusPart part = StatusPart::Record, const QString& detail = {});
    FittedLabel* statusLine() const { return m_status; }

    // Asked once before a test with answers ends early; true: end it. By default a
    // question "テストを　やめますか？" (or the course's name in place of テスト) with
    // はい and いいえ, いいえ chosen, in the pages' type. While it is asked, the open
    // question's time stands still.
    void setLeaveConfirmation(std::function<bool()> confirm) { m_confirmLeave = std::move(confirm); }
    bool askWhetherToLeave();
    // What runs, as the window's title says it: "テスト", or a course's name.
    QString activityName() const { return m_activityName; }

    // The drill's projector keys, in full screen: Page Down and → press "つぎへ", B and
    // "." blank the window; the pointer hides while the mouse is still.
    void setFullScreen(bool on);
    bool isFullScreenQuiz() const { return m_fullScreen; }
    void setBlank(bool on);
    bool isBlank() const;
    const PointerHider& pointerHider() const { return *m_pointerHider; }

    Page page() const;
    Activity activity() const { return m_activity; }
    // What runs, or ran last, as the session stamps its answers.
    const tamireso::Activity& runningActivity() const;
    const Quiz* quiz() const;
    const QuizSet& set() const;
    double typeScale() const { return m_scale; }

    QuizStartPage& startPage() const { return *m_startPage; }
    QuizQuestionPage& questionPage() const { return *m_questionPage; }
    QuizResultsPage& resultsPage() const { return *m_resultsPage; }
    CheckQuestionPage& checkPage() const { return *m_checkPage; }
    CheckResultsPage& checkResultsPage() const { return *m_checkResultsPage; }
    TimedCheckActivity& timedCheck() const { return *m_check; }
    GridPage& gridPage() const { return *m_gridPage; }
    HundredGridActivity& hundredGrid() const { return *m_grid; }
    // The learner's ひゃくます times, from the record, for the grid just finished.
    void showGridTimes(const GridTimes& times);

public slots:
    // "はじめる", however it is reached (Enter in the record's name list too): the set on
    // the start page from its first question. Nothing while there is none.
    void start();
    // "じかんチェック" over the tables chosen in the drill when the window opened.
    void startCheck();
    // "ひゃくます": a fresh grid.
    void startGrid();

signals:
    // A quiz has begun at its first question, from the start page, from the results
    // or from startQuiz, or a timed check at its first: from here its answers are one
    // test's, given in activity().
    void quizStarted();
    // Each question as it reaches the screen, each answer as it is checked, each page.
    void questionShown();
    void answerChecked(const tamireso::GivenAnswer& answer);
    // "もういちど" after a course.
    void courseAgainRequested();
    // A ひゃくます grid was filled to its end and its answers handed to the record.
    void gridFinished();
    void pageChanged(tamireso::QuizWindow::Page page);
    // The window has closed (and goes).
    void closed();
    // Ctrl+R: the drill's voice on or off, as in the drill's window.
    void voiceKeyPressed();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectHandlers();
    void addKeys();
    void showStartPage();
    void questionDrawn();
    void showPage(Page page);
    void setActivityName(const QString& name);
    // Esc: out of full screen first, then the end of the test.
    void leave();
    double proportionalScale() const;
    void applyTypeScale();
    void applyTypeScale(double scale);
    void fitTypeToHeight();
    void forgetScaleTooLarge();
    int leastHeight() const;

    const RecitationTable& m_table;
    std::function<Speaker*()> m_speaker;
    std::optional<TableChoices> m_checkChoices; // the drill's, for "じかんチェック"
    TestActivity* m_test;
    TimedCheckActivity* m_check;
    HundredGridActivity* m_grid;
    std::vector<RunningActivity*> m_activities; // what every activity is handed goes to these
    Activity m_activity = Activity::Test;
    QString m_activityName;
    QString m_courseName; // the title while a course runs

    QStackedWidget* m_pages = nullptr;
    std::vector<QuizPage*> m_everyPage; // in the stack's order; what every page is told goes to these
    QuizStartPage* m_startPage = nullptr;
    QuizQuestionPage* m_questionPage = nullptr;
    QuizResultsPage* m_resultsPage = nullptr;
    CheckQuestionPage* m_checkPage = nullptr;
    CheckResultsPage* m_checkResultsPage = nullptr;
    GridPage* m_gridPage = nullptr;
    FittedLabel* m_status = nullptr;
    QString m_recordStatus;
    QString m_classStatus;
    QString m_recordDetail;
    QString m_classDetail;
    QAction* m_leaveKey = nullptr;
    QAction* m_fullScreenKey = nullptr;
    QAction* m_voiceKey = nullptr;
    QAction* m_nextKey = nullptr;  // full screen: Page Down and →
    QAction* m_blankKey = nullptr; // full screen: B and "."

    double m_scale = 0;
    // The smallest type scale seen too large for the window at its size and texts.
    double m_scaleTooLarge = std::numeric_limits<double>::infinity();
    bool m_fullScreen = false;
    QRect m_geometryBeforeFullScreen;
    std::function<bool()> m_confirmLeave;
    PointerHider* m_pointerHider = nullptr;
    BlankDisplay* m_blank = nullptr;
};

} // namespace tamireso
