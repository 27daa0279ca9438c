#include "ui/quiz_window/practice_panel.h"

#include "practice/forecast.h"
#include "practice/practice_course.h"
#include "practice/session_words.h"
#include "quiz/quiz.h"
#include "record/learner_clock.h"
#include "record/recorder.h"
#include "ui/common/qt_text.h"
#include "ui/quiz_window/page_parts.h"
#include "ui/quiz_window/quiz_results_page.h"
#include "ui/quiz_window/quiz_window.h"

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace tamireso {

namespace {

// A review with its confusion set beside it is still only a review: the day's practice is done.
bool onlyReview(const SessionPlan& plan)
{
    return std::ranges::all_of(plan.items, [](const SessionItem& item) {
        return item.reason == SessionItem::Reason::Review || item.reason == SessionItem::Reason::Contrast;
    });
}

} // namespace

PracticePanel::PracticePanel(QuizWindow& quiz, Recorder& recorder, QBoxLayout& buttons, QLabel& note,
                             std::function<QString()> learner)
    : QObject(&quiz), m_quiz(quiz), m_recorder(recorder), m_note(note), m_learner(std::move(learner))
{
    const QString name = toQString(kName);
    m_practice = new QPushButton(name);
    m_practice->setObjectName(QStringLiteral("PracticeButton"));
    m_practice->setAccessibleName(name);
    m_review = new QPushButton(QStringLiteral("ふくしゅうする"));
    m_review->setObjectName(QStringLiteral("PracticeReviewButton"));
    m_review->setAccessibleName(m_review->text());
    m_holiday = new QPushButton(QStringLiteral("やすみの　まえ"));
    m_holiday->setObjectName(QStringLiteral("PracticeHolidayButton"));
    m_holiday->setAccessibleName(m_holiday->text());
    m_holidayDays = new QSpinBox;
    m_holidayDays->setObjectName(QStringLiteral("PracticeHolidayDays"));
    m_holidayDays->setRange(1, 60);
    m_holidayDays->setValue(7);
    m_holidayDays->setSuffix(QStringLiteral("にち"));
    m_holidayDays->setAccessibleName(QStringLiteral("やすむ　にっすう"));
    // Enter presses them, as the keyboard's way through the start page.
    for (QPushButton* button : {m_practice, m_review, m_holiday})
        button->setAutoDefault(true);
    m_review->hide();
    // Beside "にがてなもんだい", before the stretch that closes the row.
    buttons.insertWidget(buttons.count() - 1, m_practice);
    buttons.insertWidget(buttons.count() - 1, m_review);
    buttons.insertWidget(buttons.count() - 1, m_holiday);
    buttons.insertWidget(buttons.count() - 1, m_holidayDays);

    connect(m_practice, &QPushButton::clicked, this, [this] { request(); });
    connect(m_holiday, &QPushButton::clicked, this, [this] { request(m_holidayDays->value()); });
    connect(&quiz, &QuizWindow::courseAgainRequested, this, [this] { request(); });
    connect(m_review, &QPushButton::clicked, this, [this] {
        if (!m_offered)
            return;
        const SessionPlan plan = *m_offered;
        start(plan);
    });
    connect(&recorder, &Recorder::practiceRead, this,
            [this](const QString& whose, const std::shared_ptr<const LearnerDays>& days, const QString& problem) {
                if (m_waiting && whose == m_askedFor) {
                    m_waiting = false;
                    planned(days, problem);
                }
            });
    connect(&quiz, &QuizWindow::pageChanged, this, [this](QuizWindow::Page page) {
        if (page == QuizWindow::Page::Results && m_days && m_quiz.quiz() && m_quiz.quiz()->guided())
            sayHowItWent();
        if (page != QuizWindow::Page::Start)
            withdrawOffer();
    });
}

void PracticePanel::withdrawOffer()
{
    m_offered.reset();
    m_review->hide();
}

void PracticePanel::setLearnerChosen(bool chosen)
{
    if (!chosen) {
        // The page's own type again.
        m_practice->setFont(QFont());
        return;
    }
    // Half as large again as the buttons beside it, so that a child sees where to go.
    QFont font = halfAsLargeAgain(m_practice->parentWidget() ? m_practice->parentWidget()->font() : m_practice->font());
    font.setBold(true);
    m_practice->setFont(font);
}

void PracticePanel::request(int holidayDays)
{
    const QString learner = m_learner();
    // The session is planned from one learner's answers: without a name it would be
    // the answers given without one, and a child would practise someone else's day.
    if (learner.isEmpty()) {
        m_waiting = false;
        if (m_quiz.page() != QuizWindow::Page::Start)
            m_quiz.showStart();
        m_note.setText(QStringLiteral("なまえを　えらんでから　れんしゅうしよう"));
        emit learnerWanted();
        return;
    }
    m_waiting = true;
    m_askedHolidayDays = holidayDays;
    m_askedFor = learner;
    m_recorder.readPractice(m_askedFor);
}

void PracticePanel::planned(const std::shared_ptr<const LearnerDays>& days, const QString& problem)
{
    if (!problem.isEmpty()) {
        m_note.setText(QStringLiteral("きろくが　よめません：") + problem);
        return;
    }
    m_days = days;
    m_plannedAtMs = learnerClockMs(*m_wallClock);
    if (m_askedHolidayDays > 0) {
        const SessionPlan plan = planBeforeHoliday(days->now(), m_plannedAtMs, m_askedHolidayDays);
        if (plan.items.empty())
            m_note.setText(QStringLiteral("やすみの　あいだに　わすれそうな　もんだいは　ないよ"));
        else
            start(plan);
        return;
    }
    SessionPlan plan = planSession(days->now(), m_plannedAtMs);
    if (plan.items.empty()) {
        m_note.setText(QStringLiteral("いまは　れんしゅうする　もんだいが　ないよ"));
        return;
    }
    if (onlyReview(plan)) {
        // Asked from the results, the offer waits on the start page.
        if (m_quiz.page() != QuizWindow::Page::Start)
            m_quiz.showStart();
        m_note.setText(
            QStringLiteral("きょうの　れんしゅうは　おわったよ。わすれそうな　もんだいを　ふくしゅう　できるよ"));
        m_offered = std::move(plan);
        m_review->show();
        m_review->setFocus(Qt::OtherFocusReason);
        return;
    }
    start(plan);
}

void PracticePanel::start(const SessionPlan& plan)
{
    m_note.clear();
    m_quiz.startCourse(std::make_unique<PracticeCourse>(plan), toQString(kName));
}

void PracticePanel::sayHowItWent()
{
    const Quiz& quiz = *m_quiz.quiz();
    const LearnerState& before = m_days->now();
    LearnerState after = before;
    int right = 0;
    for (const GivenAnswer& answer : quiz.answers()) {
        after.add({answer.fact, answer.given.value_or(-1), answer.correct, answer.milliseconds, m_plannedAtMs,
                   AnswerOrder::Practice});
        right += answer.correct ? 1 : 0;
    }
    const SessionOutcome outcome =
        outcomeOf(m_days->startOfDay(m_plannedAtMs), before, after, static_cast<int>(quiz.answers().size()), right);
    // "…：０こ" tells a child nothing good: the line is there when a fact became すらすら.
    // The praise first, then how many facts became すらすら; "…：０こ" tells a child
    // nothing good, so that line is there only when one did.
    QStringList lines;
    std::u16string praise;
    for (const std::u16string& line : praiseLines(outcome)) {
        lines.append(toQString(line));
        praise += (praise.empty() ? u"" : u"　") + line;
    }
    // A session with nothing to praise was still done to its end.
    if (praise.empty())
        lines.append(QStringLiteral("さいごまで　がんばったね！"));
    if (outcome.automaticToday > 0)
        lines.append(toQString(automaticTodayText(outcome.automaticToday)));
    m_quiz.resultsPage().showPraise(lines.join(u'\n'));
    if (!praise.empty())
        m_quiz.say(praise);
}

} // namespace tamireso
