#pragma once

// The test window (tamireso_quiz_window): テスト, じかんチェック and ひゃくます, with the
// start page's なまえ, にがてなもんだい and きょうのれんしゅう (RecordPanel). It knows no
// other window: "きろく" asks the application for the きろく view.

#include "drill/question_list.h"
#include "drill/recitation_table.h"
#include "grid/hundred_grid.h"
#include "quiz/quiz.h"
#include "session/activities.h"
#include "ui/quiz_window/full_screen.h"
#include "ui/quiz_window/grid_page.h"
#include "ui/quiz_window/quiz_start_page.h"
#include "ui/quiz_window/quiz_pages.h"
#include "ui/quiz_window/status_line.h"
#include "ui/quiz_window/type_fit.h"
#include "voice/voice_engine.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tamireso {

class PointerHider;

// "テスト": the child answers, the window checks. A window of its own, modal to the
// drill's, hosting three pages: the start page names the set and starts it
// (QuizStartPage); the question page asks one question at a time and shows each
// answer right or wrong (QuizQuestionPage); the results page sums up and offers the
// misses again, the whole set again, or the end (QuizResultsPage).
//
// The activities (session/activities.h) run the Quiz, the check and the grid; their
// pages (quiz_pages.h) show what they say, turn the window to themselves and hand the
// activities the child's keys (activity_pages.h). The window keeps what spans the
// pages: the status line at the foot (StatusLine), Esc, F11 and the projector keys of
// full screen (FullScreen), and the type scale, which follows the window's size
// (TypeFit). Esc or the close
// button ends the test at any point, once answers were given only after a question.
class QuizWindow : public QWidget {
    Q_OBJECT

public:
    enum class Page { Start, Question, Results, Check, CheckResults, Grid };
    // What the answers of the quiz under way are given in: the test (and its misses
    // again), "じかんチェック" or "ひゃくます".
    using Activity = AnswerActivity;

    // The size the type is designed for; the window grows it in proportion.
    static constexpr QSize kDesignSize{520, 620};

    // table must outlive the window (the drill window's).
    QuizWindow(const QuizSet& set, const RecitationTable& table, QWidget* drillWindow);
    ~QuizWindow() override = default;

    // The voice the texts are heard through, asked at each text, as it may have been
    // turned off or lost since: the question's cue when it appears, the recitation when
    // the answer shows. A function returning nullptr, or none: silent.
    void setSpeaker(std::function<Speaker*()> speaker) { m_speaker = std::move(speaker); }
    // Whoever keeps the record hears of each answer at the press that gave it.
    void setAnswerRecorder(AnswerRecorder* recorder) { m_activities->setAnswerRecorder(recorder); }
    void setClock(const Clock& clock)
    {
        m_pages.setClock(clock);
        m_activities->setClock(clock);
    }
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
    QWidget* startPageExtras() const { return startPage().extras(); }
    // The foot of every page: the record's line and the class server's (StatusLine).
    using StatusPart = StatusLine::Part;
    void setStatusText(const QString& text, StatusPart part = StatusPart::Record, const QString& detail = {})
    {
        if (m_status->set(part, text, detail))
            m_fit->forgetTooLarge();
    }
    FittedLabel* statusLine() const { return m_status; }
    double typeScale() const { return m_fit->scale(); }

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
    bool isFullScreenQuiz() const { return m_screen->isOn(); }
    void setBlank(bool on);
    bool isBlank() const { return m_screen->isBlank(); }
    const PointerHider& pointerHider() const { return m_screen->pointerHider(); }

    Page page() const { return static_cast<Page>(m_pages.stack()->currentIndex()); }
    Activity activity() const { return runningActivity().recordedAs(); }
    // What runs, or ran last, as the session stamps its answers.
    const RunningActivity& runningActivity() const { return m_activities->running(); }
    const Quiz* quiz() const { return m_test.quiz(); }
    const QuizSet& set() const { return m_test.set(); }

    QuizStartPage& startPage() const { return m_pages.start(); }
    QuizQuestionPage& questionPage() const { return m_pages.question(); }
    QuizResultsPage& resultsPage() const { return m_pages.results(); }
    CheckQuestionPage& checkPage() const { return m_pages.check(); }
    CheckResultsPage& checkResultsPage() const { return m_pages.checkResults(); }
    Activities& activities() const { return *m_activities; }
    TimedCheckActivity& timedCheck() const { return m_activities->check(); }
    GridPage& gridPage() const { return m_pages.grid(); }
    HundredGridActivity& hundredGrid() const { return m_activities->grid(); }

public slots:
    // "はじめる", however it is reached (Enter in the record's name list too): the set on
    // the start page from its first question. Nothing while there is none.
    void start();
    // "じかんチェック" over the tables chosen in the drill when the window opened.
    void startCheck() { m_activities->startCheck(); }
    // "ひゃくます": a fresh grid.
    void startGrid() { m_activities->grid().start(); }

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
    static QString testName() { return QStringLiteral("テスト"); }
    void connectHandlers();
    void showStartPage();
    void showPage(Page page);
    void setActivityName(const QString& name)
    {
        m_activityName = name;
        setWindowTitle(name);
    }
    // Esc: out of full screen first, then the end of the test.
    void leave();

    std::function<Speaker*()> m_speaker;
    Activities* m_activities;
    TestActivity& m_test;
    QString m_activityName;
    QString m_courseName; // the title while a course runs
    QuizPages m_pages;
    StatusLine* m_status;
    std::unique_ptr<TypeFit> m_fit;
    FullScreen* m_screen = nullptr;
    std::function<bool()> m_confirmLeave = [this] { return askWhetherToLeave(); };
};

} // namespace tamireso
