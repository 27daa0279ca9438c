// The teacher's view of a large class: 40 children with 10 000 answers each (400 000
// answers) on a private PostgreSQL on this machine. Times, 11 times over, reading the
// class's figures from the server and working out each child's grid, the class's
// weakest facts and who has not answered this week; the view itself, from its creation
// to its first paint with the class in it (on Qt's offscreen platform unless another
// is set); one child's own grid from all their answers; and a batch of answers sent.

#include "bench/median.h"
#include "classroom/class_report.h"
#include "classroom/class_server.h"
#include "ui/class_view/class_view.h"
#include "support/postgres_server.h"

#include <QApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace tamireso;
using bench::median;

namespace {

using SteadyClock = std::chrono::steady_clock;

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int children = 40;
    const int answersEach = 10000;
    const int runs = 11;
    PostgresServer server;
    server.setDurable(true);
    QString error;
    if (!server.start(error) || !server.execute(QStringLiteral("CREATE DATABASE kuku"), error)) {
        std::fprintf(stderr, "class_view_bench: %s\n", qPrintable(error));
        return 1;
    }
    QString problem;
    ClassServer connection(parseClassServer(server.uri(QStringLiteral("kuku")), problem));
    if (const auto failure = connection.connect()) {
        std::fprintf(stderr, "class_view_bench: %s\n", qPrintable(failure->detail));
        return 1;
    }
    // A class's year: each child one PC, a test of 20 questions every few hours.
    const QString fill = QStringLiteral(
        "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at, quiz_started_at,"
        " multiplicand, multiplier, answer, correct, milliseconds)"
        " SELECT md5('pc' || c)::uuid, n, '3ねん1くみ', 'こども' || c,"
        "        now() - interval '1 year' + n * interval '50 minutes',"
        "        now() - interval '1 year' + (n / 20) * 20 * interval '50 minutes',"
        "        n % 10, (n / 10) % 10, (n % 10) * ((n / 10) % 10), (n * c) % 7 <> 0, 800 + (n * 37 + c) % 4000"
        " FROM generate_series(1, %1) AS c, generate_series(1, %2) AS n");
    if (!server.execute(fill.arg(children).arg(answersEach), error, QStringLiteral("kuku")) ||
        !server.execute(QStringLiteral("ANALYZE tamireso_answer"), error, QStringLiteral("kuku"))) {
        std::fprintf(stderr, "class_view_bench: %s\n", qPrintable(error));
        return 1;
    }
    std::vector<double> readMs;
    std::vector<double> reportMs;
    std::vector<double> totalMs;
    for (int run = 0; run <= runs; ++run) {
        const auto start = SteadyClock::now();
        std::vector<ClassChild> classChildren;
        if (const auto failure = connection.readClass(QStringLiteral("3ねん1くみ"), classChildren)) {
            std::fprintf(stderr, "class_view_bench: %s\n", qPrintable(failure->detail));
            return 1;
        }
        const auto read = SteadyClock::now();
        const ClassReport report = classReport(std::move(classChildren), startOfWeek(QDateTime::currentDateTime()));
        const auto done = SteadyClock::now();
        if (report.children.size() != static_cast<std::size_t>(children) ||
            report.children.front().answers != answersEach) {
            std::fprintf(stderr, "class_view_bench: read %zu children\n", report.children.size());
            return 1;
        }
        if (run == 0)
            continue; // the first warms the server's caches
        readMs.push_back(std::chrono::duration<double, std::milli>(read - start).count());
        reportMs.push_back(std::chrono::duration<double, std::milli>(done - read).count());
        totalMs.push_back(std::chrono::duration<double, std::milli>(done - start).count());
    }
    // A child's own grid: every answer of one child, for the medians.
    std::vector<double> childMs;
    for (int run = 0; run <= runs; ++run) {
        const auto start = SteadyClock::now();
        ServerLearnerAnswers answers;
        if (const auto failure =
                connection.readLearner(QStringLiteral("3ねん1くみ"), QStringLiteral("こども7"), answers)) {
            std::fprintf(stderr, "class_view_bench: %s\n", qPrintable(failure->detail));
            return 1;
        }
        const ClassChild child = classChildOf(answers);
        const auto done = SteadyClock::now();
        if (child.answers != answersEach) {
            std::fprintf(stderr, "class_view_bench: read %d answers of one child\n", child.answers);
            return 1;
        }
        if (run > 0)
            childMs.push_back(std::chrono::duration<double, std::milli>(done - start).count());
    }
    // The same child's forecast of a week away, under their grid: every answer with its
    // time, and the learner's state worked out from them.
    std::vector<double> forecastMs;
    for (int run = 0; run <= runs; ++run) {
        const auto start = SteadyClock::now();
        std::vector<StoredAnswer> answers;
        if (const auto failure =
                connection.readLearnerAnswers(QStringLiteral("3ねん1くみ"), QStringLiteral("こども7"), answers)) {
            std::fprintf(stderr, "class_view_bench: %s\n", qPrintable(failure->detail));
            return 1;
        }
        const QString line = forecastLineOf(answers, QDateTime::currentDateTime());
        const auto done = SteadyClock::now();
        if (static_cast<int>(answers.size()) != answersEach || line.isEmpty()) {
            std::fprintf(stderr, "class_view_bench: no forecast from %zu answers of one child\n", answers.size());
            return 1;
        }
        if (run > 0)
            forecastMs.push_back(std::chrono::duration<double, std::milli>(done - start).count());
    }
    // What the figures cost the sync: a PC's batch of 100 answers, sent and committed,
    // with the server bringing the figures up to date.
    std::vector<double> sendMs;
    for (int run = 0; run <= runs; ++run) {
        std::vector<LedgerAnswer> batch;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < 100; ++i) {
            LedgerAnswer answer;
            answer.id = qint64{run} * 100 + i + 1;
            answer.row.learner = QStringLiteral("こども%1").arg(i % children + 1);
            answer.row.answeredAt = now.addMSecs(i);
            answer.row.quizStartedAt = now;
            answer.row.fact = Fact{i % 10, i / 10};
            answer.row.given = answer.row.fact.product();
            answer.row.correct = true;
            answer.row.milliseconds = 1200;
            batch.push_back(answer);
        }
        const auto start = SteadyClock::now();
        if (const auto failure = connection.send(QStringLiteral("0badc0de-0000-4000-8000-000000000000"),
                                                 QStringLiteral("3ねん1くみ"), batch)) {
            std::fprintf(stderr, "class_view_bench: %s\n", qPrintable(failure->detail));
            return 1;
        }
        if (run > 0)
            sendMs.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
    }
    // The view: created, read off its thread, filled, and painted with the class.
    class PaintWatch : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && filled)
                painted = true;
            return QObject::eventFilter(watched, event);
        }
        bool filled = false;
        bool painted = false;
    };
    const ClassServerAddress address = parseClassServer(server.uri(QStringLiteral("kuku")), problem);
    std::vector<double> viewMs;
    for (int run = 0; run <= runs; ++run) {
        const auto start = SteadyClock::now();
        auto* view = new ClassView(address, QStringLiteral("3ねん1くみ"));
        PaintWatch watch;
        view->grid()->viewport()->installEventFilter(&watch);
        QObject::connect(view, &ClassView::loaded, [&] {
            watch.filled = true;
            view->grid()->viewport()->update();
        });
        view->show();
        if (!QTest::qWaitFor([&] { return watch.painted; }, 60000)) {
            std::fprintf(stderr, "class_view_bench: the view never painted the class\n");
            return 1;
        }
        const auto painted = SteadyClock::now();
        if (view->grid()->rowCount() != children) {
            std::fprintf(stderr, "class_view_bench: the view shows %d children\n", view->grid()->rowCount());
            return 1;
        }
        view->close(); // deletes itself
        QCoreApplication::processEvents();
        if (run > 0)
            viewMs.push_back(std::chrono::duration<double, std::milli>(painted - start).count());
    }

    std::printf("a class of %d children with %d answers each, %d runs\n\n", children, answersEach, runs);
    std::printf("| figure | median | max |\n|---|---|---|\n");
    std::printf("| read from the server | %.1f ms | %.1f ms |\n", median(readMs), std::ranges::max(readMs));
    std::printf("| each child's grid, the weakest facts, the quiet | %.1f ms | %.1f ms |\n", median(reportMs),
                std::ranges::max(reportMs));
    std::printf("| together | %.1f ms | %.1f ms |\n", median(totalMs), std::ranges::max(totalMs));
    std::printf("| the view, created to painted with the class | %.1f ms | %.1f ms |\n", median(viewMs),
                std::ranges::max(viewMs));
    std::printf("| one child's own grid: every answer read and worked out | %.1f ms | %.1f ms |\n", median(childMs),
                std::ranges::max(childMs));
    std::printf("| the same child's forecast of a week away: every answer with its time read and worked out | "
                "%.1f ms | %.1f ms |\n",
                median(forecastMs), std::ranges::max(forecastMs));
    std::printf("| a batch of 100 answers sent, the figures brought up to date | %.1f ms | %.1f ms |\n", median(sendMs),
                std::ranges::max(sendMs));
    return 0;
}
