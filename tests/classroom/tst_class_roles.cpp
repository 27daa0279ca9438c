/*
 * Runs the class server's SQL, its client classes and the teacher's commands against a live
 * PostgreSQL and compares what comes back. Answers built here go in through ClassServer::send,
 * through a ClassSync reading a local record, or as plain INSERTs; the tests then look at them
 * again as a teacher, as a PC and as the tables' owner. initTestCase has to run first, since it
 * starts the server and fills the database that several tests share. Tests that upgrade a schema,
 * or that count whole tables, make a database of their own on the same server. Roles belong to the
 * whole server rather than to one database, so a role name used in two tests is the same role.
 */
#include "app/class_learner_copy.h"
#include "app/practice_plan.h"
#include "classroom/class_commands.h"
#include "classroom/class_grants.h"
#include "classroom/class_server.h"
#include "classroom/class_sync.h"
#include "record/record_store.h"

#include "support/school_server.h"
#include "support/record_test_utils.h"
#include "support/private_home.h"

#include <QSignalSpy>
#include <QTest>

using namespace tamireso;
using namespace std::chrono_literals;

// Who may do what on a class server of schema version 3, asked of a real PostgreSQL of
// the test's own: each row a statement as one role, and what the server answers. The
// roles are made with the SQL `tamireso --class-grant-pc` and `--class-grant-teacher`
// print, run as the tables' owner, as the administrator runs it.
class TestClassRoles : public QObject {
    Q_OBJECT

private:
    // One server serves the whole run and is started in initTestCase. Whatever a test leaves in
    // it, roles above all, is there for the tests declared after it, because Qt Test runs the
    // slots in the order they are declared.
    SchoolServer m_server{QStringLiteral("roles")};
    // The shared database. initTestCase creates it with the name written out in its SQL, so the
    // two spellings have to stay equal.
    const QString m_database = QStringLiteral("school");

    // One answer an hour from `from` on, each a different fact, as a PC's ledger hands
    // them to the sync.
    static std::vector<LedgerAnswer> answersOf(const QString& learner, int count, const QDateTime& from,
                                               qint64 firstId = 1)
    {
        // Times, facts and ids follow from the index alone, so tests can work out their totals
        // beforehand. The fact is 2 + i % 8 times 1 + i % 9: i = 0 gives 2×1, i = 8 gives 2×9 and
        // i = 9 gives 3×1. As 8 and 9 share no factor, a pair comes round again only after 72
        // answers; a larger count would ask some fact twice.
        std::vector<LedgerAnswer> answers;
        for (int i = 0; i < count; ++i) {
            AnswerRow row;
            row.learner = learner;
            // The hour is added going forward from `from`. A batch that starts now therefore
            // reaches into the future: three answers end two hours ahead. A test that needs old
            // answers has to start far enough back for the last one to be old too.
            row.answeredAt = from.addSecs(qint64{i} * 3600);
            // A quiz start equal to the answer's own time makes each answer a quiz by itself.
            // anErasedChildLeavesTheServerAndEveryPc counts on this when it expects ten rows of
            // tamireso_table_in_test from ten answers.
            row.quizStartedAt = row.answeredAt;
            row.fact = Fact{2 + i % 8, 1 + i % 9};
            row.given = row.fact.product();
            row.correct = true;
            row.milliseconds = 1200;
            // Ids run on from firstId. Two batches sent under one device need ranges that do not
            // overlap, because device and local id together are the key of an answer; callers pass
            // 4, 7, 10 or 20 for the second batch.
            answers.push_back({firstId + i, row});
        }
        return answers;
    }

    // Pads the number with zeros to the twelve digits of a UUID's last group, so device(33) ends
    // in 000000000033. Tests tell their PCs apart by this number alone.
    static QString device(int n) { return QStringLiteral("c0ffee00-0000-4000-8000-%1").arg(n, 12, 10, QChar('0')); }

    // Gives the server's reply boiled down to one of the short texts that the table of rows
    // expects. theTeachersViewSeesItsClassOnly runs later and still counts 12 answers of はなこ,
    // although one row here deletes them and others add answers, so the tests depend on
    // answerAsRole leaving no lasting change behind.
    QString answerTo(const QString& role, const QString& sql) const
    {
        return m_server.answerAsRole(role, m_database, sql);
    }

    // Builds a single INSERT of one right answer, 3×4 = 12, by じろう. Device and local id are fixed
    // at device(99) and 99, so a second lasting insert into the same database would meet the first
    // one's key. The class name goes between the quotes as it is, so it must not hold a quote
    // itself.
    static QString insertAnswer(const QString& className, const QString& extraColumn = {},
                                const QString& extraValue = {})
    {
        // The four values are filled in by one call of arg, which does not look for place markers
        // inside values already put in. Without an extra column both %1 and %4 become empty text;
        // with one, the comma comes along with it, so the column list and the value list stay the
        // same length.
        return QStringLiteral("INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at,"
                              " quiz_started_at, multiplicand, multiplier, answer, correct, milliseconds%1)"
                              " VALUES ('%2', 99, '%3', 'じろう', now(), now(), 3, 4, 12, true, 900%4)")
            .arg(extraColumn.isEmpty() ? QString() : QStringLiteral(", ") + extraColumn, device(99), className,
                 extraValue.isEmpty() ? QString() : QStringLiteral(", ") + extraValue);
    }

private slots:
    void initTestCase()
    {
        // Without a PostgreSQL to run, a developer's machine skips the whole class, since a skip
        // in initTestCase skips the tests after it. With CI set to "true" the same lack is a
        // failure, because a skipped run there would look like a passed one.
        if (const QString why = PostgresServer::whyNotHere(); !why.isEmpty()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL(qPrintable(why));
            QSKIP(qPrintable(why));
        }
        // The steps build on one another: the database has to exist before its tables, the tables
        // before the grants that name them, and the grants before pc21 and pc22 can send.
        QString error;
        QVERIFY2(m_server.start(error), qPrintable(error));
        QVERIFY2(m_server.execute("CREATE DATABASE school", error), qPrintable(error));
        QVERIFY2(m_server.execute(classSchemaSql(), error, m_database), qPrintable(error));
        m_server.grantTwoClasses(m_database);
        // A role with a PC's grants that the administrator's table does not list.
        QVERIFY2(
            m_server.execute("INSERT INTO tamireso_erasure (class, learner, answers) VALUES ('2-2', '消えた子', 1)",
                             error, m_database),
            qPrintable(error));
        // stranger may insert into the table but has no line in tamireso_class_role. That parts
        // the two conditions for sending: a refusal of this role comes from the missing line, not
        // from a missing INSERT on tamireso_answer.
        QVERIFY2(m_server.execute("CREATE ROLE stranger LOGIN; GRANT INSERT ON tamireso_answer TO stranger", error,
                                  m_database),
                 qPrintable(error));
        // Three days back leaves room for 12 hourly answers, the last one 11 hours after the
        // first, so the stock of answers lies wholly in the past.
        const QDateTime from = QDateTime::currentDateTimeUtc().addDays(-3);
        ClassServer pc21 = m_server.serverAs("pc21", m_database);
        ClassServer pc22 = m_server.serverAs("pc22", m_database);
        // The rows and the teacher's view build on this stock: 12 answers of はなこ in 2-1 and 5 of
        // たろう in 2-2. Both classes need some, or "no rows" for the other class would prove
        // nothing.
        const auto sent21 = pc21.send(device(1), "2-1", answersOf("はなこ", 12, from));
        // send gives back an empty optional when it worked. QVERIFY2 can work out its message even
        // when the check holds, so the message looks at sent21 before reaching into it.
        QVERIFY2(!sent21, sent21 ? qPrintable(sent21->forWindow()) : "");
        QCOMPARE(pc22.send(device(2), "2-2", answersOf("たろう", 5, from)), std::nullopt);
    }

