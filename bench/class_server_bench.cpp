// How many PCs one class server carries: PCs send their answers to a private
// PostgreSQL on this machine, each through its own connection as the class sync does,
// each answer in a transaction of its own (a PC answering every few seconds has one
// answer waiting at a time, the dearest case for the server), as fast as they can for a
// few seconds. The answers committed per second, over the 4 s a child takes for an
// answer, is how many PCs the server keeps up with.

#include "classroom/class_server.h"
#include "support/postgres_server.h"

#include <QCoreApplication>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace tamireso;

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Run {
    long answers = 0;
    long failures = 0;
    double seconds = 0;
};

Run sendFromPcs(const PostgresServer& server, const QString& database, int pcs, std::chrono::seconds lasting)
{
    QString problem;
    const ClassServerAddress address = parseClassServer(server.uri(database), problem);
    if (!problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    std::atomic<long> answers{0};
    std::atomic<long> failures{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(pcs));
    for (int pc = 0; pc < pcs; ++pc) {
        threads.emplace_back([&, pc] {
            ClassServer connection(address);
            if (connection.connect()) {
                ++failures;
                return;
            }
            const QString device = QUuid::createUuid().toString(QUuid::WithoutBraces);
            while (!go)
                std::this_thread::yield();
            const auto end = SteadyClock::now() + lasting;
            qint64 id = 0;
            while (SteadyClock::now() < end) {
                LedgerAnswer answer;
                answer.id = ++id;
                answer.row.learner = QStringLiteral("こども%1").arg(pc);
                answer.row.answeredAt = QDateTime::currentDateTimeUtc();
                answer.row.quizStartedAt = answer.row.answeredAt.addSecs(-60);
                answer.row.fact = Fact{static_cast<int>(id % 9) + 1, static_cast<int>(id / 9 % 9) + 1};
                answer.row.given = answer.row.fact.product();
                answer.row.correct = true;
                answer.row.milliseconds = 2400;
                if (connection.send(device, QStringLiteral("3ねん1くみ"), {answer}))
                    ++failures;
                else
                    ++answers;
            }
        });
    }
    const auto start = SteadyClock::now();
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    return {answers.load(), failures.load(), seconds};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PostgresServer server;
    server.setDurable(true); // each commit flushed to disk, as on a school's server
    QString error;
    if (!server.start(error)) {
        std::fprintf(stderr, "class_server_bench: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("answers sent as the class sync sends them, one per transaction, to a server on this machine\n\n");
    std::printf(
        "| PCs sending at once | answers committed a second | failures | PCs carried at one answer every 4 s |\n");
    std::printf("|---|---|---|---|\n");
    int round = 0;
    for (const int pcs : {1, 10, 40, 90}) {
        const QString database = QStringLiteral("class_%1").arg(++round);
        if (!server.execute(QStringLiteral("CREATE DATABASE %1").arg(database), error)) {
            std::fprintf(stderr, "class_server_bench: %s\n", qPrintable(error));
            return 1;
        }
        const Run run = sendFromPcs(server, database, pcs, std::chrono::seconds(5));
        const double perSecond = static_cast<double>(run.answers) / run.seconds;
        std::printf("| %d | %.0f | %ld | %.0f |\n", pcs, perSecond, run.failures, perSecond * 4);
        std::fflush(stdout);
    }
    return 0;
}
