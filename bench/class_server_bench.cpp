// How many PCs one class server carries: PCs send their answers to a private
// PostgreSQL on this machine, each through its own connection as the class sync does,
// each answer in a transaction of its own (a PC answering every few seconds has one
// answer waiting at a time, the dearest case for the server), as fast as they can for a
// few seconds. The answers committed per second, over the 4 s a child takes for an
// answer, is how many PCs the server keeps up with.
//
// Then the cost of who-may-do-what (schema versions 3 and 4): the same statement, one
// answer a transaction, into a version-2 server as its owner and into a server of the
// current version as a PC's role, whose every row the row-level security checks and
// whose figures a trigger keeps as the tables' owner, in the same run; and the
// teacher's view of 40 children with 2 000 answers each read with the teacher's role,
// against the owner's and against one child's own answers, with the plan of each query
// the view sends.
//
// `class_server_bench --district [CLASSES]` instead: a district of 1 000 classes (10
// million answers) made on the server, some minutes; a PC's day and the teacher's view
// there against one class alone, and the plan of every statement the program and its
// trigger run.

#include "bench/median.h"
#include "classroom/class_grants.h"
#include "classroom/class_report.h"
#include "classroom/class_server.h"
#include "support/postgres_server.h"

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace tamireso;
using bench::median;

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

