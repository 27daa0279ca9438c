#pragma once

// "テスト" as the session runs it, with its misses again, にがてなもんだい and
// きょうのれんしゅう (a course, whose steps its maker decides). It owns the Quiz and
// steps it: a set dealt and begun, each answer checked, the next step, the results.
// Its pages show what its signals say and hand it the child's presses.
//
// The start page counts a deal of the set; "はじめる" asks that very deal, once, so
// that the count said is the count asked. Every later start deals anew.

#include "drill/clock.h"
#include "drill/question_list.h"
#include "drill/recitation_table.h"
#include "quiz/answer.h"
#include "quiz/quiz.h"
#include "quiz/quiz_set.h"
#include "session/activity.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace tamireso {

class TestActivity : public QObject, public RunningActivity {
    Q_OBJECT

public:
    // The table must outlive the activity.
    TestActivity(const QuizSet& set, const RecitationTable& table, QObject* parent = nullptr);
    ~TestActivity() override;

    AnswerActivity recordedAs() const override { return AnswerActivity::Test; }
    // The set's own order; a course decides what comes next.
    AnswerOrder order() const override;

    // A fresh deal of the set for the start page to count; "はじめる" asks it.
    int dealForStart();
    // The set becomes `set` and begins at its first question; false where it deals
    // nothing, and nothing began.
    bool startSet(const QuizSet& set);
    // A new quiz of `set`, at its first question (はじめる, もういちど).
    void begin(const QuizSet& set);
    // まちがえたもんだいだけ: the last quiz's misses.
    void beginMisses();
    void startCourse(std::unique_ptr<QuizCourse> course);

    // The child's presses, from the question page.
    void answer(int given);
    void next();
    // The question on screen has been drawn: its time runs from here.
    void questionDrawn();
    // A question asked over the quiz stops the open question's time.
    void pause();
    void resume();
    // Answers given and more to come: leaving now would lose something.
    bool underWay() const;

    const Quiz* quiz() const { return m_quiz.get(); }
    const QuizSet& set() const { return m_set; }

signals:
    // A new quiz takes over from the last; its questions follow.
    void begun();
    // A question to answer, "３／９" (or "もういちど" for a course's miss) and "２×３".
    void questionAsked(const std::u16string& progress, const std::u16string& question);
    // A course shows a fact with its answer: nothing to answer until next().
    void factShown(const tamireso::QuestionRow& row);
    // The first question of a quiz is on screen: from here its answers are one test's.
    void started();
    void answered(const tamireso::QuestionRow& row, const tamireso::GivenAnswer& answer);
    // The results are quiz()->results().
    void finished();

private:
    void run(std::unique_ptr<Quiz> quiz);
    void showQuestion();

    QuizSet m_set;
    const RecitationTable& m_table;
    std::unique_ptr<Quiz> m_quiz;
    std::vector<Fact> m_dealt; // what "はじめる" asks: the deal the start page counted
};

} // namespace tamireso