    void eachRoleMayDoOnlyItsOwn_data()
    {
        // The column names here are the ones QFETCH asks for in the test function, and the columns
        // have to be declared before the first row is added.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("answer");
        // "permission denied" stands for a statement the server refuses, "no rows" for one it
        // accepts while showing or touching nothing. The difference matters for a teacher: reading
        // or deleting in another class finds nothing, whereas adding a line there is refused
        // outright.
        const QString denied = QStringLiteral("permission denied");
        const QString none = QStringLiteral("no rows");
        const QString done = QStringLiteral("done");

        QTest::newRow("a PC adds an answer of its class") << "pc21" << insertAnswer("2-1") << done;
        QTest::newRow("a PC adds an answer of another class") << "pc21" << insertAnswer("2-2") << denied;
        // The same insert as the first row with received_at added, so the refusal can only come
        // from that column. If a PC could set it, the server's own time of receipt would be worth
        // no more than the PC's clock.
        QTest::newRow("a PC sets when the server received an answer")
            << "pc21" << insertAnswer("2-1", "received_at", "now() - interval '1 year'") << denied;
        QTest::newRow("a PC reads one answer of its own class")
            << "pc21"
            << "SELECT learner FROM tamireso_answer WHERE class = '2-1' LIMIT 1" << denied;
        QTest::newRow("a PC reads a figure of its own class")
            << "pc21"
            << "SELECT asked FROM tamireso_fact_summary WHERE class = '2-1'" << denied;
        QTest::newRow("a PC reads a passed table") << "pc21"
                                                   << "SELECT * FROM tamireso_table_in_test" << denied;
        QTest::newRow("a PC changes a figure") << "pc21"
                                               << "UPDATE tamireso_fact_summary SET asked = 0" << denied;
        QTest::newRow("a PC adds a figure")
            << "pc21"
            << "INSERT INTO tamireso_fact_summary VALUES ('2-1', 'はなこ', 9, 9, 99, 99, now(), NULL,"
               " '{}', '{}', '{}')"
            << denied;
        QTest::newRow("a PC deletes answers") << "pc21"
                                              << "DELETE FROM tamireso_answer" << denied;
        QTest::newRow("a PC drops the answers") << "pc21"
                                                << "DROP TABLE tamireso_answer" << denied;
        // In PostgreSQL, naming the key columns in ON CONFLICT asks for the right to read them. A
        // PC has no such right, so it cannot learn from an insert that quietly does nothing
        // whether some device's answer is already there.
        QTest::newRow("a PC probes for an answer through ON CONFLICT's key")
            << "pc21" << insertAnswer("2-1") + " ON CONFLICT (device, local_id) DO NOTHING" << denied;
        // The statement is allowed and comes back empty, unlike the reads above: a PC has the
        // right to read this table, but the lines of other roles are not shown to it.
        QTest::newRow("a PC reads other roles' lines of the table")
            << "pc21"
            << "SELECT * FROM tamireso_class_role WHERE role <> current_user" << none;
        QTest::newRow("a PC gives itself a class to read")
            << "pc21"
            << "INSERT INTO tamireso_class_role VALUES ('pc21', '2-1', 'read')" << denied;
        QTest::newRow("a PC erases a child") << "pc21"
                                             << "INSERT INTO tamireso_erasure (class, learner, answers)"
                                                " VALUES ('2-1', 'はなこ', 0)"
                                             << denied;
        // The answer is a year old, and so older than the erasure of 消えた子 that initTestCase noted
        // in 2-2. A late answer like this would be dropped quietly for a PC of that class. For
        // pc21 the refusal has to win, since a quiet "done" would tell it that a child of this
        // name was erased in a class that is not its own.
        QTest::newRow("a PC adds an old answer of a child erased in another class")
            << "pc21"
            << "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at, quiz_started_at,"
               " multiplicand, multiplier, answer, correct, milliseconds) VALUES ('" +
                   device(98) +
                   "', 1, '2-2', '消えた子', now() - interval '1 year', now() - interval '1 year',"
                   " 3, 4, 12, true, 900)"
            << denied;
        QTest::newRow("a role the table does not list adds an answer") << "stranger" << insertAnswer("2-1") << denied;

        QTest::newRow("a teacher reads the answers of their class")
            << "sensei21"
            << "SELECT * FROM tamireso_answer WHERE class = '2-1'" << done;
        QTest::newRow("a teacher reads the figures of their class")
            << "sensei21"
            << "SELECT * FROM tamireso_fact_summary WHERE class = '2-1'" << done;
        QTest::newRow("a teacher reads another class's answers")
            << "sensei21"
            << "SELECT * FROM tamireso_answer WHERE class <> '2-1'" << none;
        QTest::newRow("a teacher reads another class's figures")
            << "sensei21"
            << "SELECT * FROM tamireso_fact_summary WHERE class <> '2-1'" << none;
        QTest::newRow("a teacher reads another class's passed tables")
            << "sensei21"
            << "SELECT * FROM tamireso_table_in_test WHERE class <> '2-1'" << none;
        QTest::newRow("a teacher adds an answer") << "sensei21" << insertAnswer("2-1") << denied;
        QTest::newRow("a teacher changes a figure")
            << "sensei21"
            << "UPDATE tamireso_fact_summary SET asked = 0 WHERE class = '2-1'" << denied;
        // Shares its form with the next row: the teacher may delete, but the class decides what
        // the delete reaches. はなこ of 2-1 is found and gives "done"; the five answers in 2-2 are
        // not seen, which gives "no rows" rather than an error.
        QTest::newRow("a teacher erases a child of their class")
            << "sensei21"
            << "DELETE FROM tamireso_answer WHERE class = '2-1' AND learner = 'はなこ'" << done;
        QTest::newRow("a teacher erases a child of another class")
            << "sensei21"
            << "DELETE FROM tamireso_answer WHERE class = '2-2'" << none;
        QTest::newRow("a teacher notes an erasure in another class")
            << "sensei21"
            << "INSERT INTO tamireso_erasure (class, learner, answers) VALUES ('2-2', 'たろう', 0)" << denied;
        QTest::newRow("a teacher gives themself another class")
            << "sensei21"
            << "INSERT INTO tamireso_class_role VALUES ('sensei21', '2-2', 'read')" << denied;

        // The check from the other side: the rows of 2-2 that sensei21 is not shown are there, as
        // the server's own superuser reads them. Without it, an empty 2-2 would satisfy the "no
        // rows" rows just as well.
        QTest::newRow("the administrator reads every class")
            << "postgres"
            << "SELECT * FROM tamireso_answer WHERE class = '2-2'" << done;
        QTest::newRow("the administrator adds an answer of any class") << "postgres" << insertAnswer("2-2") << done;
    }
    void eachRoleMayDoOnlyItsOwn()
    {
        QFETCH(QString, role);
        QFETCH(QString, sql);
        QFETCH(QString, answer);
        QCOMPARE(answerTo(role, sql), answer);
    }