// The statement the sync sends for one answer, as one connection sends it, for a
// few seconds: answers committed a second.
double rawSendsPerSecond(const PostgresServer& server, const QString& database, const QString& role, int pcs,
                         std::chrono::seconds lasting)
{
    std::atomic<long> answers{0};
    std::atomic<bool> go{false};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(pcs));
    for (int pc = 0; pc < pcs; ++pc) {
        threads.emplace_back([&, pc] {
            const QString name = QStringLiteral("raw-%1-%2-%3").arg(database).arg(role).arg(pc);
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
                db.setHostName(server.socketFolder());
                db.setPort(server.port());
                db.setUserName(role);
                db.setDatabaseName(database);
                if (!db.open())
                    qFatal("%s", qPrintable(db.lastError().text()));
                QSqlQuery insert(db);
                insert.prepare(QStringLiteral(
                    "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at, quiz_started_at,"
                    " multiplicand, multiplier, answer, correct, milliseconds, activity)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"));
                const QString device = QUuid::createUuid().toString(QUuid::WithoutBraces);
                ++ready;
                while (!go)
                    std::this_thread::yield();
                const auto end = SteadyClock::now() + lasting;
                qint64 id = 0;
                while (SteadyClock::now() < end) {
                    ++id;
                    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
                    const int a = static_cast<int>(id % 9) + 1;
                    const int b = static_cast<int>(id / 9 % 9) + 1;
                    const QVariantList values{device,
                                              id,
                                              QStringLiteral("3ねん1くみ"),
                                              QStringLiteral("こども%1").arg(pc),
                                              now,
                                              now,
                                              a,
                                              b,
                                              a * b,
                                              true,
                                              2400,
                                              0};
                    db.transaction();
                    for (const QVariant& value : values)
                        insert.addBindValue(value);
                    if (!insert.exec())
                        qFatal("%s", qPrintable(insert.lastError().text()));
                    db.commit();
                    ++answers;
                }
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    while (ready < pcs)
        std::this_thread::yield();
    const auto start = SteadyClock::now();
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    return static_cast<double>(answers) / std::chrono::duration<double>(SteadyClock::now() - start).count();
}

bool check(bool ok, const QString& error)
{
    if (!ok)
        std::fprintf(stderr, "class_server_bench: %s\n", qPrintable(error));
    return ok;
}

double msSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// Version 2 against version 3 with its row-level security, and the teacher's view as
// the teacher's role; false where something failed.
bool measureRoles(PostgresServer& server)
{
    QString error;
    std::printf("\nthe same statement, one answer a transaction: version 2 as the owner, version %d as a PC's "
                "role (row-level security, the figures kept as the owner)\n\n",
                kClassSchemaVersion);
    std::printf("| PCs sending at once | version 2, answers a second | version %d, answers a second | v%d / v2, median "
                "of 5 rounds (range) |\n",
                kClassSchemaVersion, kClassSchemaVersion);
    std::printf("|---|---|---|---|\n");
    int round = 0;
    for (const int pcs : {1, 10, 40}) {
        const QString v2 = QStringLiteral("roles_v2_%1").arg(++round);
        const QString v3 = QStringLiteral("roles_v3_%1").arg(round);
        if (!check(server.execute(QStringLiteral("CREATE DATABASE %1").arg(v2), error) &&
                       server.execute(QStringLiteral("CREATE DATABASE %1").arg(v3), error) &&
                       server.execute(classSchemaSql(2), error, v2) && server.execute(classSchemaSql(), error, v3),
                   error))
            return false;
        QString problem;
        if (!check(server.execute(
                       classGrantSql(ClassGrant::Pc, QStringLiteral("bench_pc"), QStringLiteral("3ねん1くみ"), problem),
                       error, v3),
                   error))
            return false;
        // Rounds in the order v2 v3 v3 v2, so that a server warming up or a neighbour on
        // the machine weighs on both alike; one round of a few seconds still moves by
        // several hundredths with 40 connections on a shared machine, so the figure is
        // the median of the rounds' ratios, with their range.
        const auto sendTo = [&](const QString& database, const QString& role) {
            return rawSendsPerSecond(server, database, role, pcs, std::chrono::seconds(3));
        };
        constexpr int kRounds = 5;
        std::vector<double> befores, afters, ratios;
        for (int i = 0; i < kRounds; ++i) {
            double before = sendTo(v2, QStringLiteral("postgres"));
            double after = sendTo(v3, QStringLiteral("bench_pc"));
            after = (after + sendTo(v3, QStringLiteral("bench_pc"))) / 2;
            before = (before + sendTo(v2, QStringLiteral("postgres"))) / 2;
            befores.push_back(before);
            afters.push_back(after);
            ratios.push_back(after / before);
        }
        const auto [lowest, highest] = std::ranges::minmax(ratios);
        std::printf("| %d | %.0f | %.0f | %.2f (%.2f–%.2f) |\n", pcs, median(befores), median(afters), median(ratios),
                    lowest, highest);
        std::fflush(stdout);
    }

    // The teacher's view of a class of 40 with 2 000 answers each, beside another
    // class of the same size on the same server.
    const QString kuku = QStringLiteral("roles_view");
    const QString fill = QStringLiteral(
        "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at, quiz_started_at,"
        " multiplicand, multiplier, answer, correct, milliseconds)"
        " SELECT md5('%1' || c)::uuid, n, '%1', 'こども' || c,"
        "        now() - interval '1 year' + n * interval '50 minutes',"
        "        now() - interval '1 year' + (n / 20) * 20 * interval '50 minutes',"
        "        n % 10, (n / 10) % 10, (n % 10) * ((n / 10) % 10), (n * c) % 7 <> 0, 800 + (n * 37 + c) % 4000"
        " FROM generate_series(1, 40) AS c, generate_series(1, 2000) AS n");
    QString problem;
    if (!check(server.execute(QStringLiteral("CREATE DATABASE %1").arg(kuku), error) &&
                   server.execute(classSchemaSql(), error, kuku) &&
                   server.execute(classGrantSql(ClassGrant::Teacher, QStringLiteral("bench_sensei"),
                                                QStringLiteral("3ねん1くみ"), problem),
                                  error, kuku) &&
                   server.execute(fill.arg(QStringLiteral("3ねん1くみ")), error, kuku) &&
                   server.execute(fill.arg(QStringLiteral("3ねん2くみ")), error, kuku) &&
                   server.execute(QStringLiteral("ANALYZE"), error, kuku),
               error))
        return false;
    const auto timeClass = [&](const QString& role, double& classMs, double& childMs) {
        ClassServer connection(parseClassServer(server.uri(kuku, role), problem));
        std::vector<double> classRuns;
        std::vector<double> childRuns;
        for (int run = 0; run <= 11; ++run) {
            auto start = SteadyClock::now();
            std::vector<ClassChild> children;
            if (const auto failure = connection.readClass(QStringLiteral("3ねん1くみ"), children))
                return check(false, failure->forWindow());
            const ClassReport report = classReport(std::move(children), startOfWeek(QDateTime::currentDateTime()));
            const double ms = msSince(start);
            if (report.children.size() != 40)
                return check(false, QStringLiteral("read %1 children").arg(report.children.size()));
            start = SteadyClock::now();
            ServerLearnerAnswers answers;
            if (const auto failure =
                    connection.readLearner(QStringLiteral("3ねん1くみ"), QStringLiteral("こども7"), answers))
                return check(false, failure->forWindow());
            const ClassChild child = classChildOf(answers);
            const double oneMs = msSince(start);
            if (child.answers != 2000)
                return check(false, QStringLiteral("read %1 answers of one child").arg(child.answers));
            if (run == 0)
                continue; // the first warms the caches
            classRuns.push_back(ms);
            childRuns.push_back(oneMs);
        }
        classMs = median(classRuns);
        childMs = median(childRuns);
        return true;
    };
    double teacherClass = 0;
    double teacherChild = 0;
    double ownerClass = 0;
    double ownerChild = 0;
    if (!timeClass(QStringLiteral("bench_sensei"), teacherClass, teacherChild) ||
        !timeClass(QStringLiteral("postgres"), ownerClass, ownerChild))
        return false;
    std::printf("\nthe teacher's view, 40 children x 2 000 answers, beside another class as large; median of 11\n\n");
    std::printf("| read as | the class's figures and report, ms | one child's 2 000 answers and grid, ms |\n");
    std::printf("|---|---|---|\n");
    std::printf("| the teacher's role (row-level security) | %.1f | %.1f |\n", teacherClass, teacherChild);
    std::printf("| the tables' owner | %.1f | %.1f |\n", ownerClass, ownerChild);

    // Each query the view sends, planned as the teacher's role: none may read the
    // answers whole.
    const QStringList queries{
        QStringLiteral("SELECT learner, multiplicand, max(quiz_started_at) FROM tamireso_table_in_test"
                       " WHERE class = '3ねん1くみ' AND all_right_and_quick AND asked_multipliers & 1022 = 1022"
                       " GROUP BY learner, multiplicand"),
        QStringLiteral("SELECT * FROM tamireso_fact_summary WHERE class = '3ねん1くみ'"
                       " ORDER BY learner, multiplicand, multiplier"),
        QStringLiteral("SELECT * FROM tamireso_answer WHERE class = '3ねん1くみ' AND learner = 'こども7'"
                       " ORDER BY answered_at"),
        QStringLiteral("SELECT count(*) FROM tamireso_answer WHERE class = '3ねん1くみ' AND learner = 'こども7'")};
    std::printf("\nplans as the teacher's role\n\n");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("plans"));
    db.setHostName(server.socketFolder());
    db.setPort(server.port());
    db.setUserName(QStringLiteral("bench_sensei"));
    db.setDatabaseName(kuku);
    if (!check(db.open(), db.lastError().text()))
        return false;
    for (const QString& query : queries) {
        QSqlQuery explain(db);
        if (!check(explain.exec(QStringLiteral("EXPLAIN ") + query), explain.lastError().text()))
            return false;
        QStringList lines;
        while (explain.next())
            lines.append(explain.value(0).toString());
        const bool wholeScan = lines.join(QLatin1Char('\n')).contains(QLatin1String("Seq Scan on tamireso_answer"));
        std::printf("- %s: %s\n", qPrintable(query.left(60)),
                    wholeScan ? "SEQUENTIAL SCAN of the answers" : qPrintable(lines.value(0).trimmed()));
    }
    db.close();
    return true;
}

// A district on one server: `classes` classes of 30 children with 333 answers each,
// made on the server by generate_series, so that the figures' trigger tallies them as
// they go in; the administrator's table
// gives every class a PC's role and a teacher's. The first class's own PC role and
// teacher log in.
bool fillDistrict(PostgresServer& server, const QString& database, int classes, QString& error)
{
    QString problem;
    if (!server.execute(QStringLiteral("CREATE DATABASE %1").arg(database), error) ||
        !server.execute(classSchemaSql(), error, database) ||
        !server.execute(classGrantSql(ClassGrant::Pc, QStringLiteral("district_pc"), QStringLiteral("くみ1"), problem),
                        error, database) ||
        !server.execute(
            classGrantSql(ClassGrant::Teacher, QStringLiteral("district_sensei"), QStringLiteral("くみ1"), problem),
            error, database) ||
        !server.execute(QStringLiteral("INSERT INTO tamireso_class_role (role, may, class)"
                                       " SELECT 'pc_' || c, 'send', 'くみ' || c FROM generate_series(2, %1) AS c"
                                       " UNION ALL"
                                       " SELECT 'sensei_' || c, 'read', 'くみ' || c FROM generate_series(2, %1) AS c")
                            .arg(classes),
                        error, database))
        return false;
    // A tenth of the year a statement, in the order the answers came, every class's
    // interleaved, as a real server holds them.
    constexpr int kAnswersEach = 333;
    constexpr int kAnswersAStatement = 34;
    for (int first = 1; first <= kAnswersEach; first += kAnswersAStatement) {
        const int last = std::min(kAnswersEach, first + kAnswersAStatement - 1);
        if (!server.execute(
                QStringLiteral(
                    "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at, quiz_started_at,"
                    " multiplicand, multiplier, answer, correct, milliseconds)"
                    " SELECT md5('pc' || c || '-' || l)::uuid, n, 'くみ' || c, 'こども' || l,"
                    "        now() - interval '1 year' + n * interval '26 hours',"
                    "        now() - interval '1 year' + (n / 20) * 20 * interval '26 hours',"
                    "        n % 10, (n / 10) % 10, (n % 10) * ((n / 10) % 10), (n * l) % 7 <> 0,"
                    "        800 + (n * 37 + l) % 4000"
                    " FROM generate_series(%1, %2) AS n, generate_series(1, %3) AS c, generate_series(1, 30) AS l"
                    " ORDER BY n, c, l")
                    .arg(first)
                    .arg(last)
                    .arg(classes),
                error, database))
            return false;
    }
    return server.execute(QStringLiteral("VACUUM ANALYZE"), error, database);
}

struct DistrictFigures {
    double syncMs = 0;
    double classMs = 0;
    double childMs = 0;
};

// A PC's day, 200 answers of 10 children, sent as the sync sends them (the class's
// erasures first, then the batch), on a connection kept open; the teacher's view as it
// opens, on a connection of its own each time: the class's figures and report, then
// one child's answers and grid. Medians of 11, after one that warms the caches.
bool timeDistrict(const PostgresServer& server, const QString& database, DistrictFigures& figures)
{
    QString problem;
    const QString className = QStringLiteral("くみ1");
    ClassServer pc(parseClassServer(server.uri(database, QStringLiteral("district_pc")), problem));
    const ClassServerAddress teacher =
        parseClassServer(server.uri(database, QStringLiteral("district_sensei")), problem);
    std::vector<double> syncRuns;
    std::vector<double> classRuns;
    std::vector<double> childRuns;
    for (int run = 0; run <= 11; ++run) {
        std::vector<LedgerAnswer> day;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < 200; ++i) {
            LedgerAnswer answer;
            answer.id = i + 1;
            answer.row.learner = QStringLiteral("こども%1").arg(i % 10 + 1);
            answer.row.answeredAt = now.addSecs(i);
            answer.row.quizStartedAt = now.addSecs(qint64{i / 20} * 20);
            answer.row.fact = Fact{i % 10, i / 10 % 10};
            answer.row.given = answer.row.fact.product();
            answer.row.correct = true;
            answer.row.milliseconds = 1500;
            day.push_back(answer);
        }
        auto start = SteadyClock::now();
        std::vector<ClassErasure> erased;
        if (const auto failure = pc.erasures(className, erased))
            return check(false, failure->forWindow());
        if (const auto failure = pc.send(QUuid::createUuid().toString(QUuid::WithoutBraces), className, day))
            return check(false, failure->forWindow());
        const double syncMs = msSince(start);

        start = SteadyClock::now();
        std::vector<ClassChild> children;
        {
            ClassServer view(teacher);
            if (const auto failure = view.readClass(className, children))
                return check(false, failure->forWindow());
        }
        const ClassReport report = classReport(std::move(children), startOfWeek(QDateTime::currentDateTime()));
        const double classMs = msSince(start);
        if (report.children.size() != 30)
            return check(false, QStringLiteral("read %1 children").arg(report.children.size()));

        start = SteadyClock::now();
        ServerLearnerAnswers answers;
        {
            ClassServer view(teacher);
            if (const auto failure = view.readLearner(className, QStringLiteral("こども25"), answers))
                return check(false, failure->forWindow());
        }
        const ClassChild child = classChildOf(answers);
        const double childMs = msSince(start);
        if (child.answers != 333)
            return check(false, QStringLiteral("read %1 answers of one child").arg(child.answers));
        if (run == 0)
            continue;
        syncRuns.push_back(syncMs);
        classRuns.push_back(classMs);
        childRuns.push_back(childMs);
    }
    figures = {median(syncRuns), median(classRuns), median(childRuns)};
    return true;
}

