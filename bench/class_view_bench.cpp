// The teacher's view of a large class: 40 children with 10 000 answers each (400 000
// answers) on a private PostgreSQL on this machine. Times, 11 times over, reading the
// class's figures from the server and working out each child's grid, the class's
// weakest facts and who has not answered this week; the view itself, from its creation
// to its first paint with the class in it (on Qt's offscreen platform unless another
// is set), and to every row's forecast of a week away shown, read behind the rows; one
// child's own grid from all their answers; and a batch of answers sent.

#include "bench/filled_record.h"
#include "bench/median.h"
#include "classroom/class_grants.h"
#include "classroom/class_report.h"
#include "classroom/class_server.h"
#include "record/recorder.h"
#include "ui/class_view/class_view.h"
#include "ui/record_view/record_view.h"
#include "support/postgres_server.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace tamireso;
using bench::median;

namespace {

using SteadyClock = std::chrono::steady_clock;

// The view: created, read off its thread, filled, and painted with the class.
// The time of the first paint once filled is taken at the paint itself, and the wait
// for it is an event loop, which wakes for the reading thread's end at once: a wait that
// polls (QTest::qWaitFor sleeps 10 ms between looks) added up to 20 ms to every figure.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && filled && !painted) {
            painted = true;
            at = SteadyClock::now();
            loop.quit();
        }
        return QObject::eventFilter(watched, event);
    }
    bool filled = false;
    bool painted = false;
    SteadyClock::time_point at;
    QEventLoop loop;
};

struct Opened {
    double paintMs = -1;     // to the first paint with the class in it
    double forecastsMs = -1; // to every row's forecast shown
};

// Milliseconds from the view's creation to its first paint with the class in it, and
// to its rows' forecasts shown, or negative numbers where it never painted `children`
// rows, or never showed each a forecast. `readAhead`: made hidden and read, as the
// application does when it offers the クラス button, and timed from the press (its
// show). The forecasts are always waited for, so that no reading of them is left to
// run under what is timed next.
Opened openView(const ClassServerAddress& address, const QString& className, int children, bool readAhead = false)
{
    auto start = SteadyClock::now();
    auto* view = new ClassView(address, className);
    if (readAhead) {
        QSignalSpy read(view, &ClassView::loaded);
        if (!read.wait(60000))
            return {};
        start = SteadyClock::now();
    }
    SteadyClock::time_point foretoldAt;
    bool foretold = false;
    QObject::connect(view, &ClassView::forecastsRead, view, [&] {
        foretoldAt = SteadyClock::now();
        foretold = true;
    });
    PaintWatch watch;
    watch.filled = readAhead;
    view->grid()->viewport()->installEventFilter(&watch);
    QObject::connect(view, &ClassView::loaded, &watch, [&] {
        watch.filled = true;
        view->grid()->viewport()->update();
    });
    view->show();
    QTimer::singleShot(60000, &watch.loop, &QEventLoop::quit);
    if (!watch.painted)
        watch.loop.exec();
    const bool painted = watch.painted;
    const double ms = std::chrono::duration<double, std::milli>(watch.at - start).count();
    const bool all = view->grid()->rowCount() == children;
    bool eachForetold = foretold || QTest::qWaitFor([&] { return foretold; }, 120000);
    for (int row = 0; row < view->grid()->rowCount(); ++row)
        eachForetold = eachForetold && !view->grid()->item(row, view->forecastColumn())->text().isEmpty();
    view->close(); // deletes itself
    QCoreApplication::processEvents();
    if (!painted || !all)
        return {};
    return {ms, eachForetold ? std::chrono::duration<double, std::milli>(foretoldAt - start).count() : -1};
}

// One child's own grid from the teacher's view, as a click on their row opens it: every
// answer of theirs read from the server, the grid worked out, its window drawn.
double openChildGrid(const ClassServerAddress& address, const QString& className)
{
    auto* view = new ClassView(address, className);
    QSignalSpy loaded(view, &ClassView::loaded);
    QSignalSpy foretold(view, &ClassView::forecastsRead);
    view->show();
    if (!loaded.wait(60000))
        return -1;
    // Not under the rows' forecasts, read behind them.
    if (foretold.isEmpty() && !foretold.wait(120000))
        return -1;
    QSignalSpy opened(view, &ClassView::childOpened);
    const auto start = SteadyClock::now();
    view->openChild(7);
    if (!opened.wait(60000))
        return -1;
    auto* window = opened.front().front().value<QWidget*>();
    if (!window)
        return -1;
    window->repaint();
    const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
    view->close(); // deletes itself, and the child's window with it
    QCoreApplication::processEvents();
    return ms;
}

