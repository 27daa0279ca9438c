#pragma once

#include "drill/wall_clock.h"
#include "practice/learner_days.h"
#include "practice/session_plan.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tamireso {

class QuizWindow;
class Recorder;

// "きょうのれんしゅう" on the test window's start page: a session chosen for the
// learner named in なまえ from their state, which the recorder's thread keeps up to
// date answer by answer; the press only plans from a copy of it. The session runs on
// the question page as a test does, its new facts shown before they are asked and its
// misses asked again (PracticeCourse). Its results say how many facts became すらすら
// today, with praise for what went well, said by the voice too when it is on.
//
// With nothing due the note says so and "ふくしゅうする" offers the facts nearest to
// fading. "やすみの　まえ", with the days of a holiday beside it, asks instead the facts
// that would fade during it (planBeforeHoliday).
class PracticePanel : public QObject {
    Q_OBJECT

public:
    // The button goes into `buttons`, the words into `note`; the learner is asked of
    // `learner` at each press. All of them live as long as the window.
    PracticePanel(QuizWindow& quiz, Recorder& recorder, QBoxLayout& buttons, QLabel& note,
                  std::function<QString()> learner);

    // The learner's clock is this machine's; a test sets its own.
    void setWallClock(const WallClock& clock) { m_wallClock = &clock; }

    // Another learner is named: the review offered to the last one goes.
    void withdrawOffer();
    // A learner is named: "きょうのれんしゅう" is the large action of the page.
    void setLearnerChosen(bool chosen);

    QPushButton* practiceButton() const { return m_practice; }
    QPushButton* reviewButton() const { return m_review; }
    QPushButton* holidayButton() const { return m_holiday; }
    QSpinBox* holidayDaysBox() const { return m_holidayDays; }

    static constexpr std::u16string_view kName = u"きょうのれんしゅう";

signals:
    // Pressed with no learner named: a session is the learner's, never "なし"'s.
    void learnerWanted();

private:
    // `holidayDays` 0: the day's practice; else やすみの　まえ for so many days.
    void request(int holidayDays = 0);
    void planned(const std::shared_ptr<const LearnerDays>& days, const QString& problem);
    void start(const SessionPlan& plan);
    void sayHowItWent();

    QuizWindow& m_quiz;
    Recorder& m_recorder;
    QLabel& m_note;
    std::function<QString()> m_learner;
    const WallClock* m_wallClock = &systemWallClock();
    QPushButton* m_practice = nullptr;
    QPushButton* m_review = nullptr;
    QPushButton* m_holiday = nullptr;
    QSpinBox* m_holidayDays = nullptr;
    int m_askedHolidayDays = 0;
    QString m_askedFor;
    bool m_waiting = false;
    std::optional<SessionPlan> m_offered; // the slowest facts' review, while offered

    // The session under way: the learner as the day began and as the session began,
    // and when it was planned on their clock.
    std::shared_ptr<const LearnerDays> m_days;
    std::int64_t m_plannedAtMs = 0;
};

} // namespace tamireso
