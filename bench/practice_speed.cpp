// How fast きょうのれんしゅう chooses, with a learner of 100 000 answers (years of daily
// use): bringing the learner's state up to date by one answer, planning a whole session
// (what the first question waits for), and moving on to the next question after an
// answer. The target for choosing the next question is under 1 ms.
//
// practice_speed [--answers N] [--runs N]

#include "bench/median.h"
#include "practice/learner_state.h"
#include "practice/session_plan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace tamireso;
using bench::median;

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

} // namespace

int main(int argc, char** argv)
{
    int answers = 100000;
    int runs = 1001;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--answers") == 0)
            answers = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[i + 1]);
    }

    // Answers spread over three years, a hundred a day, in all orders, a tenth wrong and a
    // few confused, some slow: every path of the state is taken.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> operand(0, 9);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> time(700, 9000);
    const std::int64_t start = 20'000LL * kDayMs;
    std::vector<PracticeAnswer> record;
    record.reserve(static_cast<std::size_t>(answers));
    for (int i = 0; i < answers; ++i) {
        PracticeAnswer answer;
        answer.fact = {operand(random), operand(random)};
        const int roll = percent(random);
        answer.correct = roll >= 10;
        const int product = answer.fact.multiplicand * answer.fact.multiplier;
        answer.given = answer.correct ? product : (roll < 3 ? (product + 10) % 100 : product + 1);
        answer.milliseconds = roll == 99 ? 45000 : time(random);
        answer.atMs = start + static_cast<std::int64_t>(i) * (kDayMs / 100);
        answer.order = static_cast<AnswerOrder>(i % 6);
        record.push_back(answer);
    }

    LearnerState state;
    const auto fillStart = Clock::now();
    for (const PracticeAnswer& answer : record)
        state.add(answer);
    const double fillMs = microseconds(Clock::now() - fillStart) / 1000;
    const std::int64_t now = record.back().atMs + kDayMs / 2;

    std::vector<double> plans;
    std::vector<double> nexts;
    std::vector<double> adds;
    std::size_t questions = 0;
    for (int run = 0; run < runs; ++run) {
        const auto planStart = Clock::now();
        SessionPlan plan = planSession(state, now + run);
        plans.push_back(microseconds(Clock::now() - planStart));
        questions = questionsOf(plan.items).size();

        // One answer: into the state, then the session moves on (a miss, so the fact is
        // put back: the longer path).
        PracticeSession session(std::move(plan));
        while (!session.finished() && session.current().kind == SessionItem::Kind::Show)
            session.shown();
        if (session.finished())
            continue;
        PracticeAnswer answer{session.current().fact, 0, false, 2500, now + run, AnswerOrder::Practice};
        LearnerState copy = state;
        const auto addStart = Clock::now();
        copy.add(answer);
        adds.push_back(microseconds(Clock::now() - addStart));
        const auto nextStart = Clock::now();
        session.answered(false);
        const SessionItem& next = session.current();
        nexts.push_back(microseconds(Clock::now() - nextStart));
        if (next.fact.multiplicand < 0)
            return 1; // keeps the read from being optimised away
    }

    std::printf("learner of %d answers, state built from them once in %.1f ms; %d runs, medians:\n", answers, fillMs,
                runs);
    std::printf("  planning a session of %zu questions (before the first question): %.1f µs\n", questions,
                median(plans));
    std::printf("  one answer into the learner's state:                              %.2f µs\n", median(adds));
    std::printf("  the next question after a wrong answer:                           %.2f µs\n", median(nexts));
    std::printf("  slowest of the runs: planning %.1f µs, next question %.2f µs\n",
                *std::max_element(plans.begin(), plans.end()), *std::max_element(nexts.begin(), nexts.end()));
    return 0;
}
