#include "practice/practice_course.h"

namespace tamireso {

std::optional<QuizCourse::Step> PracticeCourse::step() const
{
    if (m_session.finished())
        return std::nullopt;
    const SessionItem& item = m_session.current();
    return Step{item.fact, item.kind == SessionItem::Kind::Show};
}

} // namespace tamireso