    // The answers a PC sends and the figures its answers make, as the teacher's view
    // reads them with the teacher's role: their own class, nothing of another; and the
    // クラス button's question, answered by the server.
    void theTeachersViewSeesItsClassOnly()
    {
        ClassServer sensei = m_server.serverAs("sensei21", m_database);
        std::vector<ClassChild> children;
        const auto failure = sensei.readClass("2-1", children);
        QVERIFY2(!failure, failure ? qPrintable(failure->forWindow()) : "");
        // One child only, though insertAnswer's じろう was accepted for 2-1 among the rows of the
        // test before; his insert must not have lasted.
        QCOMPARE(children.size(), std::size_t{1});
        QCOMPARE(children.front().name, "はなこ");
        QCOMPARE(children.front().answers, 12);
        ServerLearnerAnswers hanako;
        QVERIFY(!sensei.readLearner("2-1", "はなこ", hanako));
        QCOMPARE(hanako.answers.size(), std::size_t{12});
        std::vector<CsvAnswer> rows;
        QVERIFY(!sensei.readClassForCsv("2-1", rows));
        QCOMPARE(rows.size(), std::size_t{12});

        // children and, further down, rows still hold what 2-1 gave. Finding them empty shows two
        // things at once: the other class gives nothing, and the call clears a list it is handed
        // instead of adding to it. A class that may not be read is no error here, just an empty
        // answer.
        QVERIFY(!sensei.readClass("2-2", children));
        QVERIFY(children.empty());
        ServerLearnerAnswers taro;
        QVERIFY(!sensei.readLearner("2-2", "たろう", taro));
        QVERIFY(taro.answers.empty());
        QVERIFY(!sensei.readClassForCsv("2-2", rows));
        QVERIFY(rows.empty());

        const auto mayRead = [this](const QString& role, const QString& className) {
            ClassServer server = m_server.serverAs(role, m_database);
            // may starts as true, so a call that never set it would show up in the rows that
            // expect "false". A failure is turned into a text of its own, which keeps "could not
            // ask" from passing as "may not read".
            bool may = true;
            const auto problem = server.mayRead(className, may);
            return problem ? QStringLiteral("problem: ") + problem->forWindow() : QVariant(may).toString();
        };
        QCOMPARE(mayRead("sensei21", "2-1"), "true");
        QCOMPARE(mayRead("sensei21", "2-2"), "false");
        QCOMPARE(mayRead("pc21", "2-1"), "false");
        QCOMPARE(mayRead("postgres", "2-2"), "true");
    }

    // A role the server refuses is told what it lacks for the class, and which SQL to
    // run, rather than that it may not make tables that are there; --save-class's try
    // says whether it got through and what the role may read.
    void aRefusedRoleIsToldWhatItLacks()
    {
        // stranger already has INSERT on tamireso_answer, so the message lists the rest and not
        // that: three SELECT rights and the line for send in class 2-1. The whole text is
        // compared, including the command that the administrator is to run.
        ClassServer stranger = m_server.serverAs("stranger", m_database);
        auto refusal = stranger.send(device(50), "2-1", answersOf("はなこ", 1, QDateTime::currentDateTimeUtc()));
        QVERIFY(refusal);
        QCOMPARE(
            refusal->forWindow(),
            "ロール stranger に tamireso_erasure の SELECT、tamireso_rename の SELECT、tamireso_learner の SELECT、"
            "tamireso_class_role の（stranger, send, 2-1） が"
            "ありません。サーバーで tamireso --class-grant-pc stranger --class '2-1' の SQL を じっこうしてください");
        // A PC's role asking for the teacher's view lacks both kinds of thing, the right to SELECT
        // on three tables and a line with "read" in it. The line it does have says "send", which
        // does not count for reading.
        ClassServer pc = m_server.serverAs("pc21", m_database);
        std::vector<ClassChild> children;
        refusal = pc.readClass("2-1", children);
        QVERIFY(refusal);
        QVERIFY2(refusal->forWindow().startsWith("ロール pc21 に tamireso_answer の SELECT、tamireso_fact_summary の "
                                                 "SELECT、tamireso_table_in_test の SELECT、tamireso_class_role の"
                                                 "（pc21, read, 2-1） がありません。"),
                 qPrintable(refusal->forWindow()));
        // A PC of another class sending here lacks only its line.
        ClassServer pc22 = m_server.serverAs("pc22", m_database);
        refusal = pc22.send(device(51), "2-1", answersOf("はなこ", 1, QDateTime::currentDateTimeUtc()));
        QVERIFY(refusal);
        QVERIFY2(
            refusal->forWindow().startsWith("ロール pc22 に tamireso_class_role の（pc22, send, 2-1） がありません"),
            qPrintable(refusal->forWindow()));

        // Goes the way of a typed address: the URI is parsed, then tried. The outcome has a line
        // to print and a flag that says whether the server was reached.
        const auto tried = [this](const QString& role, const QString& className) {
            QString problem;
            return tryClassServer(parseClassServer(m_server.uri(m_database, role), problem), className);
        };
        // A PC's role connects and gets the bare line, while a teacher's also hears which class it
        // may read. For a role the server does not know, `reached` is false, yet the line still
        // begins by saying that the setting was saved: the failed try does not undo the saving.
        QCOMPARE(tried("pc21", "2-1").line, "つながりました\n");
        QCOMPARE(tried("sensei21", "2-1").line, "つながりました（クラス「2-1」の　きろくを　よめます）\n");
        const ClassSaveTry away = tried("nobody_here", "2-1");
        QVERIFY(!away.reached);
        QVERIFY2(away.line.startsWith("tamireso: --save-class: きろくしました。クラスのサーバーに　つながりません（"),
                 qPrintable(away.line));
    }

