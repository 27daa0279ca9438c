#pragma once

#include "drill/question_list.h"
#include "drill/recitation_table.h"
#include "voice/voice_engine.h"
#include "quiz/quiz.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace tamireso {

class BlankDisplay;
class PointerHider;
class QuizAnswerField;
class QuizMark;
class QuizPad;

// "テスト": the child answers, the window checks. A window of its own, modal to the
// drill's, with three pages: the start page names the set and starts it; a question
// page asks one question at a time and marks each answer right or wrong; the results
// page sums up and offers the misses again, the whole set again, or the end. Esc or
// the close button ends it at any point without a question.
//
// While a question is open nothing in the window holds its answer or its recitation,
// in any text a screen reader reads: they are written only once the answer is given.
class QuizWindow : public QWidget {
    Q_OBJECT

public:
    enum class Page { Start, Question, Results };

    // The size the type is designed for; the window grows it in proportion.
    static constexpr QSize kDesignSize{520, 620};
    // A right answer stays this long before the next question comes by itself.
    static constexpr int kRightAnswerMs = 800;
    // For this long after the results appear, keys do nothing: an Enter still pressed
    // for the last answer must not skip the score the child has not yet seen.
    static constexpr std::int64_t kResultsKeyGuardMs = 1000;

    // table must outlive the window (the drill window's).
    QuizWindow(const QuizSet& set, const RecitationTable& table, QWidget* drillWindow);
    ~QuizWindow() override;

    // The voice the texts are heard through, asked at each text, as it may have been
    // turned off or lost since: the question's cue when it appears, the recitation when
    // the answer shows. A function returning nullptr, or none: silent.
    void setSpeaker(std::function<Speaker*()> speaker) { m_speaker = std::move(speaker); }
    // Whoever keeps the record hears of each answer at the press that gave it.
    void setAnswerRecorder(AnswerRecorder* recorder) { m_recorder = recorder; }
    void setClock(const Clock& clock) { m_clock = &clock; }
    // Where the random order's shuffles come from; the start page deals again.
    void setRandomSource(RandomSource& random);

    // Starts a quiz of this set at its first question, past the start page (the
    // record's list of weakest facts comes this way).
    void startQuiz(const QuizSet& set);

    // The record's room on the start page, between the set's name and "はじめる": an
    // empty widget with a vertical layout, for the learner's name and its buttons.
    QWidget* startPageExtras() const { return m_startExtras; }
    // One line at the foot of every page, empty until set; it stays until the window
    // closes.
    void setStatusText(const QString& text);
    QLabel* statusLine() const { return m_status; }

    // Asked once before a test with answers ends early; true: end it. By default a
    // question "テストを　やめますか？" with はい and いいえ, いいえ chosen.
    void setLeaveConfirmation(std::function<bool()> confirm) { m_confirmLeave = std::move(confirm); }
    static bool askWhetherToLeave(QWidget* over);

    // The drill's projector keys, in full screen: Page Down and → press "つぎへ", B and
    // "." blank the window; the pointer hides while the mouse is still.
    void setFullScreen(bool on);
    bool isFullScreenQuiz() const { return m_fullScreen; }
    void setBlank(bool on);
    bool isBlank() const;
    const PointerHider& pointerHider() const { return *m_pointerHider; }

    Page page() const;
    const Quiz* quiz() const { return m_quiz.get(); }
    const QuizSet& set() const { return m_set; }
    double typeScale() const { return m_scale; }

    QLabel* setLabel() const { return m_setName; }
    QPushButton* startButton() const { return m_start; }
    QLabel* progressLabel() const { return m_progress; }
    QLabel* questionLabel() const { return m_question; }
    QuizAnswerField* answerField() const { return m_field; }
    QLabel* answerShown() const { return m_answerShown; }
    QLabel* givenShown() const { return m_givenShown; }
    QuizMark* mark() const { return m_mark; }
    QLabel* recitationLabel() const { return m_recitation; }
    QPushButton* nextButton() const { return m_next; }
    QuizPad* pad() const { return m_pad; }
    QLabel* scoreLabel() const { return m_score; }
    QLabel* totalTimeLabel() const { return m_totalTime; }
    QLabel* medianTimeLabel() const { return m_medianTime; }
    QLabel* missesLabel() const { return m_misses; }
    QPushButton* missesButton() const { return m_retryMisses; }
    QPushButton* againButton() const { return m_again; }
    QPushButton* closeButton() const { return m_close; }
    const QTimer& rightAnswerTimer() const { return m_rightAnswerTimer; }

signals:
    // Each question as it reaches the screen, each answer as it is checked, each page.
    void questionShown();
    void answerChecked(const tamireso::GivenAnswer& answer);
    void pageChanged(tamireso::QuizWindow::Page page);
    // The window has closed (and goes).
    void closed();
    // Ctrl+R: the drill's voice on or off, as in the drill's window.
    void voiceKeyPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createStartPage();
    QWidget* createQuestionPage();
    QWidget* createResultsPage();
    void showStartPage();
    void begin(const QuizSet& set);
    void showQuestion();
    void answer(int given);
    void showAnswer(const GivenAnswer& given);
    void nextQuestion();
    void showResults();
    void showPage(Page page);
    void say(const std::u16string& text);
    // Esc: out of full screen first, then the end of the test.
    void leave();
    bool keysGuarded() const;
    void applyTypeScale();
    // The type size of a widget at the design's size, grown with the window.
    template <typename Widget> Widget* sized(Widget* widget, int designPixelSize);

    QuizSet m_set;
    const RecitationTable& m_table;
    const Clock* m_clock = &steadyClock();
    ClockSeededRandom m_clockRandom;
    RandomSource* m_random = &m_clockRandom;
    AnswerRecorder* m_recorder = nullptr;
    std::function<Speaker*()> m_speaker;
    std::unique_ptr<Quiz> m_quiz;
    std::vector<Fact> m_dealt; // what "はじめる" asks: the deal the start page counted
    bool m_awaitingPaint = false;
    QTimer m_rightAnswerTimer;

    QStackedWidget* m_pages = nullptr;
    QLabel* m_setName = nullptr;
    QWidget* m_startExtras = nullptr;
    QPushButton* m_start = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_question = nullptr;
    QLabel* m_equals = nullptr;
    QuizAnswerField* m_field = nullptr;
    QLabel* m_answerShown = nullptr;
    QLabel* m_givenShown = nullptr;
    QuizMark* m_mark = nullptr;
    QLabel* m_recitation = nullptr;
    QPushButton* m_next = nullptr;
    QuizPad* m_pad = nullptr;
    QLabel* m_score = nullptr;
    QLabel* m_totalTime = nullptr;
    QLabel* m_medianTime = nullptr;
    QLabel* m_misses = nullptr;
    QScrollArea* m_missesArea = nullptr;
    QPushButton* m_retryMisses = nullptr;
    QPushButton* m_again = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_status = nullptr;
    QAction* m_fullScreenAction = nullptr;

    std::vector<std::pair<QWidget*, int>> m_typeSizes; // each widget with its design size
    double m_scale = 1.0;
    bool m_fullScreen = false;
    QRect m_geometryBeforeFullScreen;
    double m_keysGuardedUntilMs = 0;
    std::function<bool()> m_confirmLeave;
    PointerHider* m_pointerHider = nullptr;
    BlankDisplay* m_blank = nullptr;
    QList<QAction*> m_fullScreenKeys;
};

} // namespace tamireso
