#include "classroom/class_grants.h"
#include "classroom/class_report.h"
#include "classroom/class_server.h"
#include "classroom/class_sync.h"
#include "practice/session_plan.h"
#include "record/learner_clock.h"
#include "record/record_writer.h"
#include "record/recorder.h"

#include "support/postgres_server.h"
#include "support/record_test_utils.h"
#include "support/private_home.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QUuid>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>

using namespace tamireso;
using namespace std::chrono_literals;

// The sync against a real PostgreSQL of the test's own: the schema made at the first
// contact, every answer once and in order, a server down and back, each bad set-up
// with its own line while the answers wait locally, and names of every kind.
class TestClassServer : public QObject {
    Q_OBJECT

private:
    PostgresServer m_server;
    int m_databases = 0;

    // A fresh database for one case, owned by the superuser.
    QString newDatabase()
    {
        QString name = QStringLiteral("class_%1").arg(++m_databases);
        QString error;
        if (!m_server.execute(QStringLiteral("CREATE DATABASE %1").arg(name), error))
            qWarning("%s", qPrintable(error));
        return name;
    }

    static ClassSyncSettings settingsFor(const QString& uri, const QString& className = QStringLiteral("3ねん1くみ"))
    {
        ClassSyncSettings settings;
        QString problem;
        settings.server = parseClassServer(uri, problem);
        // A mistake here would leave libpq its default address, the machine's own server.
        if (!problem.isEmpty())
            qFatal("%s", qPrintable(problem));
        settings.className = className;
        // Short pauses, so that a test sees several tries in a second.
        settings.firstPause = 20ms;
        settings.longestPause = 200ms;
        settings.batchSize = 7; // several batches from a few answers
        return settings;
    }

    // `count` answers of `learner` into the local record, as the recorder writes them.
    static void record(const QString& path, const QString& learner, int count, const QDateTime& from)
    {
        RecordStore store(path);
        for (int i = 0; i < count; ++i) {
            AnswerRow row;
            row.learner = learner;
            row.answeredAt = from.addMSecs(qint64{i} * 1500);
            row.quizStartedAt = from;
            row.fact.multiplicand = i % 10;
            row.fact.multiplier = i / 10 % 10;
            row.given = row.fact.product();
            row.correct = true;
            row.milliseconds = 1000 + i;
            QVERIFY(!store.append(row));
        }
    }

    // The grid the teacher sees against the child's own, fact by fact; the medians only
    // where every answer was read.
    static void compareProgress(const Progress& seen, const Progress& expected, bool withMedians)
    {
        for (int a = 0; a <= 9; ++a) {
            for (int b = 0; b <= 9; ++b) {
                const QByteArray where = QStringLiteral("%1×%2").arg(a).arg(b).toUtf8();
                QVERIFY2(seen.at(a, b).standing == expected.at(a, b).standing, where.constData());
                QVERIFY2(seen.at(a, b).asked == expected.at(a, b).asked, where.constData());
                QVERIFY2(seen.at(a, b).right == expected.at(a, b).right, where.constData());
                if (expected.at(a, b).lastAnsweredAt > 0)
                    QVERIFY2(seen.at(a, b).lastAnsweredAt == expected.at(a, b).lastAnsweredAt, where.constData());
                if (withMedians)
                    QVERIFY2(seen.at(a, b).medianMilliseconds == expected.at(a, b).medianMilliseconds,
                             where.constData());
            }
        }
        QCOMPARE(seen.tablePassed, expected.tablePassed);
    }

    static bool sentThrough(QSignalSpy& spy, qint64 id)
    {
        return !spy.isEmpty() && spy.constLast().value(0).toLongLong() == id;
    }

private slots:
    void initTestCase()
    {
        if (const QString why = PostgresServer::whyNotHere(); !why.isEmpty()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL(qPrintable(why));
            QSKIP(qPrintable(why));
        }
        QString error;
        QVERIFY2(m_server.start(error), qPrintable(error));
        QVERIFY2(m_server.execute("CREATE ROLE guarded LOGIN PASSWORD 'right'; CREATE ROLE pupil LOGIN", error),
                 qPrintable(error));
    }

