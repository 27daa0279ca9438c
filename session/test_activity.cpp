#include "session/test_activity.h"

namespace tamireso {

TestActivity::TestActivity(const QuizSet& set, const RecitationTable& table, QObject* parent)
    : QObject(parent), m_set(set), m_table(table)
{}

TestActivity::~TestActivity() = default;

AnswerOrder TestActivity::order() const
{
    return m_quiz && m_quiz->guided() ? AnswerOrder::Practice : answerOrderOf(m_set.order());
}

int TestActivity::dealForStart()
{
    m_dealt = m_set.deal(m_table, random());
    return static_cast<int>(m_dealt.size());
}

bool TestActivity::startSet(const QuizSet& set)
{
    m_set = set;
    if (dealForStart() == 0)
        return false;
    begin(m_set);
    return true;
}

// The start page's own deal is used once, so that "はじめる" asks what the page
// counted; every later start deals anew.
void TestActivity::begin(const QuizSet& set)
{
    std::vector<Fact> facts = m_dealt.empty() ? set.deal(m_table, random()) : std::move(m_dealt);
    m_dealt.clear();
    // Made before anything changes, so that a quiz that cannot be made leaves the page
    // as it was.
    auto quiz = std::make_unique<Quiz>(std::move(facts), m_table, clock(), recorder());
    m_set = set;
    run(std::move(quiz));
}

void TestActivity::beginMisses()
{
    if (m_quiz)
        begin(missesSet(m_quiz->results()));
}

void TestActivity::startCourse(std::unique_ptr<QuizCourse> course)
{
    auto quiz = std::make_unique<Quiz>(m_table, std::move(course), clock(), recorder());
    m_dealt.clear();
    run(std::move(quiz));
}

void TestActivity::run(std::unique_ptr<Quiz> quiz)
{
    m_quiz = std::move(quiz);
    emit begun();
    if (m_quiz->phase() == QuizPhase::Finished) {
        emit finished();
        return;
    }
    showQuestion();
    emit started();
}

void TestActivity::showQuestion()
{
    if (m_quiz->phase() == QuizPhase::Showing) {
        emit factShown(m_quiz->row());
        return;
    }
    // A course's count does not grow with a miss: the miss asked again says so instead.
    std::u16string progress = progressText(m_quiz->questionNumber(), m_quiz->questionCount());
    if (m_quiz->guided())
        progress =
            m_quiz->askedAgain() ? u"もういちど" : progressText(m_quiz->firstAskNumber(), m_quiz->firstAskCount());
    emit questionAsked(progress, m_quiz->row().question);
}

void TestActivity::questionDrawn()
{
    if (m_quiz)
        m_quiz->questionShown();
}

void TestActivity::answer(int given)
{
    if (!m_quiz)
        return;
    const std::optional<GivenAnswer> checked = m_quiz->answer(given);
    if (checked)
        emit answered(m_quiz->row(), *checked);
}

void TestActivity::next()
{
    if (!m_quiz || (m_quiz->phase() != QuizPhase::Answered && m_quiz->phase() != QuizPhase::Showing))
        return;
    m_quiz->next();
    if (m_quiz->phase() == QuizPhase::Finished)
        emit finished();
    else
        showQuestion();
}

void TestActivity::pause()
{
    if (m_quiz)
        m_quiz->pause();
}

void TestActivity::resume()
{
    if (m_quiz)
        m_quiz->resume();
}

bool TestActivity::underWay() const
{
    return m_quiz && !m_quiz->answers().empty() && m_quiz->questionsLeft();
}

} // namespace tamireso