// One child's own きろく on their PC, as the start page opens it: from the press to the
// grid drawn with the figures, over a record of `answers` answers of one child.
double openRecord(Recorder& recorder)
{
    const auto start = SteadyClock::now();
    auto* view = new RecordView(recorder, QStringLiteral("はなこ"), nullptr);
    QSignalSpy loaded(view, &RecordView::loaded);
    view->show();
    if (!view->isLoaded())
        loaded.wait(10000);
    view->repaint();
    const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
    delete view;
    return ms;
}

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
    const ClassServerAddress address = parseClassServer(server.uri(QStringLiteral("kuku")), problem);
    std::vector<double> viewMs;
    std::vector<double> viewForecastsMs;
    for (int run = 0; run <= runs; ++run) {
        const Opened opened = openView(address, QStringLiteral("3ねん1くみ"), children);
        if (opened.paintMs < 0 || opened.forecastsMs < 0) {
            std::fprintf(stderr, "class_view_bench: the view never painted the class and its forecasts\n");
            return 1;
        }
        if (run > 0) {
            viewMs.push_back(opened.paintMs);
            viewForecastsMs.push_back(opened.forecastsMs);
        }
    }

    std::printf("a class of %d children with %d answers each, %d runs\n\n", children, answersEach, runs);
    std::printf("| figure | median | max |\n|---|---|---|\n");
    std::printf("| read from the server | %.1f ms | %.1f ms |\n", median(readMs), std::ranges::max(readMs));
    std::printf("| each child's grid, the weakest facts, the quiet | %.1f ms | %.1f ms |\n", median(reportMs),
                std::ranges::max(reportMs));
    std::printf("| together | %.1f ms | %.1f ms |\n", median(totalMs), std::ranges::max(totalMs));
    std::printf("| the view, created to painted with the class | %.1f ms | %.1f ms |\n", median(viewMs),
                std::ranges::max(viewMs));
    std::printf("| the view, created to every row's forecast shown | %.1f ms | %.1f ms |\n", median(viewForecastsMs),
                std::ranges::max(viewForecastsMs));
    std::printf("| one child's own grid: every answer read and worked out | %.1f ms | %.1f ms |\n", median(childMs),
                std::ranges::max(childMs));
    std::printf("| the same child's forecast of a week away: every answer with its time read and worked out | "
                "%.1f ms | %.1f ms |\n",
                median(forecastMs), std::ranges::max(forecastMs));
    std::printf("| a batch of 100 answers sent, the figures brought up to date | %.1f ms | %.1f ms |\n", median(sendMs),
                std::ranges::max(sendMs));

    // A class of 40 with 2 000 answers each, beside another as large, opened by its
    // teacher's role, against one child's own きろく of 2 000 answers on their PC, in
    // turn in the same runs.
    const QString fill2000 = QStringLiteral(
        "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at, quiz_started_at,"
        " multiplicand, multiplier, answer, correct, milliseconds)"
        " SELECT md5('%1' || c)::uuid, n, '%1', 'こども' || c,"
        "        now() - interval '1 year' + n * interval '4 hours',"
        "        now() - interval '1 year' + (n / 20) * 20 * interval '4 hours',"
        "        n % 10, (n / 10) % 10, (n % 10) * ((n / 10) % 10), (n * c) % 7 <> 0, 800 + (n * 37 + c) % 4000"
        " FROM generate_series(1, 40) AS c, generate_series(1, 2000) AS n");
    if (!server.execute(QStringLiteral("CREATE DATABASE kuku2000"), error) ||
        !server.execute(classSchemaSql(), error, QStringLiteral("kuku2000")) ||
        !server.execute(
            classGrantSql(ClassGrant::Teacher, QStringLiteral("bench_sensei"), QStringLiteral("3ねん1くみ"), problem),
            error, QStringLiteral("kuku2000")) ||
        !server.execute(fill2000.arg(QStringLiteral("3ねん1くみ")), error, QStringLiteral("kuku2000")) ||
        !server.execute(fill2000.arg(QStringLiteral("3ねん2くみ")), error, QStringLiteral("kuku2000")) ||
        !server.execute(QStringLiteral("VACUUM ANALYZE"), error, QStringLiteral("kuku2000"))) {
        std::fprintf(stderr, "class_view_bench: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("record.sqlite"));
    bench::fillRecord(
        record, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)"
                               " INSERT INTO answer (learner, answered_at, quiz_started_at, multiplicand,"
                               " multiplier, answer, correct, milliseconds)"
                               " SELECT 'はなこ', strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (1999 - i) || ' hours'),"
                               " strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || ((1999 - i) / 20) || ' days'),"
                               " i % 10, i / 10 % 10, (i % 10) * (i / 10 % 10) + (i % 7 = 0), i % 7 != 0,"
                               " 800 + (i * 37) % 4000 FROM n"));
    Recorder recorder(record);
    {
        // Read ahead as the start page does, so that the view opens as a child opens it.
        QSignalSpy names(&recorder, &Recorder::learnersRead);
        recorder.readLearners();
        names.wait(10000);
        QSignalSpy read(&recorder, &Recorder::progressRead);
        recorder.readProgress(QStringLiteral("はなこ"));
        read.wait(10000);
    }
    const ClassServerAddress teacher =
        parseClassServer(server.uri(QStringLiteral("kuku2000"), QStringLiteral("bench_sensei")), problem);
    std::vector<double> teacherMs;
    std::vector<double> teacherForecastsMs;
    std::vector<double> aheadMs;
    std::vector<double> aheadForecastsMs;
    std::vector<double> recordMs;
    std::vector<double> readAloneMs;
    std::vector<double> answersReadMs;
    std::vector<double> forecastsWorkedMs;
    std::vector<double> childGridMs;
    for (int run = 0; run <= runs; ++run) {
        // What the view's thread does: connect as the teacher, read, work out the report.
        const auto start = SteadyClock::now();
        {
            ClassServer own(teacher);
            std::vector<ClassChild> read;
            if (const auto failure = own.readClass(QStringLiteral("3ねん1くみ"), read)) {
                std::fprintf(stderr, "class_view_bench: %s\n", qPrintable(failure->detail));
                return 1;
            }
            const ClassReport report = classReport(std::move(read), startOfWeek(QDateTime::currentDateTime()));
        }
        const double readAlone = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
        // What the forecasts' thread does: connect as the teacher, read every answer of
        // the class, work out each child's forecast.
        const auto answersStart = SteadyClock::now();
        std::vector<ServerLearnerTimes> learners;
        {
            ClassServer own(teacher);
            if (const auto failure = own.readClassForForecast(QStringLiteral("3ねん1くみ"), learners)) {
                std::fprintf(stderr, "class_view_bench: %s\n", qPrintable(failure->detail));
                return 1;
            }
        }
        const auto answersRead = SteadyClock::now();
        const QDateTime now = QDateTime::currentDateTime();
        std::size_t foretold = 0;
        for (const ServerLearnerTimes& learner : learners)
            foretold += forecastLineOf(learner, now).isEmpty() ? 0 : 1;
        const auto worked = SteadyClock::now();
        if (foretold != static_cast<std::size_t>(children)) {
            std::fprintf(stderr, "class_view_bench: %zu forecasts of the class's answers\n", foretold);
            return 1;
        }
        const Opened opened = openView(teacher, QStringLiteral("3ねん1くみ"), children);
        const Opened ahead = openView(teacher, QStringLiteral("3ねん1くみ"), children, true);
        const double own = openRecord(recorder);
        const double childGrid = openChildGrid(teacher, QStringLiteral("3ねん1くみ"));
        if (opened.paintMs < 0 || opened.forecastsMs < 0 || ahead.paintMs < 0 || ahead.forecastsMs < 0 ||
            childGrid < 0) {
            std::fprintf(stderr, "class_view_bench: the teacher's view never painted the class and its forecasts\n");
            return 1;
        }
        if (run > 0) {
            teacherMs.push_back(opened.paintMs);
            teacherForecastsMs.push_back(opened.forecastsMs);
            aheadMs.push_back(ahead.paintMs);
            aheadForecastsMs.push_back(ahead.forecastsMs);
            recordMs.push_back(own);
            readAloneMs.push_back(readAlone);
            answersReadMs.push_back(std::chrono::duration<double, std::milli>(answersRead - answersStart).count());
            forecastsWorkedMs.push_back(std::chrono::duration<double, std::milli>(worked - answersRead).count());
            childGridMs.push_back(childGrid);
        }
    }
    std::printf("\n40 children x 2 000 answers, beside another class as large, %d runs in turn\n\n", runs);
    std::printf("| figure | median | max |\n|---|---|---|\n");
    std::printf("| the teacher's view as the teacher's role, created to painted with the class | %.1f ms | %.1f ms |\n",
                median(teacherMs), std::ranges::max(teacherMs));
    std::printf("| the same read ahead as the クラス button is offered, pressed to painted | %.1f ms | %.1f ms |\n",
                median(aheadMs), std::ranges::max(aheadMs));
    std::printf("| the teacher's view, created to every row's forecast shown | %.1f ms | %.1f ms |\n",
                median(teacherForecastsMs), std::ranges::max(teacherForecastsMs));
    std::printf("| the same read ahead, pressed to every row's forecast shown | %.1f ms | %.1f ms |\n",
                median(aheadForecastsMs), std::ranges::max(aheadForecastsMs));
    std::printf(
        "| of it, connected as the teacher's role, the class read, the report worked out | %.1f ms | %.1f ms |\n",
        median(readAloneMs), std::ranges::max(readAloneMs));
    std::printf("| of it, connected as the teacher's role, the class's 80 000 answers read | %.1f ms | %.1f ms |\n",
                median(answersReadMs), std::ranges::max(answersReadMs));
    std::printf("| and the 40 forecasts worked out from them | %.1f ms | %.1f ms |\n", median(forecastsWorkedMs),
                std::ranges::max(forecastsWorkedMs));
    std::printf(
        "| one child's own grid from the view, 2 000 answers read as the teacher's role | %.1f ms | %.1f ms |\n",
        median(childGridMs), std::ranges::max(childGridMs));
    std::printf("| one child's own きろく of 2 000 answers on their PC, opened and drawn | %.1f ms | %.1f ms |\n",
                median(recordMs), std::ranges::max(recordMs));
    return 0;
}