    void answersArriveOnceInOrderAndTheSchemaIsMade()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-600);
        record(path, "はなこ", 20, start);
        const QString database = newDatabase();
        ClassSync sync(path, settingsFor(m_server.uri(database)));
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        QTRY_VERIFY_WITH_TIMEOUT(sentThrough(sent, 20), 20000);
        QCOMPARE(sync.statusLine(), QString());

        QCOMPARE(m_server.query("SELECT program, version FROM tamireso_schema", database),
                 (QList<QVariantList>{{"tamireso", kClassSchemaVersion}}));
        const QList<QVariantList> rows = m_server.query(
            "SELECT local_id, class, learner, multiplicand, multiplier, answer, correct, milliseconds,"
            " extract(epoch FROM answered_at - quiz_started_at) * 1000 FROM tamireso_answer ORDER BY answered_at",
            database);
        QCOMPARE(rows.size(), 20);
        for (int i = 0; i < 20; ++i) {
            const QVariantList expected{i + 1, "3ねん1くみ", "はなこ", i % 10, i / 10 % 10, (i % 10) * (i / 10 % 10),
                                        true,  1000 + i,     i * 1500};
            QCOMPARE(rows.at(i).size(), expected.size());
            for (int c = 0; c < expected.size(); ++c)
                QCOMPARE(rows.at(i).at(c).toString(), expected.at(c).toString());
        }
        // The record's own id is the device on the server.
        QCOMPARE(m_server.query("SELECT DISTINCT device::text FROM tamireso_answer", database),
                 queryRecord(path, "SELECT device FROM record_origin"));

        // A batch sent again, as after a commit whose reply was lost, counts once.
        ClassLedger ledger(path);
        QString device;
        QVERIFY(!ledger.device(device));
        std::vector<LedgerAnswer> again;
        QVERIFY(!ledger.unsent("elsewhere", 5, again));
        QString problem;
        ClassServer server(parseClassServer(m_server.uri(database), problem));
        QCOMPARE(server.send(device, "3ねん1くみ", again), std::nullopt);
        QCOMPARE(server.send(device, "3ねん1くみ", again), std::nullopt);
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer", database), (QList<QVariantList>{{20}}));
        QCOMPARE(m_server.query("SELECT sum(asked) FROM tamireso_fact_summary", database), (QList<QVariantList>{{20}}));
    }

    void newAnswersFollowWhenTold()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        const QString database = newDatabase();
        ClassSync sync(path, settingsFor(m_server.uri(database)));
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        // No record yet: nothing is made, locally or on the server.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(path));
        QVERIFY(sent.isEmpty());
        record(path, "たろう", 3, QDateTime::currentDateTimeUtc());
        sync.answersWaiting();
        QTRY_VERIFY_WITH_TIMEOUT(sentThrough(sent, 3), 20000);
        record(path, "たろう", 2, QDateTime::currentDateTimeUtc());
        sync.answersWaiting();
        QTRY_VERIFY_WITH_TIMEOUT(sentThrough(sent, 5), 20000);
        QCOMPARE(m_server.query("SELECT count(*), count(DISTINCT local_id) FROM tamireso_answer", database),
                 (QList<QVariantList>{{5, 5}}));
    }

    void pcOfflineForADaySendsEverythingOnceInOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        const QString database = newDatabase();
        m_server.stop();
        const QDateTime yesterday = QDateTime::currentDateTimeUtc().addDays(-1);
        record(path, "はなこ", 30, yesterday);
        record(path, "たろう", 12, yesterday.addSecs(3600));
        ClassSync sync(path, settingsFor(m_server.uri(database)));
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        QSignalSpy status(&sync, &ClassSync::statusChanged);
        QTRY_VERIFY_WITH_TIMEOUT(sync.statusLine().startsWith("クラスのサーバーに　つながりません（"), 20000);
        // Several tries, one line.
        QTest::qWait(300);
        QCOMPARE(status.size(), 1);
        QVERIFY(sent.isEmpty());

        QString error;
        QVERIFY2(m_server.startAgain(error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(sentThrough(sent, 42), 20000);
        QTRY_COMPARE(sync.statusLine(), QString());
        // While the server starts it may say so instead of being absent, which is
        // another line; a line is never told twice in a row.
        QCOMPARE(status.constLast().value(0).toString(), QString());
        for (qsizetype i = 1; i < status.size(); ++i)
            QVERIFY(status.at(i) != status.at(i - 1));
        QVERIFY(!status.first().value(0).toString().contains('\n'));
        const QList<QVariantList> ids =
            m_server.query("SELECT local_id FROM tamireso_answer ORDER BY answered_at", database);
        QCOMPARE(ids.size(), 42);
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(ids.at(i).value(0).toInt(), i + 1);
    }

    // A server that stops answering (SIGSTOP) is told on the line, and closing the
    // program does not wait for it; the answers arrive once it answers again.
    void stalledServerIsToldAndClosingDoesNotWait()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        record(path, "はなこ", 3, QDateTime::currentDateTimeUtc());
        const QString database = newDatabase();
        const pid_t postmaster = static_cast<pid_t>(m_server.postmasterPid());
        QVERIFY(postmaster > 0);
        ClassSyncSettings settings = settingsFor(m_server.uri(database, "postgres", "connect_timeout=120"));
        settings.stallAfter = 300ms;
        QVERIFY(::kill(postmaster, SIGSTOP) == 0);
        // A failure on the way must not leave the server stopped for the cases after.
        const auto resume = qScopeGuard([postmaster] { ::kill(postmaster, SIGCONT); });
        auto sync = std::make_unique<ClassSync>(path, settings);
        QTRY_COMPARE_WITH_TIMEOUT(sync->statusDetail(), QString("サーバーがこたえません"), 20000);
        QCOMPARE(sync->statusLine(), "クラスのサーバーに　つながりません（このパソコン）");
        QElapsedTimer closing;
        closing.start();
        sync.reset();
        // Far less than the two minutes libpq would wait to connect.
        QVERIFY2(closing.elapsed() < 30000, qPrintable(QString::number(closing.elapsed())));
        QVERIFY(::kill(postmaster, SIGCONT) == 0);
        // What the left thread was sending arrives, once; nothing was marked before.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.query("SELECT count(*) FROM tamireso_answer", database),
                                  (QList<QVariantList>{{3}}), 20000);
    }

    // A school with a standby: the address names the primary, then the standby, for
    // the one that takes writes. When the primary goes, the sync's next try reaches the
    // other and goes on from the first answer the primary did not commit. (The two
    // servers here do not replicate: what the standby would have had from the primary
    // is left out of the check.)
    void failoverGoesOnAtTheNextServerOfTheAddress()
    {
        PostgresServer primary;
        QString error;
        QVERIFY2(primary.start(error), qPrintable(error));
        // One database on two machines: the same name on each server.
        QVERIFY2(primary.execute("CREATE DATABASE school", error), qPrintable(error));
        QVERIFY2(m_server.execute("CREATE DATABASE school", error), qPrintable(error));
        const QString address = QStringLiteral("postgresql://postgres@127.0.0.1:%1,127.0.0.1:%2/%3"
                                               "?target_session_attrs=read-write&connect_timeout=5");
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        record(path, "はなこ", 3, QDateTime::currentDateTimeUtc().addSecs(-60));
        ClassSync sync(path, settingsFor(address.arg(primary.port()).arg(m_server.port()).arg("school")));
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        QTRY_VERIFY_WITH_TIMEOUT(sentThrough(sent, 3), 20000);
        QCOMPARE(primary.query("SELECT count(*) FROM tamireso_answer", "school"), (QList<QVariantList>{{3}}));

        primary.stop();
        record(path, "はなこ", 2, QDateTime::currentDateTimeUtc());
        sync.answersWaiting();
        QTRY_VERIFY_WITH_TIMEOUT(sentThrough(sent, 5), 20000);
        QTRY_COMPARE(sync.statusLine(), QString());
        QCOMPARE(m_server.query("SELECT local_id FROM tamireso_answer ORDER BY local_id", "school"),
                 (QList<QVariantList>{{4}, {5}}));
    }

    // The teacher's view: each child of the class as their own record view sees them,
    // colour for colour, from the server's figures, and with medians from all of one
    // child's answers; their tests told apart, a timed check passing no table, a
    // question left unanswered counting as wrong; another class's answers stay out.
    void teachersViewSeesEachChildAsTheirOwnRecordDoes()
    {
        QTemporaryDir dir;
        const QString database = newDatabase();
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-2);
        struct Answer {
            int a;
            int b;
            bool correct;
            int milliseconds;
            int test; // minutes after start
            AnswerActivity activity = AnswerActivity::Test;
            bool unanswered = false;
        };
        // はなこ passes the 2s in one test, then slips on 2×7 in the next; a timed check
        // answers every 3 right and quick, which passes no table; the time runs out on
        // 4×4. たろう is slow.
        std::vector<Answer> hanako;
        for (int b = 1; b <= 9; ++b)
            hanako.push_back({2, b, true, 1500, 0});
        hanako.push_back({2, 7, false, 4000, 30});
        hanako.push_back({3, 4, true, 2000, 30});
        for (int b = 1; b <= 9; ++b)
            hanako.push_back({3, b, true, 1200, 60, AnswerActivity::TimedCheck});
        hanako.push_back({4, 4, false, 6000, 60, AnswerActivity::TimedCheck, true});
        std::vector<Answer> taro{
            {5, 5, true, 5000, 0}, {5, 5, true, 2500, 0}, {5, 5, true, 1200, 10}, {0, 9, false, 800, 10}};
        const auto write = [&](const QString& path, const QString& learner, const std::vector<Answer>& answers) {
            RecordStore store(path);
            qint64 step = 0;
            for (const Answer& answer : answers) {
                AnswerRow row;
                row.learner = learner;
                row.quizStartedAt = start.addSecs(qint64{answer.test} * 60);
                row.answeredAt = row.quizStartedAt.addSecs(++step);
                row.fact = Fact{answer.a, answer.b};
                if (!answer.unanswered)
                    row.given = answer.correct ? row.fact.product() : row.fact.product() + 1;
                row.correct = answer.correct;
                row.milliseconds = answer.milliseconds;
                row.activity = answer.activity;
                QVERIFY(!store.append(row));
            }
        };
        const QString classPc = dir.filePath("class.sqlite");
        const QString otherPc = dir.filePath("other.sqlite");
        write(classPc, "はなこ", hanako);
        write(classPc, "たろう", taro);
        write(otherPc, "はなこ", {{9, 9, false, 9000, 0}});
        const auto sentLast = static_cast<qint64>(hanako.size()) + static_cast<qint64>(taro.size());
        {
            ClassSync ours(classPc, settingsFor(m_server.uri(database), "3ねん1くみ"));
            ClassSync theirs(otherPc, settingsFor(m_server.uri(database), "3ねん2くみ"));
            QSignalSpy oursSent(&ours, &ClassSync::answersSent);
            QSignalSpy theirsSent(&theirs, &ClassSync::answersSent);
            QTRY_VERIFY_WITH_TIMEOUT(sentThrough(oursSent, sentLast) && sentThrough(theirsSent, 1), 20000);
        }

        QString problem;
        ClassServer server(parseClassServer(m_server.uri(database), problem));
        std::vector<ClassChild> children;
        const auto failure = server.readClass("3ねん1くみ", children);
        QVERIFY2(!failure, failure ? qPrintable(failure->detail) : "");
        QCOMPARE(children.size(), std::size_t{2});
        QCOMPARE(children.at(0).name, "たろう"); // た before は
        QCOMPARE(children.at(1).name, "はなこ");
        QCOMPARE(children.at(1).answers, static_cast<int>(hanako.size()));
        QCOMPARE(children.at(1).lastAnswered, start.addSecs(qint64{60} * 60 + static_cast<qint64>(hanako.size())));
        RecordStore local(classPc);
        ProgressCache own;
        for (const ClassChild& child : children) {
            Progress expected;
            QVERIFY(!own.progressOf(local, child.name, expected));
            compareProgress(child.progress, expected, false);
            ServerLearnerAnswers answers;
            QVERIFY(!server.readLearner("3ねん1くみ", child.name, answers));
            QCOMPARE(answers.lastAnswered, child.lastAnswered);
            compareProgress(classChildOf(answers).progress, expected, true);
        }
        QCOMPARE(children.at(1).progress.at(2, 5).standing, FactStanding::Known);
        QCOMPARE(children.at(1).progress.at(3, 5).standing, FactStanding::Fluent);
        QCOMPARE(children.at(1).progress.at(4, 4).standing, FactStanding::Missed);

        // "かきだす": the class's answers as the record's CSV has them, with the class and
        // the record each came from.
        std::vector<CsvAnswer> rows;
        QVERIFY(!server.readClassForCsv("3ねん1くみ", rows));
        QCOMPARE(rows.size(), hanako.size() + taro.size());
        std::vector<StoredAnswer> stored;
        QVERIFY(!local.answers(std::nullopt, 0, [&](const StoredAnswer& answer) {
            stored.push_back(answer);
            return true;
        }));
        QCOMPARE(rows.front().answeredAt, stored.front().answeredAt);
        QCOMPARE(rows.front().more.value(0), "test");
        QCOMPARE(rows.front().more.value(1), "3ねん1くみ");
        ClassLedger ledger(classPc);
        QString device;
        QVERIFY(!ledger.device(device));
        QCOMPARE(rows.front().more.value(2), device);
        const auto unanswered = std::ranges::find_if(rows, [](const CsvAnswer& row) { return !row.given; });
        QVERIFY(unanswered != rows.end());
        QCOMPARE(unanswered->fact, (Fact{4, 4}));
        QCOMPARE(unanswered->more.value(0), "timed_check");
    }

    // One model everywhere: the same answers give the same colour and the same weak
    // facts in the child's きろく (the record's figures), the printed page (the report),
    // にがてなもんだい (the days), the class's overview (the server's figures), the
    // child's grid opened from it (all their answers) and the class's weak facts.
    void everyViewTellsTheSameFromTheSameAnswers()
    {
        QTemporaryDir dir;
        const QString database = newDatabase();
        // Nine in the morning two days ago, on the clock the learner's days are counted
        // by: every answer falls on that one day.
        const QDateTime start = QDateTime(QDate::currentDate().addDays(-2), QTime(9, 0)).toUTC();
        struct Answer {
            int a;
            int b;
            bool correct;
            int milliseconds;
            int test; // minutes after start
            AnswerActivity activity = AnswerActivity::Test;
            bool unanswered = false;
        };
        // たろう: the 2s, each right within 1.5 s, in one test. はなこ: 3×7 missed twice,
        // then right; 4×6 left unanswered in a timed check; 5×5 right in 8 s; the 6s
        // passed, then 6×4 slow in the next test; ０×０ to ０×２ right once in one
        // ひゃくます.
        std::vector<Answer> taro;
        for (int b = 1; b <= 9; ++b)
            taro.push_back({2, b, true, 900 + 60 * b, 0});
        std::vector<Answer> hanako{{3, 7, false, 4000, 0},
                                   {3, 7, false, 5000, 30},
                                   {4, 3, true, 1000, 60, AnswerActivity::TimedCheck},
                                   {4, 6, false, 6000, 60, AnswerActivity::TimedCheck, true},
                                   {5, 5, true, 8000, 90}};
        for (int b = 1; b <= 9; ++b)
            hanako.push_back({6, b, true, 1200, 120});
        hanako.push_back({6, 4, true, 4500, 150});
        hanako.push_back({6, 8, true, 1000, 150});
        for (int b = 0; b <= 2; ++b)
            hanako.push_back({0, b, true, 1500, 180, AnswerActivity::HundredGrid});
        hanako.push_back({3, 7, true, 2000, 200});

        const QString pc = dir.filePath("pc.sqlite");
        {
            RecordStore store(pc);
            qint64 step = 0;
            for (const auto& [learner, answers] : {std::pair{QStringLiteral("たろう"), taro}, {"はなこ", hanako}}) {
                for (const Answer& answer : answers) {
                    AnswerRow row;
                    row.learner = learner;
                    row.quizStartedAt = start.addSecs(qint64{answer.test} * 60);
                    row.answeredAt = row.quizStartedAt.addSecs(++step);
                    row.fact = Fact{answer.a, answer.b};
                    if (!answer.unanswered)
                        row.given = answer.correct ? row.fact.product() : row.fact.product() + 1;
                    row.correct = answer.correct;
                    row.milliseconds = answer.milliseconds;
                    row.activity = answer.activity;
                    QVERIFY(!store.append(row));
                }
            }
        }
        {
            ClassSync sync(pc, settingsFor(m_server.uri(database)));
            QSignalSpy sent(&sync, &ClassSync::answersSent);
            QTRY_VERIFY_WITH_TIMEOUT(sentThrough(sent, static_cast<qint64>(taro.size() + hanako.size())), 20000);
        }
        QString problem;
        ClassServer server(parseClassServer(m_server.uri(database), problem));
        std::vector<ClassChild> children;
        QVERIFY(!server.readClass("3ねん1くみ", children));
        QCOMPARE(children.size(), std::size_t{2});

        Recorder recorder(pc);
        QSignalSpy reports(&recorder, &Recorder::reportRead);
        QSignalSpy practice(&recorder, &Recorder::practiceRead);
        RecordStore local(pc);
        ProgressCache own;
        const ClassReport classView = classReport(children, startOfWeek(QDateTime::currentDateTime()));
        for (const ClassChild& child : children) {
            Progress kiroku; // what the child's own きろく colours
            QVERIFY(!own.progressOf(local, child.name, kiroku));
            compareProgress(child.progress, kiroku, false);
            ServerLearnerAnswers answers;
            QVERIFY(!server.readLearner("3ねん1くみ", child.name, answers));
            compareProgress(classChildOf(answers).progress, kiroku, true);

            recorder.readReport(child.name);
            QTRY_COMPARE(reports.size(), 1);
            const auto report = reports.takeFirst().value(1).value<LearnerReport>();
            compareProgress(report.progress, kiroku, true);
            recorder.readPractice(child.name);
            QTRY_COMPARE(practice.size(), 1);
            const auto days = practice.takeFirst().value(1).value<std::shared_ptr<const LearnerDays>>();
            compareProgress(days->grid(), kiroku, true);
            // にがてなもんだい asks what the page lists, and neither holds a fact the grid
            // shows すらすら or できる unless practice still counts it missed.
            const std::vector<Fact> weak = weakestFacts(days->grid(), &days->now());
            QCOMPARE(report.weakest, weak);
            for (const Fact& fact : weak)
                QVERIFY(kiroku[fact].standing != FactStanding::Known);
            // The class counts each child's weak facts by the grid alone: those the page
            // lists as missed in the grid, and the slow ones, are among them.
            const std::vector<Fact> byTheGrid = weakestFacts(child.progress, nullptr);
            for (const Fact& fact : byTheGrid)
                QVERIFY(std::ranges::find(weak, fact) != weak.end());
        }
        const Progress& taroGrid = children.at(0).progress;
        const Progress& hanakoGrid = children.at(1).progress;
        QCOMPARE(children.at(0).name, "たろう");
        for (int b = 1; b <= 9; ++b)
            QCOMPARE(taroGrid.at(2, b).standing, FactStanding::Known);
        QVERIFY(taroGrid.tablePassed.at(2));
        QCOMPARE(hanakoGrid.at(4, 6).standing, FactStanding::Missed); // left unanswered
        QCOMPARE(hanakoGrid.at(5, 5).standing, FactStanding::Slow);
        QCOMPARE(hanakoGrid.at(3, 7).standing, FactStanding::Fluent);
        QCOMPARE(hanakoGrid.at(6, 4).standing, FactStanding::Fluent); // the slip
        QCOMPARE(hanakoGrid.at(6, 8).standing, FactStanding::Known);
        QVERIFY(!hanakoGrid.tablePassed.at(6));
        QCOMPARE(hanakoGrid.at(0, 0).standing, FactStanding::Fluent);

        recorder.readPractice("はなこ");
        QTRY_COMPARE(practice.size(), 1);
        const auto days = practice.takeFirst().value(1).value<std::shared_ptr<const LearnerDays>>();
        // Missed twice and right at last the same day, 3×7 still leads the list beside
        // the unanswered 4×6, as it leads the practice's plan; the slow 5×5 follows.
        const std::vector<Fact> weak = weakestFacts(days->grid(), &days->now());
        QCOMPARE(weak, (std::vector<Fact>{{4, 6}, {3, 7}, {5, 5}}));
        const std::vector<Fact> planned =
            questionsOf(planSession(days->now(), learnerClockMs(QDateTime::currentDateTime())).items);
        QVERIFY(!planned.empty());
        QVERIFY(std::ranges::find(weak, planned.front()) != weak.end());
        // ×0 answered right once is not the class's weak fact; the unanswered one is.
        QCOMPARE(classView.weakestFacts, (std::vector<Fact>{{4, 6}, {5, 5}}));
    }

    // The server's figures do not depend on the order answers arrive in: one child's
    // tests sent in a shuffled order, in batches of any size, one batch twice, give the
    // grid the child's own record gives. Each row is a made-up term of tests, timed
    // checks and ひゃくます, right and wrong, quick and slow.
    void figuresAreTheSameInAnyOrderOfArrival_data()
    {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : {1U, 7U, 42U, 2026U})
            QTest::newRow(qPrintable(QStringLiteral("term %1").arg(seed))) << seed;
    }
    void figuresAreTheSameInAnyOrderOfArrival()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-60);
        std::vector<LedgerAnswer> answers;
        std::vector<RecordedAnswer> inOrder;
        QDateTime at = start;
        for (int session = 0; session < 60; ++session) {
            // The last session a perfect test, so that the term ends with a table passed.
            const bool last = session == 59;
            const auto activity =
                static_cast<AnswerActivity>(!last && random.bounded(4) == 0 ? random.bounded(1, 3) : 0);
            const bool perfect = last || random.bounded(3) == 0;
            const QDateTime quizStart = at;
            // A table or two, asked whole, mostly right and quick, so that tables pass.
            const int table = random.bounded(2, 6);
            for (int b = 0; b <= 9; ++b) {
                for (const int a : {table, table + random.bounded(2)}) {
                    AnswerRow row;
                    row.learner = QStringLiteral("はなこ");
                    row.quizStartedAt = quizStart;
                    at = at.addMSecs(random.bounded(500, 9000));
                    row.answeredAt = at;
                    row.fact = Fact{a, b};
                    row.activity = activity;
                    const int luck = perfect ? 99 : random.bounded(100);
                    row.correct = luck >= 8;
                    if (luck >= 4)
                        row.given = row.correct ? row.fact.product() : row.fact.product() + 1;
                    row.milliseconds = perfect || luck < 90 ? random.bounded(600, 3000) : random.bounded(3001, 8000);
                    answers.push_back({static_cast<qint64>(answers.size()) + 1, row});
                    const int quiz = activity == AnswerActivity::Test ? session : -1;
                    inOrder.push_back({row.fact, row.correct, row.milliseconds, quiz});
                }
            }
            at = at.addSecs(qint64{3600} * random.bounded(1, 30));
        }
        const Progress expected = summarise(inOrder);

        std::vector<LedgerAnswer> shuffled = answers;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        const QString database = newDatabase();
        QString problem;
        ClassServer server(parseClassServer(m_server.uri(database), problem));
        const QString device = QUuid::createUuidV5(QUuid(), QString::number(seed)).toString(QUuid::WithoutBraces);
        std::size_t sent = 0;
        while (sent < shuffled.size()) {
            const std::size_t size = std::min<std::size_t>(random.bounded(1, 200), shuffled.size() - sent);
            const std::vector<LedgerAnswer> batch(shuffled.begin() + static_cast<std::ptrdiff_t>(sent),
                                                  shuffled.begin() + static_cast<std::ptrdiff_t>(sent + size));
            QCOMPARE(server.send(device, "3ねん1くみ", batch), std::nullopt);
            if (sent == 0)
                QCOMPARE(server.send(device, "3ねん1くみ", batch), std::nullopt);
            sent += size;
        }

        std::vector<ClassChild> children;
        QVERIFY(!server.readClass("3ねん1くみ", children));
        QCOMPARE(children.size(), std::size_t{1});
        QCOMPARE(children.front().answers, static_cast<int>(answers.size()));
        compareProgress(children.front().progress, expected, false);
        QVERIFY(std::ranges::count(children.front().progress.tablePassed, true) > 0);
        ServerLearnerAnswers all;
        QVERIFY(!server.readLearner("3ねん1くみ", "はなこ", all));
        compareProgress(classChildOf(all).progress, expected, true);
    }

    // A server made by the first release, with a class's answers on it: the first PC
    // that may brings it up to date, working out the figures of the answers already
    // there, and the teacher's view of them is the view of every answer.
    void aVersionOneServerIsBroughtUpToDate()
    {
        const QString database = newDatabase();
        QString error;
        QVERIFY2(m_server.execute(classSchemaSql(1), error, database), qPrintable(error));
        // はなこ passes the 2s, then misses 2×7; たろう answers 5×5 slowly twice.
        QVERIFY2(m_server.execute(
                     "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at, quiz_started_at,"
                     " multiplicand, multiplier, answer, correct, milliseconds)"
                     " SELECT 'c0ffee00-0000-4000-8000-000000000001', b, '3ねん1くみ', 'はなこ',"
                     "        now() - interval '2 days' + b * interval '5 seconds', now() - interval '2 days',"
                     "        2, b, 2 * b, true, 1500 FROM generate_series(1, 9) AS b;"
                     " INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at, quiz_started_at,"
                     " multiplicand, multiplier, answer, correct, milliseconds) VALUES"
                     " ('c0ffee00-0000-4000-8000-000000000001', 10, '3ねん1くみ', 'はなこ', now() - interval '1 day',"
                     "  now() - interval '1 day', 2, 7, 15, false, 2000),"
                     " ('c0ffee00-0000-4000-8000-000000000002', 1, '3ねん1くみ', 'たろう', now() - interval '1 day',"
                     "  now() - interval '1 day', 5, 5, 25, true, 5000),"
                     " ('c0ffee00-0000-4000-8000-000000000002', 2, '3ねん1くみ', 'たろう', now(),"
                     "  now(), 5, 5, 25, true, 4000)",
                     error, database),
                 qPrintable(error));
        QString problem;
        ClassServer server(parseClassServer(m_server.uri(database), problem));
        std::vector<ClassChild> children;
        const auto failure = server.readClass("3ねん1くみ", children);
        QVERIFY2(!failure, failure ? qPrintable(failure->forWindow()) : "");
        QCOMPARE(m_server.query("SELECT version FROM tamireso_schema", database),
                 (QList<QVariantList>{{kClassSchemaVersion}}));
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer WHERE activity = 0", database),
                 (QList<QVariantList>{{12}}));
        QCOMPARE(children.size(), std::size_t{2});
        for (const ClassChild& child : children) {
            ServerLearnerAnswers answers;
            QVERIFY(!server.readLearner("3ねん1くみ", child.name, answers));
            compareProgress(child.progress, classChildOf(answers).progress, false);
        }
        QCOMPARE(children.at(1).progress.at(2, 5).standing, FactStanding::Known);
        QCOMPARE(children.at(1).progress.at(2, 7).standing, FactStanding::Missed);
        QCOMPARE(children.at(0).progress.at(5, 5).standing, FactStanding::Fluent);
        QCOMPARE(children.at(0).progress.at(5, 5).asked, 2);
    }

    void badSetUpGetsItsOwnLineWhileAnswersWait_data()
    {
        QTest::addColumn<QString>("where"); // socket, tcp, empty folder, closed port
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("prepare"); // run in the case's database first
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("unchanged"); // a query whose rows the sync must leave as they are

        QTest::newRow("no server in the socket folder") << "empty folder"
                                                        << "postgres"
                                                        << ""
                                                        << ""
                                                        << "No such file or directory"
                                                        << "";
        QTest::newRow("connection refused at the port") << "closed port"
                                                        << "postgres"
                                                        << ""
                                                        << ""
                                                        << "refused"
                                                        << "";
        QTest::newRow("wrong password") << "socket"
                                        << "guarded"
                                        << ""
                                        << ""
                                        << "パスワードがちがいます"
                                        << "";
        QTest::newRow("TLS required, the server has none") << "tcp"
                                                           << "postgres"
                                                           << "sslmode=require"
                                                           << ""
                                                           << "TLS"
                                                           << "";
        QTest::newRow("a role that may not create tables")
            << "socket"
            << "pupil"
            << ""
            << ""
            << "テーブルをつくるけんげんがありません"
            << "SELECT count(*) FROM pg_tables WHERE tablename LIKE 'tamireso%'";
        QTest::newRow("a first release's tables, which the role may not bring up to date")
            << "socket"
            << "pupil"
            << ""
            << classSchemaSql(1) + "GRANT SELECT, INSERT ON tamireso_answer TO pupil;"
                                   " GRANT SELECT ON tamireso_schema TO pupil"
            << "まえの　バージョン（1）です。テーブルの　もちぬしが　tamireso --class-schema の「-- Version 2」から"
            << "SELECT version, to_regclass('tamireso_fact_summary') IS NULL FROM tamireso_schema";
        QTest::newRow("a newer schema")
            << "socket"
            << "postgres"
            << ""
            << QStringLiteral("CREATE TABLE tamireso_schema (program text, version integer);"
                              " INSERT INTO tamireso_schema VALUES ('tamireso', %1)")
                   .arg(kClassSchemaVersion + 1)
            << QStringLiteral("バージョン %1").arg(kClassSchemaVersion + 1)
            << "SELECT version, to_regclass('tamireso_answer') IS NULL FROM tamireso_schema";
        QTest::newRow("another program's table of our name")
            << "socket"
            << "postgres"
            << ""
            << "CREATE TABLE tamireso_answer (id serial PRIMARY KEY, note text)"
            << "tamireso_answer は Tamireso のテーブルではありません"
            << "SELECT string_agg(column_name, ',' ORDER BY ordinal_position), count(*) FROM"
               " information_schema.columns WHERE table_name = 'tamireso_answer'";
    }
    void badSetUpGetsItsOwnLineWhileAnswersWait()
    {
        QFETCH(QString, where);
        QFETCH(QString, user);
        QFETCH(QString, extra);
        QFETCH(QString, prepare);
        QFETCH(QString, says);
        QFETCH(QString, unchanged);
        const QString database = newDatabase();
        QString error;
        if (!prepare.isEmpty())
            QVERIFY2(m_server.execute(prepare, error, database), qPrintable(error));
        const QList<QVariantList> before =
            unchanged.isEmpty() ? QList<QVariantList>{} : m_server.query(unchanged, database);
        QTemporaryDir dir;
        // The guarded role's password in the password file, where libpq looks, is wrong.
        const QString passwords = dir.filePath("pgpass");
        QFile file(passwords);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("*:*:*:guarded:wrong\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", passwords.toUtf8());

        QString uri;
        if (where == "socket")
            uri = m_server.uri(database, user, extra);
        else if (where == "tcp")
            uri = m_server.tcpUri(database, user, extra);
        else if (where == "empty folder")
            uri = QStringLiteral("postgresql://%1@/%2?host=%3").arg(user, database, dir.path());
        else
            uri = QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
                      .arg(user)
                      .arg(PostgresServer::freePort())
                      .arg(database);

        const QString path = dir.filePath("record.sqlite");
        record(path, "はなこ", 4, QDateTime::currentDateTimeUtc());
        ClassSync sync(path, settingsFor(uri));
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        QTRY_VERIFY_WITH_TIMEOUT(!sync.statusLine().isEmpty(), 20000);
        // One short line that names the server as a teacher knows it; why, with
        // libpq's own words, is the detail.
        const bool local = where == "socket" || where == "empty folder";
        QCOMPARE(sync.statusLine(),
                 QString("クラスのサーバーに　つながりません（%1）").arg(local ? "このパソコン" : "127.0.0.1"));
        QVERIFY2(sync.statusDetail().contains(says), qPrintable(sync.statusDetail()));

        // Recording goes on locally, and nothing is marked sent.
        record(path, "はなこ", 2, QDateTime::currentDateTimeUtc());
        sync.answersWaiting();
        QTest::qWait(100);
        QVERIFY(sent.isEmpty());
        QCOMPARE(answerCount(path), 6);
        QCOMPARE(queryRecord(path, "SELECT count(*) FROM class_sent"), (QList<QVariantList>{{0}}));
        if (!unchanged.isEmpty())
            QCOMPARE(m_server.query(unchanged, database), before);
        qunsetenv("PGPASSFILE");
    }

    // The SQL `--class-schema` prints, run by whoever runs the server, and the grants
    // `--class-grant-pc` prints, let a role that may not create tables record.
    void printedSchemaLetsALimitedRoleRecord()
    {
        const QString database = newDatabase();
        QString error;
        QVERIFY2(m_server.execute(classSchemaSql(), error, database), qPrintable(error));
        QString problem;
        for (const auto& [kind, role] : {std::pair(ClassGrant::Pc, "pupil"), std::pair(ClassGrant::Teacher, "sensei")})
            QVERIFY2(m_server.execute(classGrantSql(kind, role, "3ねん1くみ", problem), error, database),
                     qPrintable(error));
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        record(path, "はなこ", 9, QDateTime::currentDateTimeUtc());
        ClassSync sync(path, settingsFor(m_server.uri(database, "pupil")));
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        QTRY_VERIFY_WITH_TIMEOUT(sentThrough(sent, 9), 20000);
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer", database), (QList<QVariantList>{{9}}));
        // Its answers kept the figures up to date, which the teacher reads.
        ClassServer teacher(parseClassServer(m_server.uri(database, "sensei"), problem));
        std::vector<ClassChild> children;
        QCOMPARE(teacher.readClass("3ねん1くみ", children), std::nullopt);
        QCOMPARE(children.size(), std::size_t{1});
        QCOMPARE(children.front().answers, 9);
    }

    void passwordComesFromThePasswordFile()
    {
        QTemporaryDir dir;
        const QString passwords = dir.filePath("pgpass");
        QFile file(passwords);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("*:*:*:guarded:right\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", passwords.toUtf8());
        const QString database = newDatabase();
        QString error;
        QVERIFY2(m_server.execute("GRANT CREATE ON SCHEMA public TO guarded", error, database), qPrintable(error));
        const QString path = dir.filePath("record.sqlite");
        record(path, "はなこ", 2, QDateTime::currentDateTimeUtc());
        ClassSync sync(path, settingsFor(m_server.uri(database, "guarded")));
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        QTRY_VERIFY_WITH_TIMEOUT(sentThrough(sent, 2), 20000);
        qunsetenv("PGPASSFILE");
    }

    void namesOfEveryKindSurviveTheRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("SQL") << "Robert'); DROP TABLE tamireso_answer;--";
        QTest::newRow("quotes and a backslash") << "\"double\" 'single' `back` \\n";
        QTest::newRow("emoji, one of them joined") << "はなこ🦊👩‍👧‍👦";
        QTest::newRow("200 characters") << QString(200, QChar(0x3042));
        QTest::newRow("empty") << "";
    }
    void namesOfEveryKindSurviveTheRoundTrip()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        record(path, name, 2, QDateTime::currentDateTimeUtc());
        const QString database = newDatabase();
        ClassSync sync(path, settingsFor(m_server.uri(database), name));
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        QTRY_VERIFY_WITH_TIMEOUT(sentThrough(sent, 2), 20000);
        QCOMPARE(m_server.query("SELECT DISTINCT learner, class, length(learner) FROM tamireso_answer", database),
                 (QList<QVariantList>{{name, name, name.toUcs4().size()}}));
    }

    void tlsServerIsUsedWhereRequired()
    {
        PostgresServer secure;
        QString error;
        QVERIFY2(secure.start(error, true), qPrintable(error));
        QVERIFY2(secure.execute("CREATE DATABASE kuku", error), qPrintable(error));
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        record(path, "はなこ", 3, QDateTime::currentDateTimeUtc());
        // verify-ca: the server's certificate must be the one this test made.
        ClassSync sync(path, settingsFor(secure.tcpUri("kuku", "postgres",
                                                       "sslmode=verify-ca&sslrootcert=" + secure.certificate())));
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        QTRY_VERIFY_WITH_TIMEOUT(sentThrough(sent, 3), 20000);
        QCOMPARE(secure.query("SELECT count(*) FROM tamireso_answer", "kuku"), (QList<QVariantList>{{3}}));
    }
};

int main(int argc, char* argv[])
{
    tamireso::testing::privateHome();
    QCoreApplication app(argc, argv);
    TestClassServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_class_server.moc"