    // A PC's whole sync, from its record, with nothing but the grants printed for it.
    void aPcSyncsWithItsGrantsAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        {
            // The block closes the store before ClassSync is given the same file, so the sync
            // finds the nine answers already written.
            RecordStore store(path);
            for (const LedgerAnswer& answer : answersOf("さくら", 9, QDateTime::currentDateTimeUtc().addSecs(-600)))
                QVERIFY(!store.append(answer.row));
        }
        ClassSyncSettings settings;
        QString problem;
        settings.server = parseClassServer(m_server.uri(m_database, "pc22"), problem);
        QVERIFY(problem.isEmpty());
        settings.className = "2-2";
        // Short pauses keep a failed first contact from using up the 20 seconds that the wait
        // below allows.
        settings.firstPause = 20ms;
        settings.longestPause = 200ms;
        ClassSync sync(path, settings);
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        // The wait runs the event loop until the last signal reports 9. The value is a running
        // total, so it does not matter whether the answers went in one batch or in several. The
        // check for an empty list comes first because constLast needs an element.
        QTRY_VERIFY_WITH_TIMEOUT(!sent.isEmpty() && sent.constLast().value(0).toLongLong() == 9, 20000);
        QCOMPARE(sync.statusLine(), QString());
        // さくら appears in no other test, so the sum in the shared database is her nine answers
        // alone, each counted once.
        QCOMPARE(m_server.query("SELECT sum(asked) FROM tamireso_fact_summary WHERE learner = 'さくら'", m_database),
                 (QList<QVariantList>{{9}}));
    }

    // A server of the release before the last, with answers and the grants its README
    // gave the PCs' role, brought to version 3 (and on) by its owner in one transaction: every
    // answer and figure as it was, and the old role's reading and rewriting gone.
    void aVersionTwoServerComesToVersionThreeWithNothingLost()
    {
        // An upgrade changes the tables for good, so it gets a database to itself; the later tests
        // need the shared one as initTestCase made it.
        const QString database = m_server.newDatabase();
        QString error;
        QVERIFY2(m_server.execute(classSchemaSql(2), error, database), qPrintable(error));
        QVERIFY2(m_server.execute("CREATE ROLE oldpc LOGIN; GRANT SELECT, INSERT ON tamireso_answer TO oldpc;"
                                  " GRANT SELECT, INSERT, UPDATE ON tamireso_fact_summary, tamireso_table_in_test"
                                  " TO oldpc; GRANT SELECT ON tamireso_schema TO oldpc",
                                  error, database),
                 qPrintable(error));
        // Answers of two classes sent by the old role, as a version-2 PC sent them.
        const QString insert = "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at,"
                               " quiz_started_at, multiplicand, multiplier, answer, correct, milliseconds, activity)"
                               " SELECT '%1', n, '%2', 'learner ' || (n % 3), now() - n * interval '1 minute',"
                               " now() - (n / 10) * interval '1 hour', n % 10, n / 10 % 10, (n % 10) * (n / 10 % 10),"
                               " n % 7 <> 0, 500 + n * 37 % 5000, n % 3 FROM generate_series(1, 300) AS n";
        // In the insert, the % signs followed by a blank are SQL's remainder; only %1 and %2 are
        // filled in here. For n = 23 the row is 3×2 = 6, by learner 2, in the quiz that began two
        // hours ago. Multiples of 7 are marked wrong, which makes 42 of 300. Ten neighbouring n
        // share a quiz start, so the tables passed in a test have something to work on.
        QVERIFY2(m_server.execute(QString(insert).arg(device(1), "2-1"), error, database), qPrintable(error));
        QVERIFY2(m_server.execute(QString(insert).arg(device(2), "2-2"), error, database), qPrintable(error));
        // Version 2's columns; version 3 adds the order each was asked in.
        const QString answers = "SELECT device, local_id, class, learner, answered_at, quiz_started_at, multiplicand,"
                                " multiplier, answer, correct, milliseconds, received_at, activity"
                                " FROM tamireso_answer ORDER BY device, local_id";
        // Read with * on purpose of the comparison: the upgrade may neither change a figure nor
        // add or drop a column here. The ORDER BY gives both readings the same order, since
        // PostgreSQL promises none without it.
        const QString figures = "SELECT * FROM tamireso_fact_summary ORDER BY class, learner, multiplicand, multiplier";
        const QString tables = "SELECT * FROM tamireso_table_in_test ORDER BY class, learner, multiplicand,"
                               " quiz_started_at";
        const QList<QVariantList> answersBefore = m_server.query(answers, database);
        const QList<QVariantList> figuresBefore = m_server.query(figures, database);
        const QList<QVariantList> tablesBefore = m_server.query(tables, database);
        // Makes sure that there is something to lose. Two empty lists would also compare equal
        // after the upgrade, and the test would then show nothing about passed tables.
        QCOMPARE(answersBefore.size(), 600);
        QVERIFY(!tablesBefore.isEmpty());

        ClassServer owner = m_server.serverAs("postgres", database);
        // Connecting is what upgrades: the owner's connect finds the older schema and brings it to
        // kClassSchemaVersion, so the steps after version 3 are covered as well. An empty optional
        // means that it got through.
        QCOMPARE(owner.connect(), std::nullopt);
        QCOMPARE(m_server.query("SELECT version FROM tamireso_schema", database),
                 (QList<QVariantList>{{kClassSchemaVersion}}));
        QCOMPARE(m_server.query(answers, database), answersBefore);
        QCOMPARE(m_server.query(figures, database), figuresBefore);
        QCOMPARE(m_server.query(tables, database), tablesBefore);
        // asked_order did not exist in version 2; the 600 old answers come out with 0 in it.
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer WHERE asked_order = 0", database),
                 (QList<QVariantList>{{600}}));

        // The old role keeps nothing until the administrator gives it a class.
        const auto asOld = [&](const QString& sql) {
            // Opens a plain connection instead of a ClassServer, so that a bare statement can be
            // tried and the server's own error code read. A failed login gives the error's text
            // instead, which matches neither "done" nor a code.
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "oldpc");
            db.setHostName(m_server.socketFolder());
            db.setPort(m_server.port());
            db.setUserName("oldpc");
            db.setDatabaseName(database);
            QString outcome = "done";
            if (!db.open()) {
                outcome = db.lastError().text();
            } else {
                QSqlQuery query(db);
                if (!query.exec(sql))
                    outcome = query.lastError().nativeErrorCode();
            }
            // Qt wants no query or handle left on a connection when it is removed by name. The
            // query ended with its block above and the assignment drops the last handle; after
            // that the name "oldpc" is free for the next call.
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase("oldpc");
            return outcome;
        };
        // 42501 is PostgreSQL's code for lacking a privilege. The upgrade alone has taken away the
        // reading, the rewriting and even the inserting that the role was granted at the start.
        QCOMPARE(asOld("SELECT count(*) FROM tamireso_answer"), "42501");
        QCOMPARE(asOld("UPDATE tamireso_fact_summary SET asked = 0"), "42501");
        QCOMPARE(asOld(insertAnswer("2-1")), "42501");
        // With the printed grants the same insert that was just refused goes in, while reading
        // stays refused: the new grants do not bring the old SELECT back. The one answer that went
        // in is the difference between 600 and the 601 in the sum below.
        m_server.grant(ClassGrant::Pc, "oldpc", "2-1", database);
        QCOMPARE(asOld(insertAnswer("2-1")), "done");
        QCOMPARE(asOld("SELECT count(*) FROM tamireso_answer"), "42501");

        // The figures the old answers made still grow as before with new ones.
        QCOMPARE(m_server.query("SELECT sum(asked) FROM tamireso_fact_summary", database),
                 (QList<QVariantList>{{601}}));
    }

    // A server of version 3, with an erased child, brought to version 4 by its owner: a
    // PC may not do it and is told who may; every answer and figure stays as it was, and
    // the figures' trigger now keeps the erased child's late answers out, in a batch
    // whose other answers go in.
    void aVersionThreeServerComesToVersionFourAndKeepsErasuresOut()
    {
        const QString database = m_server.newDatabase();
        QString error;
        QVERIFY2(m_server.execute(classSchemaSql(3), error, database), qPrintable(error));
        // The PC's grants as a version-3 Tamireso printed them: today's name the class list too.
        QVERIFY2(m_server.execute("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'pc_v3') THEN"
                                  " CREATE ROLE pc_v3 LOGIN; END IF; END $$;"
                                  " GRANT INSERT (device, local_id, class, learner, answered_at, quiz_started_at,"
                                  " multiplicand, multiplier, answer, correct, milliseconds, activity, asked_order)"
                                  " ON tamireso_answer TO pc_v3;"
                                  " GRANT SELECT ON tamireso_erasure TO pc_v3;"
                                  " INSERT INTO tamireso_class_role (role, may, class) VALUES ('pc_v3', 'send', '3-1')",
                                  error, database),
                 qPrintable(error));
        // Forty answers, one an hour, each a quiz of its own. For n = 23 it is 3×2 = 6; multiples
        // of 5 are marked wrong, eight in all. The oldest lies 40 hours back, so these answers are
        // older than the erasure noted next.
        const QString insert = "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at,"
                               " quiz_started_at, multiplicand, multiplier, answer, correct, milliseconds)"
                               " SELECT '%1', n, '3-1', '%2', now() - n * interval '1 hour', now() - n * interval"
                               " '1 hour', n % 10, n / 10 % 10, (n % 10) * (n / 10 % 10), n % 5 <> 0, 700 + n"
                               " FROM generate_series(1, 40) AS n";
        QVERIFY2(m_server.execute(QString(insert).arg(device(31), "はなこ"), error, database), qPrintable(error));
        QVERIFY2(m_server.execute(QString(insert).arg(device(32), "たろう"), error, database), qPrintable(error));
        // はなこ erased as version 3 erased a child: her answers and figures gone, a note kept.
        QVERIFY2(m_server.execute("INSERT INTO tamireso_erasure (class, learner, answers) VALUES ('3-1', 'はなこ', 40);"
                                  " DELETE FROM tamireso_answer WHERE learner = 'はなこ';"
                                  " DELETE FROM tamireso_fact_summary WHERE learner = 'はなこ';"
                                  " DELETE FROM tamireso_table_in_test WHERE learner = 'はなこ'",
                                  error, database),
                 qPrintable(error));
        const QString answers = "SELECT * FROM tamireso_answer ORDER BY device, local_id";
        const QString figures = "SELECT * FROM tamireso_fact_summary ORDER BY class, learner, multiplicand, multiplier";
        const QString tables = "SELECT * FROM tamireso_table_in_test ORDER BY class, learner, multiplicand,"
                               " quiz_started_at";
        const QList<QVariantList> answersBefore = m_server.query(answers, database);
        const QList<QVariantList> figuresBefore = m_server.query(figures, database);
        const QList<QVariantList> tablesBefore = m_server.query(tables, database);
        // Of the 80 answers put in, たろう's 40 are left after the erasure.
        QCOMPARE(answersBefore.size(), 40);

        // The PC connects before the owner does, while the schema is still at 3. It gets a problem
        // of its own kind, with the version it found as the detail, and the tables stay as they
        // are for the owner's turn.
        ClassServer pc = m_server.serverAs("pc_v3", database);
        const std::optional<ClassProblem> refused = pc.connect();
        QVERIFY(refused);
        QCOMPARE(refused->kind, ClassProblem::Kind::MayNotUpgrade);
        QCOMPARE(refused->detail, "3");

        ClassServer owner = m_server.serverAs("postgres", database);
        QCOMPARE(owner.connect(), std::nullopt);
        QCOMPARE(m_server.query("SELECT version FROM tamireso_schema", database),
                 (QList<QVariantList>{{kClassSchemaVersion}}));
        QCOMPARE(m_server.query(answers, database), answersBefore);
        QCOMPARE(m_server.query(figures, database), figuresBefore);
        QCOMPARE(m_server.query(tables, database), tablesBefore);

        // A PC away since before the erasure: はなこ's answers stay out, たろう's go in.
        std::vector<LedgerAnswer> batch = answersOf("はなこ", 3, QDateTime::currentDateTimeUtc().addDays(-3));
        // The ids go on from 4, because はなこ's three took 1 to 3 and both children's answers travel
        // under device(33). Both lots start three days back, before the erasure, so the child
        // alone decides what is kept.
        for (LedgerAnswer& answer : answersOf("たろう", 2, QDateTime::currentDateTimeUtc().addDays(-3), 4))
            batch.push_back(answer);
        // The same object whose connect was refused above is used again, and the test has given
        // pc_v3 no further grant. send reports success although three of the five answers are not
        // kept, so the PC does not offer them again without end.
        QCOMPARE(pc.send(device(33), "3-1", batch), std::nullopt);
        // 42 is たろう's 40 and his two new ones. はなこ has no row at all, in the answers or in the
        // figures below, which also shows that the figures were not raised for an answer that was
        // then dropped.
        QCOMPARE(m_server.query("SELECT learner, count(*) FROM tamireso_answer GROUP BY learner", database),
                 (QList<QVariantList>{{"たろう", 42}}));
        QCOMPARE(m_server.query("SELECT learner, sum(asked) FROM tamireso_fact_summary GROUP BY learner", database),
                 (QList<QVariantList>{{"たろう", 42}}));
    }

    // Names that are SQL, empty or long, for a class and a learner: the printed grants
    // take them as they are, a PC sends under them, the teacher reads and erases them.
    void namesOfEveryKindThroughTheRoles_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("learner");
        // The class name closes a quoted text and its bracket and then starts a statement; the
        // learner's name does the same with a double quote. Put into SQL without quoting, either
        // would run as a command.
        QTest::newRow("SQL") << "2-1'); DROP TABLE tamireso_answer; --"
                             << "Robert\"); DELETE FROM tamireso_class_role; --";
        // Empty is a name like any other: it must not be taken for a missing class or for "any
        // class".
        QTest::newRow("empty") << ""
                               << "";
        // Kana take three bytes each in UTF-8, so 200 characters are 600 bytes. The limit on role
        // names tested at the end does not hold for classes and learners.
        QTest::newRow("200 characters") << QString(200, QChar(0x3042)) << QString(200, QChar(0x3044));
        // Without the C++ escapes, the class is $$ \' $keep$ and the learner two backslashes and
        // $1. These would end a dollar-quoted block early, or be read as an escape or a parameter.
        QTest::newRow("dollar quotes and backslashes") << "$$ \\' $keep$"
                                                       << "\\\\ $1";
        // A line break ends an SQL comment that starts with two dashes, so a name repeated in such
        // a comment could put its second line where it is run.
        QTest::newRow("a line break, then SQL") << "2-1\nDROP TABLE tamireso_answer; --"
                                                << "はな\nこ";
    }
    void namesOfEveryKindThroughTheRoles()
    {
        QFETCH(QString, className);
        QFETCH(QString, learner);
        // Qt calls the function again for each row while server and database stay the same. The
        // static counter gives each row its own pair of roles and its own device, so no row meets
        // the grants or the answer keys of an earlier one. It is raised once, for the PC, and the
        // teacher takes the same number.
        static int n = 0;
        const QString pc = QStringLiteral("pc_odd_%1").arg(++n);
        const QString teacher = QStringLiteral("sensei_odd_%1").arg(n);
        m_server.grant(ClassGrant::Pc, pc, className, m_database);
        m_server.grant(ClassGrant::Teacher, teacher, className, m_database);
        ClassServer sending = m_server.serverAs(pc, m_database);
        QCOMPARE(sending.send(device(100 + n), className, answersOf(learner, 3, QDateTime::currentDateTimeUtc())),
                 std::nullopt);
        ClassServer reading = m_server.serverAs(teacher, m_database);
        std::vector<ClassChild> children;
        QCOMPARE(reading.readClass(className, children), std::nullopt);
        // One child with three answers, under exactly the name sent: nothing was cut, escaped or
        // mixed with another class on the way there and back.
        QCOMPARE(children.size(), std::size_t{1});
        QCOMPARE(children.front().name, learner);
        QCOMPARE(children.front().answers, 3);
        qint64 erased = 0;
        // The erasing goes through the same odd names. erased has to be 3, so a name that matched
        // nothing, or too much, would show here and not only in the empty list after it.
        QCOMPARE(reading.forget(className, learner, erased), std::nullopt);
        QCOMPARE(erased, 3);
        QCOMPARE(reading.readClass(className, children), std::nullopt);
        QVERIFY(children.empty());
        // Every table and every other role as it was.
        QCOMPARE(m_server.query("SELECT count(*) FROM pg_tables WHERE tablename LIKE 'tamireso%'", m_database),
                 (QList<QVariantList>{{10}}));
        // One line each for pc21 and sensei21, as initTestCase left them. The learner's name in
        // the first row would have emptied this table if it had been run.
        QCOMPARE(
            m_server.query("SELECT count(*) FROM tamireso_class_role WHERE role IN ('pc21', 'sensei21')", m_database),
            (QList<QVariantList>{{2}}));
    }

    // A child erased by their teacher: gone from every table of the server, with a
    // note that holds no answer; gone from a PC's record at its next contact; and a
    // PC that was away, coming back with old answers, has them dropped by the server
    // while the rest of its batch goes in, and counts them as dealt with.
    void anErasedChildLeavesTheServerAndEveryPc()
    {
        const QString database = m_server.newDatabase();
        QString error;
        QVERIFY2(m_server.execute(classSchemaSql(), error, database), qPrintable(error));
        m_server.grant(ClassGrant::Pc, "pc21", "2-1", database);
        m_server.grant(ClassGrant::Teacher, "sensei21", "2-1", database);
        m_server.grant(ClassGrant::Pc, "pc22", "2-2", database);
        // Twenty days back, with ten hourly answers, keeps the first batches well before the
        // erasure made later in the test. An answer's time against the erasure decides whether it
        // is kept.
        const QDateTime from = QDateTime::currentDateTimeUtc().addDays(-20);
        // One PC in the room sends at once; はなこ is in 2-2 too, another child.
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        {
            RecordStore store(path);
            for (const char* learner : {"はなこ", "たろう"}) {
                for (const LedgerAnswer& answer : answersOf(learner, 10, from))
                    QVERIFY(!store.append(answer.row));
            }
        }
        ClassSyncSettings settings;
        QString problem;
        settings.server = parseClassServer(m_server.uri(database, "pc21"), problem);
        settings.className = "2-1";
        settings.firstPause = 20ms;
        settings.longestPause = 200ms;
        ClassSync sync(path, settings);
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        QSignalSpy removed(&sync, &ClassSync::erasedAnswersRemoved);
        // The child may be erased only once the 20 answers are on the server; otherwise the
        // erasure would race with the sync and the counts after it would vary.
        QTRY_VERIFY_WITH_TIMEOUT(!sent.isEmpty() && sent.constLast().value(0).toLongLong() == 20, 20000);
        ClassServer other = m_server.serverAs("pc22", database);
        QCOMPARE(other.send(device(7), "2-2", answersOf("はなこ", 4, from)), std::nullopt);

        // Counts rows straight from the tables through the test's own connection, not with a
        // teacher's role, so rows that a role is not shown would still be counted.
        const auto count = [&](const QString& table, const QString& where) {
            return m_server.query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), database)
                .value(0)
                .value(0)
                .toInt();
        };
        const QString hanakoOf21 = "class = '2-1' AND learner = 'はなこ'";
        // Ten answers, each with its own quiz start, give ten rows. This also shows that the table
        // had something in it before the erasure is checked.
        QCOMPARE(count("tamireso_table_in_test", hanakoOf21), 10);
        ClassServer sensei = m_server.serverAs("sensei21", database);
        qint64 erased = 0;
        // Erased as the teacher, whose role is what ends up in erased_by.
        QCOMPARE(sensei.forget("2-1", "はなこ", erased), std::nullopt);
        QCOMPARE(erased, 10);
        for (const char* table : {"tamireso_answer", "tamireso_fact_summary", "tamireso_table_in_test"})
            QCOMPARE(count(table, hanakoOf21), 0);
        // The two checks set the bounds of the erasure: another child in the same class, and a
        // child of the same name in another class, keep their answers.
        QCOMPARE(count("tamireso_answer", "class = '2-1' AND learner = 'たろう'"), 10);
        QCOMPARE(count("tamireso_answer", "class = '2-2' AND learner = 'はなこ'"), 4);
        // The note holds who, where, by whom and how many, which is enough to know later batches
        // by.
        QCOMPARE(m_server.query("SELECT class, learner, erased_by, answers FROM tamireso_erasure", database),
                 (QList<QVariantList>{{"2-1", "はなこ", "sensei21", 10}}));

        // The PC in the room, at its next contact.
        {
            RecordStore store(path);
            QVERIFY(!store.append(answersOf("たろう", 1, QDateTime::currentDateTimeUtc()).front().row));
        }
        // Tells the sync that the record has grown, after the block above has closed its store.
        // The contact that sends this answer is also the one that brings the news of the erasure.
        sync.answersWaiting();
        // The total goes from 20 to 21: it counts answers dealt with and does not fall when some
        // are erased afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(sent.constLast().value(0).toLongLong() == 21, 20000);
        QCOMPARE(queryRecord(path, "SELECT learner, count(*) FROM answer GROUP BY learner"),
                 (QList<QVariantList>{{"たろう", 11}}));
        // Told once, so that the program works out the child's figures again.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.constFirst().value(0).toString(), "はなこ");
        QCOMPARE(removed.constFirst().value(1).toInt(), 10);
        {
            RecordStore store(path);
            QVERIFY(!store.append(answersOf("たろう", 1, QDateTime::currentDateTimeUtc().addSecs(1)).front().row));
        }
        sync.answersWaiting();
        // The second contact has to be over before the signals are counted again. If the count
        // were taken sooner, a repeated report could still be on its way.
        QTRY_VERIFY_WITH_TIMEOUT(sent.constLast().value(0).toLongLong() == 22, 20000);
        QCOMPARE(removed.size(), 1);

        // A PC away since before the erasure: its old answers of はなこ are dropped,
        // たろう's go in, and the batch is done.
        ClassServer late = m_server.serverAs("pc21", database);
        // One day after `from` is still 19 days before the erasure, so these six count as old.
        // Their ids run from 1 to 6 and たろう's from 7 to 9.
        std::vector<LedgerAnswer> batch = answersOf("はなこ", 6, from.addDays(1));
        for (LedgerAnswer& answer : answersOf("たろう", 3, from.addDays(1), 7))
            batch.push_back(answer);
        QCOMPARE(late.send(device(8), "2-1", batch), std::nullopt);
        QCOMPARE(count("tamireso_answer", hanakoOf21), 0);
        QCOMPARE(count("tamireso_fact_summary", hanakoOf21), 0);
        // 15 is the first ten, the two sent while the PC was in the room, and the three from this
        // batch.
        QCOMPARE(count("tamireso_answer", "class = '2-1' AND learner = 'たろう'"), 15);
        // はなこ starting again after the erasure is a new start, kept.
        QCOMPARE(late.send(device(8), "2-1", answersOf("はなこ", 2, QDateTime::currentDateTimeUtc().addSecs(5), 20)),
                 std::nullopt);
        // Two and not eight: the six old answers stay out even now that the child has new ones.
        // The new ones start five seconds ahead of now and so lie after the erasure's time.
        QCOMPARE(count("tamireso_answer", hanakoOf21), 2);
    }

    // `--class-forget` and `--class-export` as the command line runs them.
    void theTeachersCommandsSayWhatTheyDid()
    {
        const QString database = m_server.newDatabase();
        QString error;
        QVERIFY2(m_server.execute(classSchemaSql(), error, database), qPrintable(error));
        m_server.grant(ClassGrant::Pc, "pc21", "2-1", database);
        m_server.grant(ClassGrant::Teacher, "sensei21", "2-1", database);
        m_server.grant(ClassGrant::Teacher, "sensei22", "2-2", database);
        const QDateTime from = QDateTime::currentDateTimeUtc().addDays(-2);
        ClassServer pc = m_server.serverAs("pc21", database);
        QCOMPARE(pc.send(device(1), "2-1", answersOf("はなこ", 5, from)), std::nullopt);
        // The ids start at 10 because both batches go out under device(1), where はなこ's five
        // already have 1 to 5.
        QCOMPARE(pc.send(device(1), "2-1", answersOf("たろう", 3, from, 10)), std::nullopt);
        const auto address = [&](const QString& role) {
            QString problem;
            return parseClassServer(m_server.uri(database, role), problem);
        };
        const QList<QVariantList> before = m_server.query("SELECT count(*) FROM tamireso_answer", database);
        int asked = 0;
        // Stands in for a person who says no, and counts how often the question was put. The count
        // shows whether a command stopped before asking or because of the answer.
        const auto no = [&asked](const QString&) {
            ++asked;
            return false;
        };

        // No callback is given at all, so the command has to end at the check of the role, before
        // it would ask. The same holds for the teacher of 2-2 below: being a teacher somewhere is
        // not enough.
        ClassCommandOutput out = forgetLearner(address("pc21"), "2-1", "はなこ", {});
        QCOMPARE(out.exitCode, 1);
        QVERIFY2(out.standardError.contains("the role 'pc21' may not read class '2-1'") &&
                     out.standardError.contains("--class-grant-teacher"),
                 qPrintable(out.standardError));
        out = forgetLearner(address("sensei22"), "2-1", "はなこ", {});
        QCOMPARE(out.exitCode, 1);
        QVERIFY(out.standardError.contains("may not read class '2-1'"));
        // はなお differs from はなこ in one kana. A name that matches nobody ends with an error and
        // without a question, so a slip of the key is not taken for a child already erased.
        out = forgetLearner(address("sensei21"), "2-1", "はなお", no);
        QCOMPARE(out.exitCode, 1);
        QCOMPARE(out.standardError,
                 "tamireso: --class-forget: class '2-1' has no learner 'はなお' on the server; nothing was erased\n");
        QCOMPARE(asked, 0);
        // Now the name is right, so the question comes once. After a no the exit code is 1, the
        // answers are as before, and no note of an erasure is left.
        out = forgetLearner(address("sensei21"), "2-1", "はなこ", no);
        QCOMPARE(out.exitCode, 1);
        QCOMPARE(asked, 1);
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer", database), before);
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_erasure", database), (QList<QVariantList>{{0}}));

        // Exported for a parent: that child's rows, no one else's, as the record's CSV.
        QTemporaryDir dir;
        const QString csv = dir.filePath("hanako.csv");
        // A refused export must not leave a file behind, not even an empty one, which could pass
        // for a child without answers.
        out = exportLearner(address("pc21"), "2-1", "はなこ", csv);
        QCOMPARE(out.exitCode, 1);
        QVERIFY(!QFile::exists(csv));
        out = exportLearner(address("sensei21"), "2-1", "はなこ", csv);
        QVERIFY2(out.exitCode == 0, qPrintable(out.standardError));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs know the
        // encoding. They are skipped before the text is split, or the first column's name would
        // begin with them.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
        // The heading and five rows; SkipEmptyParts drops the empty piece after the last line
        // break. たろう's three answers in the same class are not among them.
        QCOMPARE(lines.size(), 6);
        QVERIFY2(
            lines.front().startsWith("learner,answered_at,answered_at_local,multiplicand,multiplier,answer,correct,"
                                     "milliseconds,"
                                     "activity,class,device"),
            qPrintable(lines.front()));
        // The end of the line shows the last three columns: the activity, written as "test" for
        // answers that set none, then the class, then the device that sent them.
        for (const QString& line : lines.mid(1))
            QVERIFY2(line.startsWith("はなこ,") && line.endsWith(",test,2-1," + device(1)), qPrintable(line));

        int yes = 0;
        // Says yes only to a question with the right number, child and class in it. With any other
        // wording the answer is no, and the exit code below would show it.
        out = forgetLearner(address("sensei21"), "2-1", "はなこ", [&yes](const QString& question) {
            ++yes;
            return question.contains("Erase 5 answers of 'はなこ' in class '2-1'");
        });
        QVERIFY2(out.exitCode == 0, qPrintable(out.standardError));
        QCOMPARE(yes, 1);
        QVERIFY(out.standardOutput.startsWith("Erased 5 answers of 'はなこ' in class '2-1' from the server"));
        QCOMPARE(m_server.query("SELECT learner, count(*) FROM tamireso_answer GROUP BY learner", database),
                 (QList<QVariantList>{{"たろう", 3}}));
    }

    // A class that keeps its answers 30 days: --class-expire removes older ones, and
    // the figures are those of the answers left, as if the old ones had never come;
    // an old answer arriving late stays out. Only the owner may set or expire.
    void answersOlderThanTheClassKeepsThemGo()
    {
        QString error;
        const QString database = m_server.newDatabase();
        const QString fresh = m_server.newDatabase();
        // Two databases with the same schema and grants. One gets old and recent answers and has
        // the old ones expire; the other never sees an old one and serves as the measure of what
        // the figures should be.
        for (const QString& db : {database, fresh}) {
            QVERIFY2(m_server.execute(classSchemaSql(), error, db), qPrintable(error));
            m_server.grant(ClassGrant::Pc, "pc21", "2-1", db);
            m_server.grant(ClassGrant::Teacher, "sensei21", "2-1", db);
        }
        // Taken once and used throughout, so both databases get recent answers with identical
        // times. A second look at the clock would make the figures differ in their time columns.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The same facts, asked 40 and 10 days ago: the old answers are wrong.
        std::vector<LedgerAnswer> old = answersOf("はなこ", 9, now.addDays(-40));
        // Wrong answers leave a mark that right ones would not: if expiring only deleted rows and
        // left the figures alone, 2×1 would still stand at asked 2 with a slip, against asked 1
        // without one in the other database.
        for (LedgerAnswer& answer : old) {
            answer.row.correct = false;
            answer.row.given = answer.row.fact.product() + 1;
        }
        // The ids start at 10, after the old answers' 1 to 9. Nine answers from the same first
        // index give the same nine facts, so each figure is made of one old and one recent answer.
        const std::vector<LedgerAnswer> recent = answersOf("はなこ", 9, now.addDays(-10), 10);
        ClassServer pc = m_server.serverAs("pc21", database);
        QCOMPARE(pc.send(device(1), "2-1", old), std::nullopt);
        QCOMPARE(pc.send(device(1), "2-1", recent), std::nullopt);
        // たろう has old answers only. After the expiry he must have no line left in the figures,
        // because the other database has never heard of him.
        QCOMPARE(pc.send(device(1), "2-1", answersOf("たろう", 3, now.addDays(-50), 30)), std::nullopt);
        ClassServer onlyRecent = m_server.serverAs("pc21", fresh);
        QCOMPARE(onlyRecent.send(device(1), "2-1", recent), std::nullopt);

        const auto address = [&](const QString& role) {
            QString problem;
            return parseClassServer(m_server.uri(database, role), problem);
        };
        // The teacher may erase a child but may neither set the time nor expire. The count of 21,
        // which is 9 + 9 + 3, shows that the refused commands changed nothing.
        ClassCommandOutput out = keepClass(address("sensei21"), "2-1", 30);
        QCOMPARE(out.exitCode, 1);
        QVERIFY2(out.standardError.contains("only the owner of the class server's tables may"),
                 qPrintable(out.standardError));
        out = expireAnswers(address("sensei21"));
        QCOMPARE(out.exitCode, 1);
        QVERIFY2(out.standardError.contains("only the owner"), qPrintable(out.standardError));
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer", database), (QList<QVariantList>{{21}}));

        out = keepClass(address("postgres"), "2-1", 30);
        QVERIFY2(out.exitCode == 0, qPrintable(out.standardError));
        // Nothing goes before the command.
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer", database), (QList<QVariantList>{{21}}));
        out = expireAnswers(address("postgres"));
        QVERIFY2(out.exitCode == 0, qPrintable(out.standardError));
        // 12 is はなこ's nine from 40 days ago and たろう's three from 50 days ago.
        QCOMPARE(out.standardOutput, "Removed 12 answers older than their class keeps them.\n");
        // The columns are named because the comparison is between two databases, and they take in
        // the lists of recent answers as well as the totals. A figure worked out again from the
        // answers left has to match in each of them.
        const QString figures = "SELECT learner, multiplicand, multiplier, asked, right_answers, last_answered_at,"
                                " last_slip_in_test, recent_answered_at, recent_correct, recent_milliseconds"
                                " FROM tamireso_fact_summary ORDER BY learner, multiplicand, multiplier";
        const QString tables = "SELECT learner, multiplicand, quiz_started_at, asked_multipliers, all_right_and_quick"
                               " FROM tamireso_table_in_test ORDER BY 1, 2, 3";
        QCOMPARE(m_server.query(figures, database), m_server.query(figures, fresh));
        QCOMPARE(m_server.query(tables, database), m_server.query(tables, fresh));
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer", database), (QList<QVariantList>{{9}}));

        // A PC away for two months: its answers older than 30 days stay out.
        QCOMPARE(pc.send(device(2), "2-1", answersOf("じろう", 2, now.addDays(-60))), std::nullopt);
        // The same PC's newer answers go in afterwards, with ids from 3. Of the four sent, two are
        // kept; the send before reported success as well, so answers kept out by age do not hold
        // up the PC's queue.
        QCOMPARE(pc.send(device(2), "2-1", answersOf("じろう", 2, now.addDays(-1), 3)), std::nullopt);
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer WHERE learner = 'じろう'", database),
                 (QList<QVariantList>{{2}}));
    }

    // `--practice-plan NAME --class C` on the teacher's PC plans from the server as the
    // child's own PC plans from its record: the same questions, the order each answer
    // was asked in kept; a name not in the class, or a PC's role, is told so.
    void thePlanFromTheServerIsThePlanFromTheRecord()
    {
        const QString database = m_server.newDatabase();
        QString error;
        QVERIFY2(m_server.execute(classSchemaSql(), error, database), qPrintable(error));
        m_server.grant(ClassGrant::Pc, "pc21", "2-1", database);
        m_server.grant(ClassGrant::Teacher, "sensei21", "2-1", database);
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        // The whole five days are counted from this moment, so the last round falls one day ago
        // and nothing lies in the future.
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-5);
        {
            RecordStore store(path);
            // Five days: のぼり九九 of the 7s quick, then バラ九九 slow and wrong on some.
            for (int day = 0; day < 5; ++day) {
                for (int b = 1; b <= 9; ++b) {
                    AnswerRow row;
                    row.learner = "はなこ";
                    row.quizStartedAt = start.addDays(day);
                    // The answers of a day share one quiz start and come five seconds apart, from
                    // 5 to 45 seconds after it. Here, unlike in answersOf, a quiz has nine answers
                    // and can count as a whole table.
                    row.answeredAt = row.quizStartedAt.addSecs(qint64{b} * 5);
                    row.fact = Fact{7, b};
                    // Days 0, 2 and 4 are in order, right and quick; days 1 and 3 are in random
                    // order, slow, and wrong at 3, 6 and 9. That makes 45 answers, six of them
                    // wrong. If the order were lost on the way, the two kinds of day would look
                    // more alike to the plan.
                    row.order = day % 2 == 0 ? AnswerOrder::Ascending : AnswerOrder::Random;
                    row.correct = day % 2 == 0 || b % 3 != 0;
                    row.given = row.correct ? row.fact.product() : row.fact.product() + 1;
                    row.milliseconds = day % 2 == 0 ? 1200 : 4200;
                    QVERIFY(!store.append(row));
                }
            }
        }
        ClassSyncSettings settings;
        QString problem;
        settings.server = parseClassServer(m_server.uri(database, "pc21"), problem);
        settings.className = "2-1";
        ClassSync sync(path, settings);
        QSignalSpy sent(&sync, &ClassSync::answersSent);
        // The plan from the server may be asked for only when the 45 answers have arrived; before
        // that it would be made from part of the record.
        QTRY_VERIFY_WITH_TIMEOUT(!sent.isEmpty() && sent.constLast().value(0).toLongLong() == 45, 20000);

        // One moment for both plans, so that a difference between them cannot come from the clock.
        const QDateTime at = QDateTime::currentDateTime();
        const PracticePlanOutput own = practicePlan(path, "はなこ", at);
        QCOMPARE(own.exitCode, 0);
        const auto fromServer = [&](const QString& role, const QString& learner) {
            return practicePlanFromServer(parseClassServer(m_server.uri(database, role), problem), "2-1", learner, at);
        };
        const PracticePlanOutput teachers = fromServer("sensei21", "はなこ");
        QCOMPARE(teachers.standardError, QString());
        // The printed text is compared as a whole. The record is on one side and the server on the
        // other, so anything the sync changed that bears on the plan would show.
        QCOMPARE(teachers.standardOutput, own.standardOutput);
        const PracticePlanOutput nobody = fromServer("sensei21", "はなお");
        QCOMPARE(nobody.exitCode, 1);
        QCOMPARE(nobody.standardError,
                 "tamireso: --practice-plan: class '2-1' has no learner 'はなお' on the server\n");
        // A PC's role may send for the class but not read it, so it is told which right is missing
        // instead of that the child is not there.
        const PracticePlanOutput pc = fromServer("pc21", "はなこ");
        QCOMPARE(pc.exitCode, 1);
        QVERIFY2(pc.standardError.contains("ロール pc21 に tamireso_answer の SELECT"), qPrintable(pc.standardError));

        // The parent's page is made from a copy of the child's answers on the server,
        // which is the child's record, answer for answer.
        const QString columns =
            "SELECT learner, answered_at, quiz_started_at, multiplicand, multiplier, answer, correct,"
            " milliseconds, asked_order, activity FROM answer ORDER BY id";
        {
            // problem is filled by the parse and by the copy alike. The parse is an argument and
            // is finished before the constructor starts, so what stands there afterwards covers
            // both steps.
            const ClassLearnerCopy copy(parseClassServer(m_server.uri(database, "sensei21"), problem), "2-1", "はなこ",
                                        problem);
            QCOMPARE(problem, QString());
            // Ordered by id, the rows also have to come in the order in which the child's record
            // holds them, with the same times, orders and activities.
            QCOMPARE(queryRecord(copy.recordPath(), columns), queryRecord(path, columns));
        }
        const ClassLearnerCopy none(parseClassServer(m_server.uri(database, "sensei21"), problem), "2-1", "はなお",
                                    problem);
        // For a child who is not in the class the object is still made, but with a reason in
        // problem and no path; a caller has to look at one of them before opening the record.
        QCOMPARE(problem, "class '2-1' has no learner 'はなお' on the server");
        QCOMPARE(none.recordPath(), QString());
    }

    void roleNamesPostgresCannotKeepAreRefused_data()
    {
        QTest::addColumn<QString>("role");
        // PostgreSQL keeps at most 63 bytes of a name in its usual build and cuts off the rest, so
        // grants for a longer name would go to a role with a shorter one.
        QTest::newRow("empty") << "";
        QTest::newRow("64 bytes") << QString(64, QChar('a'));
        // Only 22 characters, but 66 bytes at three each: the limit has to be measured in UTF-8
        // bytes, not in characters.
        QTest::newRow("22 kana, 66 bytes") << QString(22, QChar(0x3042));
        // Text handed on as a C string ends at the NUL, so this name would turn into "pc", a
        // different role.
        QTest::newRow("a NUL") << QString("pc") + QChar(0) + "21";
        QTest::newRow("a line break, then SQL") << "pc21\nDROP TABLE tamireso_answer;";
    }
    void roleNamesPostgresCannotKeepAreRefused()
    {
        QFETCH(QString, role);
        QString problem;
        // A refusal gives no SQL at all, not even a part that could be run, and says why in
        // problem. Nothing is asked of the server here; the name is turned down before any SQL
        // exists.
        QVERIFY(classGrantSql(ClassGrant::Pc, role, "2-1", problem).isEmpty());
        QVERIFY(!problem.isEmpty());
    }
};

int main(int argc, char* argv[])
{
    // Comes before the application object and the tests, so that what it sets up is in place
    // before anything looks for the user's folders.
    tamireso::testing::privateHome();
    // The waits on ClassSync's signals need an event loop, and Qt loads its database drivers with
    // an application object in place; no window is needed. qExec returns the number of failed
    // tests, so the exit code is 0 only when none failed.
    QCoreApplication app(argc, argv);
    TestClassRoles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_class_roles.moc"