// Every statement the program sends in a district's day, and every one the server's
// trigger runs for them, planned by auto_explain into the server's log: a PC's sync,
// with a late answer of an erased child; the teacher's view, a child's answers, the
// plan's and the export's reads, and an erasure. Prints each plan that reads the
// answers by a sequential scan; false where there is one.
bool planDistrict(PostgresServer& server, const QString& database)
{
    QString error;
    if (!check(
            server.execute(
                QStringLiteral("ALTER DATABASE %1 SET session_preload_libraries = 'auto_explain'").arg(database),
                error) &&
                server.execute(QStringLiteral("ALTER DATABASE %1 SET auto_explain.log_min_duration = 0").arg(database),
                               error) &&
                server.execute(
                    QStringLiteral("ALTER DATABASE %1 SET auto_explain.log_nested_statements = on").arg(database),
                    error),
            error))
        return false;
    const qsizetype logFrom = server.log().size();
    QString problem;
    const QString className = QStringLiteral("くみ1");
    {
        ClassServer pc(parseClassServer(server.uri(database, QStringLiteral("district_pc")), problem));
        ClassServer teacher(parseClassServer(server.uri(database, QStringLiteral("district_sensei")), problem));
        std::vector<LedgerAnswer> batch(2);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch[i].id = static_cast<qint64>(i) + 1;
            batch[i].row.learner = QStringLiteral("こども3");
            batch[i].row.answeredAt = QDateTime::currentDateTimeUtc().addDays(-2);
            batch[i].row.quizStartedAt = batch[i].row.answeredAt;
            batch[i].row.fact = Fact{3, 4};
            batch[i].row.given = 12;
            batch[i].row.correct = true;
            batch[i].row.milliseconds = 900;
        }
        std::vector<ClassErasure> erased;
        std::vector<ClassChild> children;
        ServerLearnerAnswers answers;
        std::vector<StoredAnswer> stored;
        std::vector<CsvAnswer> rows;
        qint64 count = 0;
        bool may = false;
        const QString device = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const bool ok = !pc.erasures(className, erased) && !pc.send(device, className, batch) &&
                        !teacher.mayRead(className, may) && !teacher.readClass(className, children) &&
                        !teacher.readLearner(className, QStringLiteral("こども2"), answers) &&
                        !teacher.readLearnerAnswers(className, QStringLiteral("こども2"), stored) &&
                        !teacher.readLearnerForCsv(className, QStringLiteral("こども2"), rows) &&
                        !teacher.countAnswers(className, QStringLiteral("こども3"), count) &&
                        !teacher.forget(className, QStringLiteral("こども3"), count);
        // A PC away since before the erasure: its answers of the child go in and out again.
        batch[0].id = 3;
        batch[1].id = 4;
        if (!check(ok && !pc.send(device, className, batch), QStringLiteral("a district's statements failed")))
            return false;
    }
    server.execute(QStringLiteral("ALTER DATABASE %1 RESET ALL").arg(database), error);
    const QString log = server.log().mid(logFrom);
    int plans = 0;
    int wholeScans = 0;
    for (const QString& entry : log.split(QStringLiteral("LOG:  duration:"))) {
        if (!entry.contains(QLatin1String("Query Text:")))
            continue;
        ++plans;
        if (!entry.contains(QLatin1String("Seq Scan on tamireso_answer")))
            continue;
        ++wholeScans;
        std::printf("- a sequential scan of the answers:\n%s\n", qPrintable(entry.trimmed()));
    }
    std::printf("\n%d plans of the program's statements and the trigger's, as the PC's and the teacher's roles: "
                "%d read the answers by a sequential scan\n",
                plans, wholeScans);
    return plans > 0 && wholeScans == 0;
}

