#include "session/activity.h"

namespace tamireso {

namespace {

class Fixed final : public Activity {
public:
    Fixed(AnswerActivity activity, AnswerOrder order) : m_activity(activity), m_order(order) {}
    AnswerActivity recordedAs() const override { return m_activity; }
    AnswerOrder order() const override { return m_order; }

private:
    AnswerActivity m_activity;
    AnswerOrder m_order;
};

} // namespace

AnswerOrder answerOrderOf(QuestionOrder order)
{
    switch (order) {
    case QuestionOrder::Ascending: return AnswerOrder::Ascending;
    case QuestionOrder::Descending: return AnswerOrder::Descending;
    case QuestionOrder::Random: return AnswerOrder::Random;
    case QuestionOrder::FixedList: return AnswerOrder::FixedList;
    }
    return AnswerOrder::Unknown;
}

std::unique_ptr<Activity> testActivity(QuestionOrder order)
{
    return std::make_unique<Fixed>(AnswerActivity::Test, answerOrderOf(order));
}

std::unique_ptr<Activity> practiceActivity()
{
    return std::make_unique<Fixed>(AnswerActivity::Test, AnswerOrder::Practice);
}

std::unique_ptr<Activity> timedCheckActivity()
{
    return std::make_unique<Fixed>(AnswerActivity::TimedCheck, AnswerOrder::Random);
}

std::unique_ptr<Activity> hundredGridActivity()
{
    return std::make_unique<Fixed>(AnswerActivity::HundredGrid, AnswerOrder::Random);
}

} // namespace tamireso
