#pragma once

// What the quiz's tests hand the quiz in place of the real world: a clock and a time of
// day moved by hand, a record that keeps every answer in memory, and the window's choices made up
// in one line ("tables 2 and 5, descending").

#include "drill/clock.h"
#include "drill/wall_clock.h"
#include "drill/table_choices.h"
#include "quiz/answer.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tamireso::testing {

class FakeClock : public Clock {
public:
    explicit FakeClock(double startMs = 0) : now(startMs) {}
    double nowMs() const override { return now; }
    double now;
};

// The time of day, set by hand: a test's answers and plans fall on the day it chooses.
class FakeWallClock : public WallClock {
public:
    explicit FakeWallClock(std::int64_t startMs = 0) : now(startMs) {}
    std::int64_t msSinceEpoch() const override { return now; }
    std::int64_t now;
};

class AnswerLog : public AnswerRecorder {
public:
    void answerGiven(const GivenAnswer& answer) override { answers.push_back(answer); }
    std::vector<GivenAnswer> answers;
};

// "７×８" for (7, 8), from the operands themselves, as a test expects the program to
// write it.
inline QString asked(const Fact& fact)
{
    return QString(QChar(u'０' + fact.multiplicand)) + u'×' + QChar(u'０' + fact.multiplier);
}

// The single tables `chosen`, in `order`, with or without the multiplier 0.
TableChoices tables(std::initializer_list<int> chosen, OrderButton order = OrderButton::Ascending,
                    bool multiplierZero = false);
// Every table, 1 to 9 or with `withZeroTable` 0 to 9.
TableChoices allTables(bool withZeroTable, bool multiplierZero, OrderButton order = OrderButton::Ascending);

} // namespace tamireso::testing