// The district against one class of the same children and answers on its own server.
bool measureDistrict(PostgresServer& server, int classes)
{
    QString error;
    std::printf("a district of %d classes, 30 children each, 333 answers a child (%d answers), against one such "
                "class alone\n",
                classes, classes * 30 * 333);
    std::fflush(stdout);
    DistrictFigures one;
    DistrictFigures district;
    const auto start = SteadyClock::now();
    if (!check(fillDistrict(server, QStringLiteral("one_class"), 1, error), error) ||
        !check(fillDistrict(server, QStringLiteral("district"), classes, error), error))
        return false;
    std::printf("made on the server in %.0f s\n\n", msSince(start) / 1000);
    std::fflush(stdout);
    if (!timeDistrict(server, QStringLiteral("one_class"), one) ||
        !timeDistrict(server, QStringLiteral("district"), district))
        return false;
    std::printf("| median of 11, ms | one class (9 990 answers) | the district | district / one class |\n");
    std::printf("|---|---|---|---|\n");
    std::printf("| a PC's day: the erasures read, 200 answers sent | %.1f | %.1f | %.2f |\n", one.syncMs,
                district.syncMs, district.syncMs / one.syncMs);
    std::printf("| the teacher's view: connected, the class's figures read, the report | %.1f | %.1f | %.2f |\n",
                one.classMs, district.classMs, district.classMs / one.classMs);
    std::printf("| a child's own grid: connected, 333 answers read and worked out | %.1f | %.1f | %.2f |\n",
                one.childMs, district.childMs, district.childMs / one.childMs);
    std::fflush(stdout);
    return planDistrict(server, QStringLiteral("district"));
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
    // The district takes some minutes to make, and is run on its own.
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--district")); at >= 0)
        return measureDistrict(server, arguments.value(at + 1, QStringLiteral("1000")).toInt()) ? 0 : 1;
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
    return measureRoles(server) ? 0 : 1;
}
