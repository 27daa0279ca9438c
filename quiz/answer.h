#pragma once

#include "drill/fact.h"

#include <cstdint>
#include <optional>

// In the code the child's テスト is a "quiz", so that it is never mistaken for the
// program's own tests.
namespace tamireso {

// One answer the child gave in a quiz, as the quiz saw it: which fact, what was typed,
// whether it was right, and how long it took from the question's first paint to the
// press that answered. A question whose time ran out with nothing typed (the timed
// check) is a wrong answer with no value.
struct GivenAnswer {
    Fact fact;
    std::optional<int> given; // 0 to 99: the answer field takes at most two digits
    bool correct = false;
    std::int64_t milliseconds = 0;
};

// Whoever keeps the answers (the record) hears of each one as it is given. It must
// return at once: the next question never waits for it.
class AnswerRecorder {
public:
    virtual ~AnswerRecorder() = default;
    virtual void answerGiven(const GivenAnswer& answer) = 0;
};

} // namespace tamireso
