#include "classroom/class_commands.h"
#include "classroom/class_grants.h"
#include "classroom/class_list.h"
#include "classroom/class_server.h"
#include "classroom/class_sync.h"
#include "record/record_store.h"

#include "support/school_server.h"
#include "support/record_test_utils.h"
#include "support/private_home.h"

#include <QSignalSpy>
#include <QThread>
#include <QTest>

#include <tuple>

using namespace tamireso;
using namespace std::chrono_literals;

// The class's list of names on a real PostgreSQL of the test's own: who may read and
// change it, what a rename or a merge does to the answers and figures on the server
// and to a PC's record, and the names the list lacks, shown apart. The roles are made
// with the SQL `tamireso --class-grant-pc` and `--class-grant-teacher` print.
class TestClassList : public QObject {
    Q_OBJECT

private:
    SchoolServer m_server{QStringLiteral("list")};
    const QString m_database = QStringLiteral("school");

    // A new database of the whole schema, with a PC and a teacher for 2-1 and for 2-2.
    QString school()
    {
        QString database = m_server.newDatabase();
        QString error;
        if (!m_server.execute(classSchemaSql(), error, database))
            qWarning("%s", qPrintable(error));
        m_server.grantTwoClasses(database);
        return database;
    }

    // `count` answers a minute apart from `from` on, each a fact of the 2s to the 9s,
    // every third one wrong and slow, as a PC's ledger hands them to the sync.
    static std::vector<LedgerAnswer> answersOf(const QString& learner, int count, const QDateTime& from,
                                               qint64 firstId = 1)
    {
        std::vector<LedgerAnswer> answers;
        for (int i = 0; i < count; ++i) {
            AnswerRow row;
            row.learner = learner;
            row.answeredAt = from.addSecs(qint64{i} * 60);
            row.quizStartedAt = from.addSecs(qint64{i / 9} * 3600);
            row.fact = Fact{2 + i % 8, 1 + i % 9};
            row.correct = i % 3 != 0;
            row.given = row.fact.product() + (row.correct ? 0 : 1);
            row.milliseconds = row.correct ? 1200 : 4500;
            answers.push_back({firstId + i, row});
        }
        return answers;
    }

    static QString device(int n) { return QStringLiteral("c0ffee00-0000-4000-8000-%1").arg(n, 12, 10, QChar('0')); }

    QString answerTo(const QString& role, const QString& sql) const
    {
        return m_server.answerAsRole(role, m_database, sql);
    }

    static QString figuresOf(const QString& className)
    {
        return QStringLiteral("SELECT learner, multiplicand, multiplier, asked, right_answers, last_answered_at,"
                              " last_slip_in_test, recent_answered_at, recent_correct, recent_milliseconds"
                              " FROM tamireso_fact_summary WHERE class = '%1' ORDER BY 1, 2, 3")
            .arg(className);
    }
    static QString tablesOf(const QString& className)
    {
        return QStringLiteral("SELECT learner, multiplicand, quiz_started_at, asked_multipliers, all_right_and_quick"
                              " FROM tamireso_table_in_test WHERE class = '%1' ORDER BY 1, 2, 3")
            .arg(className);
    }

    QStringList listOf(const QString& role, const QString& className, const QString& database)
    {
        ClassServer server = m_server.serverAs(role, database);
        QStringList names;
        if (const auto problem = server.readClassList(className, names))
            return {QStringLiteral("problem: ") + problem->forWindow()};
        return names;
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
        QVERIFY2(m_server.execute("CREATE DATABASE school", error), qPrintable(error));
        QVERIFY2(m_server.execute(classSchemaSql(), error, m_database), qPrintable(error));
        m_server.grantTwoClasses(m_database);
        const QDateTime from = QDateTime::currentDateTimeUtc().addDays(-3);
        ClassServer pc21 = m_server.serverAs("pc21", m_database);
        ClassServer pc22 = m_server.serverAs("pc22", m_database);
        QCOMPARE(pc21.send(device(1), "2-1", answersOf("はなこ", 12, from)), std::nullopt);
        QCOMPARE(pc22.send(device(2), "2-2", answersOf("たろう", 5, from)), std::nullopt);
        for (const auto& [role, className, name] :
             {std::tuple("sensei21", "2-1", "はなこ"), std::tuple("sensei22", "2-2", "たろう")}) {
            ClassServer teacher = m_server.serverAs(role, m_database);
            ClassListOutcome outcome{};
            QCOMPARE(teacher.addToClassList(className, name, outcome), std::nullopt);
            QCOMPARE(outcome, ClassListOutcome::Done);
            QCOMPARE(teacher.addToClassList(className, "ゆき", outcome), std::nullopt);
            QCOMPARE(teacher.renameInClass(className, "ゆき", "ゆきこ", false, outcome), std::nullopt);
            QCOMPARE(outcome, ClassListOutcome::Done);
        }
    }

    void eachRoleKeepsOnlyItsOwnList_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("answer");
        const QString denied = QStringLiteral("permission denied");
        const QString none = QStringLiteral("no rows");
        const QString done = QStringLiteral("done");

        QTest::newRow("a PC reads its class's list") << "pc21"
                                                     << "SELECT learner FROM tamireso_learner" << done;
        QTest::newRow("a PC reads another class's list")
            << "pc21"
            << "SELECT learner FROM tamireso_learner WHERE class <> '2-1'" << none;
        QTest::newRow("a PC reads its class's renames") << "pc21"
                                                        << "SELECT * FROM tamireso_rename" << done;
        QTest::newRow("a PC reads another class's renames")
            << "pc21"
            << "SELECT * FROM tamireso_rename WHERE class <> '2-1'" << none;
        QTest::newRow("a PC adds a name")
            << "pc21"
            << "INSERT INTO tamireso_learner (class, learner) VALUES ('2-1', 'x')" << denied;
        QTest::newRow("a PC renames a name on the list") << "pc21"
                                                         << "UPDATE tamireso_learner SET learner = 'x'" << denied;
        QTest::newRow("a PC removes a name") << "pc21"
                                             << "DELETE FROM tamireso_learner" << denied;
        QTest::newRow("a PC renames answers") << "pc21"
                                              << "UPDATE tamireso_answer SET learner = 'x'" << denied;
        QTest::newRow("a PC notes a rename")
            << "pc21"
            << "INSERT INTO tamireso_rename (class, learner, renamed_to) VALUES ('2-1', 'はなこ', 'x')" << denied;

        QTest::newRow("a teacher reads their list") << "sensei21"
                                                    << "SELECT * FROM tamireso_learner WHERE class = '2-1'" << done;
        QTest::newRow("a teacher reads another class's list")
            << "sensei21"
            << "SELECT * FROM tamireso_learner WHERE class <> '2-1'" << none;
        QTest::newRow("a teacher adds a name to their class")
            << "sensei21"
            << "INSERT INTO tamireso_learner (class, learner) VALUES ('2-1', 'さくら')" << done;
        QTest::newRow("a teacher adds a name to another class")
            << "sensei21"
            << "INSERT INTO tamireso_learner (class, learner) VALUES ('2-2', 'さくら')" << denied;
        QTest::newRow("a teacher adds an empty name")
            << "sensei21"
            << "INSERT INTO tamireso_learner (class, learner) VALUES ('2-1', '')"
            << "refused";
        QTest::newRow("a teacher moves a name to another class")
            << "sensei21"
            << "UPDATE tamireso_learner SET class = '2-2' WHERE class = '2-1'" << denied;
        QTest::newRow("a teacher renames a name of another class")
            << "sensei21"
            << "UPDATE tamireso_learner SET learner = 'x' WHERE class = '2-2'" << none;
        QTest::newRow("a teacher removes a name of another class")
            << "sensei21"
            << "DELETE FROM tamireso_learner WHERE class = '2-2'" << none;
        QTest::newRow("a teacher renames the answers of their class")
            << "sensei21"
            << "UPDATE tamireso_answer SET learner = 'はな' WHERE class = '2-1' AND learner = 'はなこ'" << done;
        QTest::newRow("a teacher renames answers of another class")
            << "sensei21"
            << "UPDATE tamireso_answer SET learner = 'x' WHERE class = '2-2'" << none;
        QTest::newRow("a teacher moves answers to another class")
            << "sensei21"
            << "UPDATE tamireso_answer SET class = '2-2' WHERE class = '2-1'" << denied;
        QTest::newRow("a teacher changes an answer") << "sensei21"
                                                     << "UPDATE tamireso_answer SET correct = true" << denied;
        QTest::newRow("a teacher changes a figure through a rename's trigger")
            << "sensei21"
            << "UPDATE tamireso_fact_summary SET learner = 'x' WHERE class = '2-1'" << denied;
        QTest::newRow("a teacher notes a rename in another class")
            << "sensei21"
            << "INSERT INTO tamireso_rename (class, learner, renamed_to) VALUES ('2-2', 'たろう', 'x')" << denied;
    }
    void eachRoleKeepsOnlyItsOwnList()
    {
        QFETCH(QString, role);
        QFETCH(QString, sql);
        QFETCH(QString, answer);
        QCOMPARE(answerTo(role, sql), answer);
    }

    // Through the program's own calls: a PC reads its class's list only, and is
    // refused every change; a teacher changes nothing of another class.
    void theListsCallsAsEachRole()
    {
        QCOMPARE(listOf("pc21", "2-1", m_database), (QStringList{"はなこ", "ゆきこ"}));
        QCOMPARE(listOf("pc21", "2-2", m_database), QStringList());
        QCOMPARE(listOf("sensei22", "2-1", m_database), QStringList());
        ClassServer pc = m_server.serverAs("pc21", m_database);
        ClassListOutcome outcome{};
        QVERIFY(pc.addToClassList("2-1", "さくら", outcome));
        QVERIFY(pc.renameInClass("2-1", "はなこ", "はな", false, outcome));
        QVERIFY(pc.removeFromClassList("2-1", "はなこ", outcome));
        ClassServer other = m_server.serverAs("sensei22", m_database);
        QCOMPARE(other.renameInClass("2-1", "はなこ", "はな", true, outcome), std::nullopt);
        QCOMPARE(outcome, ClassListOutcome::NotThere);
        QCOMPARE(other.removeFromClassList("2-1", "はなこ", outcome), std::nullopt);
        QCOMPARE(outcome, ClassListOutcome::NotThere);
        QVERIFY(other.addToClassList("2-1", "さくら", outcome));
        QCOMPARE(listOf("sensei21", "2-1", m_database), (QStringList{"はなこ", "ゆきこ"}));
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer WHERE class = '2-1' AND learner = 'はなこ'",
                                m_database),
                 (QList<QVariantList>{{12}}));
    }

    // A mistyped name and answers with none chosen, shown apart from the list; merged
    // into the child's own name, the figures are those the answers would have made
    // under it from the start; a rename of a listed child moves their line and
    // figures; a rename to a name the class has is refused unless it is a merge.
    void renameAndMergeCarryTheFigures()
    {
        const QString database = school();
        const QString alone = school();
        const QDateTime from = QDateTime::currentDateTimeUtc().addDays(-5);
        ClassServer pc = m_server.serverAs("pc21", database);
        QCOMPARE(pc.send(device(1), "2-1", answersOf("たろう", 30, from)), std::nullopt);
        QCOMPARE(pc.send(device(2), "2-1", answersOf("たろ", 20, from.addDays(1), 100)), std::nullopt);
        QCOMPARE(pc.send(device(2), "2-1", answersOf("", 7, from.addDays(2), 200)), std::nullopt);
        QCOMPARE(pc.send(device(3), "2-1", answersOf("はなこ", 15, from, 300)), std::nullopt);
        // The same answers, each under the name it belongs to.
        ClassServer pcAlone = m_server.serverAs("pc21", alone);
        QCOMPARE(pcAlone.send(device(1), "2-1", answersOf("たろう", 30, from)), std::nullopt);
        QCOMPARE(pcAlone.send(device(2), "2-1", answersOf("たろう", 20, from.addDays(1), 100)), std::nullopt);
        QCOMPARE(pcAlone.send(device(2), "2-1", answersOf("たろう", 7, from.addDays(2), 200)), std::nullopt);
        QCOMPARE(pcAlone.send(device(3), "2-1", answersOf("はな", 15, from, 300)), std::nullopt);

        ClassServer sensei = m_server.serverAs("sensei21", database);
        ClassListOutcome outcome{};
        for (const char* name : {"たろう", "はなこ", "じろう"}) {
            QCOMPARE(sensei.addToClassList("2-1", name, outcome), std::nullopt);
            QCOMPARE(outcome, ClassListOutcome::Done);
        }
        QCOMPARE(sensei.addToClassList("2-1", " たろう ", outcome), std::nullopt);
        QCOMPARE(outcome, ClassListOutcome::AlreadyListed);
        std::vector<ClassChild> children;
        QCOMPARE(sensei.readClass("2-1", children), std::nullopt);
        QStringList names;
        QCOMPARE(sensei.readClassList("2-1", names), std::nullopt);
        ClassRoll roll = classRoll(children, names);
        QStringList listed;
        for (const ClassChild& child : roll.listed)
            listed.append(QStringLiteral("%1 %2").arg(child.name).arg(child.answers));
        QStringList apart;
        for (const ClassChild& child : roll.apart)
            apart.append(QStringLiteral("%1 %2").arg(child.name).arg(child.answers));
        QCOMPARE(listed, (QStringList{"じろう 0", "たろう 30", "はなこ 15"}));
        QCOMPARE(apart, (QStringList{" 7", "たろ 20"}));

        // たろ into たろう, refused as a rename, done as a merge.
        QCOMPARE(sensei.renameInClass("2-1", "たろ", "たろう", false, outcome), std::nullopt);
        QCOMPARE(outcome, ClassListOutcome::NameTaken);
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer WHERE learner = 'たろ'", database),
                 (QList<QVariantList>{{20}}));
        QCOMPARE(sensei.renameInClass("2-1", "たろ", "たろう", true, outcome), std::nullopt);
        QCOMPARE(outcome, ClassListOutcome::Done);
        QCOMPARE(sensei.renameInClass("2-1", "", "たろう", true, outcome), std::nullopt);
        QCOMPARE(sensei.renameInClass("2-1", "はなこ", "はな", false, outcome), std::nullopt);
        QCOMPARE(outcome, ClassListOutcome::Done);
        QCOMPARE(sensei.renameInClass("2-1", "はなお", "はな", true, outcome), std::nullopt);
        QCOMPARE(outcome, ClassListOutcome::NotThere);

        QCOMPARE(m_server.query(figuresOf("2-1"), database), m_server.query(figuresOf("2-1"), alone));
        QCOMPARE(m_server.query(tablesOf("2-1"), database), m_server.query(tablesOf("2-1"), alone));
        QCOMPARE(listOf("sensei21", "2-1", database), (QStringList{"じろう", "たろう", "はな"}));
        QCOMPARE(
            m_server.query("SELECT learner, renamed_to, renamed_by FROM tamireso_rename ORDER BY renamed_at", database),
            (QList<QVariantList>{
                {"たろ", "たろう", "sensei21"}, {"", "たろう", "sensei21"}, {"はなこ", "はな", "sensei21"}}));
        QCOMPARE(sensei.readClass("2-1", children), std::nullopt);
        roll = classRoll(children, listOf("sensei21", "2-1", database));
        QVERIFY(roll.apart.empty());
        QCOMPARE(roll.listed.at(1).answers, 57);

        // Removed from the list, a child's answers stay, and show apart.
        QCOMPARE(sensei.removeFromClassList("2-1", "はな", outcome), std::nullopt);
        QCOMPARE(outcome, ClassListOutcome::Done);
        QCOMPARE(sensei.readClass("2-1", children), std::nullopt);
        roll = classRoll(children, listOf("sensei21", "2-1", database));
        QCOMPARE(roll.apart.size(), std::size_t{1});
        QCOMPARE(roll.apart.front().name, "はな");
        QCOMPARE(roll.apart.front().answers, 15);

        // Erased, a child leaves the list with their answers.
        qint64 erased = 0;
        QCOMPARE(sensei.forget("2-1", "たろう", erased), std::nullopt);
        QCOMPARE(erased, 57);
        QCOMPARE(listOf("sensei21", "2-1", database), QStringList{"じろう"});
    }

    // A PC's record at its next contact: the answers it sent under the old name are
    // the new name's, told once, and the list comes with them; a PC that was away
    // sends answers from before the rename, which the server puts under the new name.
    void aRenameReachesAPcsRecord()
    {
        const QString database = school();
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        const QDateTime from = QDateTime::currentDateTimeUtc().addDays(-2);
        {
            RecordStore store(path);
            for (const char* learner : {"たろ", "はなこ"}) {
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
        QSignalSpy renamed(&sync, &ClassSync::learnerRenamed);
        QSignalSpy listRead(&sync, &ClassSync::classListRead);
        QTRY_VERIFY_WITH_TIMEOUT(!sent.isEmpty() && sent.constLast().value(0).toLongLong() == 20, 20000);
        QCOMPARE(listRead.size(), 1);
        QCOMPARE(sync.classList(), QStringList());

        ClassServer sensei = m_server.serverAs("sensei21", database);
        ClassListOutcome outcome{};
        QCOMPARE(sensei.addToClassList("2-1", "たろう", outcome), std::nullopt);
        QCOMPARE(sensei.addToClassList("2-1", "はなこ", outcome), std::nullopt);
        QCOMPARE(sensei.renameInClass("2-1", "たろ", "たろう", true, outcome), std::nullopt);
        QCOMPARE(outcome, ClassListOutcome::Done);

        {
            RecordStore store(path);
            QVERIFY(!store.append(answersOf("はなこ", 1, QDateTime::currentDateTimeUtc()).front().row));
        }
        sync.answersWaiting();
        QTRY_VERIFY_WITH_TIMEOUT(sent.constLast().value(0).toLongLong() == 21, 20000);
        QCOMPARE(queryRecord(path, "SELECT learner, count(*) FROM answer GROUP BY learner ORDER BY learner"),
                 (QList<QVariantList>{{"たろう", 10}, {"はなこ", 11}}));
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(renamed.constFirst(), (QVariantList{"たろ", "たろう", 10}));
        QCOMPARE(sync.classList(), (QStringList{"たろう", "はなこ"}));
        QCOMPARE(listRead.size(), 2);
        // Nothing was sent twice.
        QCOMPARE(
            m_server.query("SELECT learner, count(*) FROM tamireso_answer GROUP BY learner ORDER BY learner", database),
            (QList<QVariantList>{{"たろう", 10}, {"はなこ", 11}}));
        {
            RecordStore store(path);
            QVERIFY(!store.append(answersOf("はなこ", 1, QDateTime::currentDateTimeUtc().addSecs(1)).front().row));
        }
        sync.answersWaiting();
        QTRY_VERIFY_WITH_TIMEOUT(sent.constLast().value(0).toLongLong() == 22, 20000);
        QCOMPARE(renamed.size(), 1);

        // Away since before the rename; たろ starting anew after it is another child.
        ClassServer late = m_server.serverAs("pc21", database);
        QCOMPARE(late.send(device(9), "2-1", answersOf("たろ", 4, from.addSecs(30))), std::nullopt);
        QCOMPARE(late.send(device(9), "2-1", answersOf("たろ", 2, QDateTime::currentDateTimeUtc().addSecs(5), 10)),
                 std::nullopt);
        QCOMPARE(
            m_server.query("SELECT learner, count(*) FROM tamireso_answer GROUP BY learner ORDER BY learner", database),
            (QList<QVariantList>{{"たろ", 2}, {"たろう", 14}, {"はなこ", 12}}));
        QCOMPARE(m_server.query("SELECT sum(asked) FROM tamireso_fact_summary WHERE learner = 'たろう'", database),
                 (QList<QVariantList>{{14}}));
    }

    // An answer of the old name that a PC is sending while the teacher renames is not
    // left behind under it: the rename waits for it, then carries it along.
    void aRenameWaitsForAnAnswerUnderWay()
    {
        const QString database = school();
        const QDateTime from = QDateTime::currentDateTimeUtc().addDays(-1);
        ClassServer pc = m_server.serverAs("pc21", database);
        QCOMPARE(pc.send(device(1), "2-1", answersOf("たろ", 5, from)), std::nullopt);
        QString renameProblem = "not yet";
        {
            QSqlDatabase sending = QSqlDatabase::addDatabase("QPSQL", "under-way");
            sending.setHostName(m_server.socketFolder());
            sending.setPort(m_server.port());
            sending.setUserName("pc21");
            sending.setDatabaseName(database);
            QVERIFY(sending.open());
            QVERIFY(sending.transaction());
            QSqlQuery insert(sending);
            QVERIFY2(insert.exec("INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at,"
                                 " quiz_started_at, multiplicand, multiplier, answer, correct, milliseconds)"
                                 " VALUES ('" +
                                 device(2) + "', 1, '2-1', 'たろ', now(), now(), 3, 4, 12, true, 900)"),
                     qPrintable(insert.lastError().text()));
            const QString uri = m_server.uri(database, "sensei21");
            QThread* renaming = QThread::create([uri, &renameProblem] {
                QString problem;
                ClassServer teacher(parseClassServer(uri, problem));
                ClassListOutcome outcome{};
                const auto failed = teacher.renameInClass("2-1", "たろ", "たろう", false, outcome);
                renameProblem = failed ? failed->forWindow() : QString();
            });
            renaming->start();
            // The rename waits on the answer's transaction.
            QTRY_COMPARE_WITH_TIMEOUT(
                m_server.query("SELECT count(*) FROM pg_locks WHERE NOT granted", database).value(0).value(0).toInt(),
                1, 10000);
            QVERIFY(sending.commit());
            QVERIFY(renaming->wait(10000));
            delete renaming;
            sending.close();
        }
        QSqlDatabase::removeDatabase("under-way");
        QCOMPARE(renameProblem, QString());
        QCOMPARE(m_server.query("SELECT learner, count(*) FROM tamireso_answer GROUP BY learner", database),
                 (QList<QVariantList>{{"たろう", 6}}));
        QCOMPARE(m_server.query("SELECT learner, sum(asked) FROM tamireso_fact_summary GROUP BY learner", database),
                 (QList<QVariantList>{{"たろう", 6}}));
    }

    // Names that are SQL, empty, spaces or long: taken as they are, or refused with
    // the server unchanged.
    void namesOfEveryKindOnTheList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        QTest::newRow("SQL") << "x'); DELETE FROM tamireso_learner; --" << true;
        QTest::newRow("dollar quotes") << "$keep$ $$ \\'" << true;
        QTest::newRow("200 characters") << QString(200, QChar(0x3042)) << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("spaces only") << QStringLiteral("　 ") << false;
    }
    void namesOfEveryKindOnTheList()
    {
        QFETCH(QString, name);
        QFETCH(bool, kept);
        const QString database = school();
        ClassServer pc = m_server.serverAs("pc21", database);
        QCOMPARE(pc.send(device(1), "2-1", answersOf("はなこ", 5, QDateTime::currentDateTimeUtc().addDays(-1))),
                 std::nullopt);
        ClassServer sensei = m_server.serverAs("sensei21", database);
        ClassListOutcome outcome{};
        QCOMPARE(sensei.addToClassList("2-1", name, outcome), std::nullopt);
        QCOMPARE(outcome, kept ? ClassListOutcome::Done : ClassListOutcome::EmptyName);
        QCOMPARE(listOf("pc21", "2-1", database), kept ? QStringList{name} : QStringList());
        QCOMPARE(sensei.renameInClass("2-1", "はなこ", name, true, outcome), std::nullopt);
        QCOMPARE(outcome, kept ? ClassListOutcome::Done : ClassListOutcome::EmptyName);
        QCOMPARE(m_server.query("SELECT learner, count(*) FROM tamireso_answer GROUP BY learner", database),
                 (QList<QVariantList>{{kept ? name : QStringLiteral("はなこ"), 5}}));
        QCOMPARE(m_server.query("SELECT learner, sum(asked) FROM tamireso_fact_summary GROUP BY learner", database),
                 (QList<QVariantList>{{kept ? name : QStringLiteral("はなこ"), 5}}));
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_learner", database),
                 (QList<QVariantList>{{kept ? 1 : 0}}));
    }

    // The list's changes from the command line, as the class view makes them: refused to
    // a PC's role and another class's teacher with who may, one line a change, and 1
    // where any was refused, with the server unchanged by it.
    void theListsCommandsSayWhatTheyDid()
    {
        const QString database = school();
        const QDateTime from = QDateTime::currentDateTimeUtc().addDays(-1);
        ClassServer pc = m_server.serverAs("pc21", database);
        QCOMPARE(pc.send(device(1), "2-1", answersOf("たろ", 3, from)), std::nullopt);
        QCOMPARE(pc.send(device(1), "2-1", answersOf("はなこ", 2, from, 10)), std::nullopt);
        const auto address = [&](const QString& role) {
            QString problem;
            return parseClassServer(m_server.uri(database, role), problem);
        };
        using Kind = ClassListEdit::Kind;
        const auto answers = [&] {
            return m_server.query("SELECT learner, count(*) FROM tamireso_answer GROUP BY 1 ORDER BY 1", database);
        };

        ClassCommandOutput out = editClassListFromCommandLine(address("pc21"), "2-1", {{Kind::Add, "たろう", {}}});
        QCOMPARE(out.exitCode, 1);
        QVERIFY2(out.standardError.startsWith("tamireso: --class-list-add: the role 'pc21' may not read class '2-1'") &&
                     out.standardError.contains("--class-grant-teacher"),
                 qPrintable(out.standardError));
        out = editClassListFromCommandLine(address("sensei22"), "2-1", {{Kind::Remove, "はなこ", {}}});
        QCOMPARE(out.exitCode, 1);
        QVERIFY2(out.standardError.startsWith("tamireso: --class-list-remove: the role 'sensei22' may not read"),
                 qPrintable(out.standardError));
        QCOMPARE(listOf("sensei21", "2-1", database), QStringList());

        out = editClassListFromCommandLine(
            address("sensei21"), "2-1",
            {{Kind::Add, "たろう", {}}, {Kind::Add, "はなこ", {}}, {Kind::Add, "たろう", {}}});
        QCOMPARE(out.exitCode, 1);
        QCOMPARE(out.standardOutput,
                 "Added 'たろう' to the list of class '2-1'.\nAdded 'はなこ' to the list of class '2-1'.\n");
        QCOMPARE(out.standardError, "tamireso: --class-list-add: 'たろう' is on the list of class '2-1' already\n");
        QCOMPARE(listOf("pc21", "2-1", database), (QStringList{"たろう", "はなこ"}));

        out = editClassListFromCommandLine(address("sensei21"), "2-1", {{Kind::Rename, "たろ", "はなこ"}});
        QCOMPARE(out.exitCode, 1);
        QCOMPARE(out.standardError,
                 "tamireso: --class-list-rename: class '2-1' has 'はなこ' already; nothing was changed"
                 " (--class-list-merge 'たろ' 'はなこ' joins them)\n");
        QCOMPARE(answers(), (QList<QVariantList>{{"たろ", 3}, {"はなこ", 2}}));
        out = editClassListFromCommandLine(address("sensei21"), "2-1", {{Kind::Merge, "たろ", "たろう"}});
        QVERIFY2(out.exitCode == 0, qPrintable(out.standardError));
        QVERIFY2(out.standardOutput.startsWith("Merged 'たろ' into 'たろう' in class '2-1', with their answers"),
                 qPrintable(out.standardOutput));
        out = editClassListFromCommandLine(address("sensei21"), "2-1", {{Kind::Rename, "はなこ", "はな"}});
        QVERIFY2(out.exitCode == 0, qPrintable(out.standardError));
        QCOMPARE(answers(), (QList<QVariantList>{{"たろう", 3}, {"はな", 2}}));
        QCOMPARE(
            m_server.query("SELECT learner, sum(asked) FROM tamireso_fact_summary GROUP BY 1 ORDER BY 1", database),
            (QList<QVariantList>{{"たろう", 3}, {"はな", 2}}));

        out = editClassListFromCommandLine(address("sensei21"), "2-1", {{Kind::Remove, "はなお", {}}});
        QCOMPARE(out.exitCode, 1);
        QCOMPARE(out.standardError,
                 "tamireso: --class-list-remove: 'はなお' is not on the list of class '2-1'; nothing was changed\n");
        out = editClassListFromCommandLine(address("sensei21"), "2-1", {{Kind::Rename, "はなお", "はなこ"}});
        QCOMPARE(out.exitCode, 1);
        QCOMPARE(out.standardError, "tamireso: --class-list-rename: class '2-1' has no 'はなお' on its list or under"
                                    " any answer; nothing was changed\n");
        out = editClassListFromCommandLine(address("sensei21"), "2-1", {{Kind::Remove, "たろう", {}}});
        QVERIFY2(out.exitCode == 0, qPrintable(out.standardError));
        QCOMPARE(out.standardOutput, "Removed 'たろう' from the list of class '2-1'; their answers stay on the server,"
                                     " shown apart.\n");
        QCOMPARE(listOf("pc21", "2-1", database), QStringList{"はな"});
        QCOMPARE(answers(), (QList<QVariantList>{{"たろう", 3}, {"はな", 2}}));
    }

    // A server of the last release, with answers, a PC and a teacher let in as its
    // README had them, brought to version 4 by its owner in one transaction: every
    // answer and figure as it was, and both roles may do what the list needs.
    void aVersionThreeServerComesToVersionFourWithNothingLost()
    {
        const QString database = m_server.newDatabase();
        QString error;
        QVERIFY2(m_server.execute(classSchemaSql(3), error, database), qPrintable(error));
        // The grants version 3's --class-grant-pc and --class-grant-teacher printed.
        QVERIFY2(m_server.execute(
                     "CREATE ROLE oldpc LOGIN; CREATE ROLE oldsensei LOGIN;"
                     " GRANT INSERT (device, local_id, class, learner, answered_at, quiz_started_at, multiplicand,"
                     " multiplier, answer, correct, milliseconds, activity, asked_order) ON tamireso_answer TO oldpc;"
                     " GRANT SELECT ON tamireso_erasure TO oldpc;"
                     " GRANT SELECT, DELETE ON tamireso_answer, tamireso_fact_summary, tamireso_table_in_test"
                     " TO oldsensei; GRANT SELECT, INSERT ON tamireso_erasure TO oldsensei;"
                     " INSERT INTO tamireso_class_role VALUES ('oldpc', '2-1', 'send'), ('oldsensei', '2-1', 'read')",
                     error, database),
                 qPrintable(error));
        const QString insert = "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at,"
                               " quiz_started_at, multiplicand, multiplier, answer, correct, milliseconds, activity,"
                               " asked_order)"
                               " SELECT '%1', n, '2-1', 'learner ' || (n % 3), now() - n * interval '1 minute',"
                               " now() - (n / 10) * interval '1 hour', n % 10, n / 10 % 10, (n % 10) * (n / 10 % 10),"
                               " n % 7 <> 0, 500 + n * 37 % 5000, n % 3, n % 6 FROM generate_series(1, 300) AS n";
        QVERIFY2(m_server.execute(QString(insert).arg(device(1)), error, database), qPrintable(error));
        const QString answers = "SELECT * FROM tamireso_answer ORDER BY device, local_id";
        const QString figures = "SELECT * FROM tamireso_fact_summary ORDER BY class, learner, multiplicand, multiplier";
        const QString tables = "SELECT * FROM tamireso_table_in_test ORDER BY class, learner, multiplicand,"
                               " quiz_started_at";
        const QList<QVariantList> answersBefore = m_server.query(answers, database);
        const QList<QVariantList> figuresBefore = m_server.query(figures, database);
        const QList<QVariantList> tablesBefore = m_server.query(tables, database);
        QCOMPARE(answersBefore.size(), 300);

        // A PC's role may not bring the tables up to date; the owner may.
        ClassServer pc = m_server.serverAs("oldpc", database);
        const auto refused = pc.connect();
        QVERIFY(refused);
        QCOMPARE(refused->kind, ClassProblem::Kind::MayNotUpgrade);
        QCOMPARE(m_server.query("SELECT version FROM tamireso_schema", database), (QList<QVariantList>{{3}}));
        ClassServer owner = m_server.serverAs("postgres", database);
        QCOMPARE(owner.connect(), std::nullopt);
        QCOMPARE(m_server.query("SELECT version FROM tamireso_schema", database),
                 (QList<QVariantList>{{kClassSchemaVersion}}));
        QCOMPARE(m_server.query(answers, database), answersBefore);
        QCOMPARE(m_server.query(figures, database), figuresBefore);
        QCOMPARE(m_server.query(tables, database), tablesBefore);

        ClassServer sensei = m_server.serverAs("oldsensei", database);
        ClassListOutcome outcome{};
        QCOMPARE(sensei.addToClassList("2-1", "learner 1", outcome), std::nullopt);
        QCOMPARE(sensei.renameInClass("2-1", "learner 2", "learner 1", true, outcome), std::nullopt);
        QCOMPARE(outcome, ClassListOutcome::Done);
        QCOMPARE(listOf("oldpc", "2-1", database), QStringList{"learner 1"});
        std::vector<ClassRename> renamed;
        QCOMPARE(pc.renames("2-1", renamed), std::nullopt);
        QCOMPARE(renamed.size(), std::size_t{1});
        QCOMPARE(pc.send(device(2), "2-1", answersOf("learner 1", 3, QDateTime::currentDateTimeUtc())), std::nullopt);
        QCOMPARE(
            m_server.query("SELECT learner, count(*) FROM tamireso_answer GROUP BY learner ORDER BY learner", database),
            (QList<QVariantList>{{"learner 0", 100}, {"learner 1", 203}}));
        QCOMPARE(m_server.query("SELECT learner, sum(asked) FROM tamireso_fact_summary GROUP BY learner"
                                " ORDER BY learner",
                                database),
                 (QList<QVariantList>{{"learner 0", 100}, {"learner 1", 203}}));

        // The README's way, the printed SQL from "-- Version 4" on, makes the same.
        const QString printed = m_server.newDatabase();
        QVERIFY2(m_server.execute(classSchemaSql(3), error, printed), qPrintable(error));
        const QString whole = classSchemaSql();
        const qsizetype from = whole.indexOf("\n-- Version 4: a server at version 3 runs from here.\n");
        QVERIFY(from > 0);
        QVERIFY2(m_server.execute("BEGIN;" + whole.mid(from), error, printed), qPrintable(error));
        const QString policies = "SELECT tablename, policyname, cmd, qual, with_check FROM pg_policies ORDER BY 1, 2";
        QCOMPARE(m_server.query(policies, printed), m_server.query(policies, database));
        const QString triggers = "SELECT tgname, tgrelid::regclass::text FROM pg_trigger WHERE NOT tgisinternal"
                                 " ORDER BY 1";
        QCOMPARE(m_server.query(triggers, printed), m_server.query(triggers, database));
        QCOMPARE(m_server.query("SELECT version FROM tamireso_schema", printed),
                 (QList<QVariantList>{{kClassSchemaVersion}}));
    }

    // A server of version 4 with a rename, an erasure and a class that keeps its
    // answers 30 days, all made before version 5, brought to it by its owner: nothing
    // lost, and a PC away since before all three still has its answers renamed,
    // dropped and let in as version 4 did, now that most answers are let in by one look.
    void aVersionFourServerComesToVersionFiveAndStillHoldsLateAnswers()
    {
        QString error;
        const QString database = m_server.newDatabase();
        const QString printed = m_server.newDatabase();
        const QString insert = "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at,"
                               " quiz_started_at, multiplicand, multiplier, answer, correct, milliseconds)"
                               " SELECT '%1', n, '2-1', (ARRAY['たろ', 'はなこ', 'じろう'])[n % 3 + 1],"
                               " now() - n * interval '1 hour', now() - n * interval '1 hour', n % 10, n / 10 % 10,"
                               " (n % 10) * (n / 10 % 10), n % 5 <> 0, 700 + n FROM generate_series(1, 60) AS n";
        // The rename and the erasure as version 4's teacher's commands made them.
        const QString changes =
            "UPDATE tamireso_answer SET learner = 'たろう' WHERE learner = 'たろ';"
            " INSERT INTO tamireso_rename (class, learner, renamed_to) VALUES ('2-1', 'たろ', 'たろう');"
            " INSERT INTO tamireso_erasure (class, learner, answers) VALUES ('2-1', 'はなこ', 20);"
            " DELETE FROM tamireso_answer WHERE learner = 'はなこ';"
            " DELETE FROM tamireso_fact_summary WHERE learner = 'はなこ';"
            " DELETE FROM tamireso_table_in_test WHERE learner = 'はなこ';"
            " INSERT INTO tamireso_class (class, keep_days) VALUES ('2-1', 30)";
        for (const QString& db : {database, printed}) {
            QVERIFY2(m_server.execute(classSchemaSql(4), error, db), qPrintable(error));
            m_server.grant(ClassGrant::Pc, "pc21", "2-1", db);
            QVERIFY2(m_server.execute(QString(insert).arg(device(1)), error, db), qPrintable(error));
            QVERIFY2(m_server.execute(changes, error, db), qPrintable(error));
        }
        const QStringList tables{"SELECT * FROM tamireso_answer ORDER BY device, local_id",
                                 "SELECT * FROM tamireso_fact_summary ORDER BY 1, 2, 3, 4",
                                 "SELECT * FROM tamireso_table_in_test ORDER BY 1, 2, 3, 4",
                                 "SELECT * FROM tamireso_rename",
                                 "SELECT * FROM tamireso_erasure",
                                 "SELECT * FROM tamireso_class"};
        std::vector<QList<QVariantList>> before;
        for (const QString& table : tables)
            before.push_back(m_server.query(table, database));
        QCOMPARE(before.front().size(), 40);

        ClassServer pc = m_server.serverAs("pc21", database);
        const auto refused = pc.connect();
        QVERIFY(refused);
        QCOMPARE(refused->kind, ClassProblem::Kind::MayNotUpgrade);
        QCOMPARE(refused->detail, "4");
        ClassServer owner = m_server.serverAs("postgres", database);
        QCOMPARE(owner.connect(), std::nullopt);
        QCOMPARE(m_server.query("SELECT version FROM tamireso_schema", database),
                 (QList<QVariantList>{{kClassSchemaVersion}}));
        for (std::size_t i = 0; i < before.size(); ++i)
            QCOMPARE(m_server.query(tables.at(static_cast<qsizetype>(i)), database), before.at(i));

        // The README's way, the printed SQL from "-- Version 5" on, makes the same.
        const QString whole = classSchemaSql();
        const qsizetype from = whole.indexOf("\n-- Version 5: a server at version 4 runs from here.\n");
        QVERIFY(from > 0);
        QVERIFY2(m_server.execute("BEGIN;" + whole.mid(from), error, printed), qPrintable(error));
        for (const QString& catalog :
             {QString("SELECT tablename, policyname, cmd, qual, with_check FROM pg_policies ORDER BY 1, 2"),
              QString("SELECT tgname, tgrelid::regclass::text FROM pg_trigger WHERE NOT tgisinternal ORDER BY 1, 2"),
              QString("SELECT class, keep_days, changed_at IS NOT NULL FROM tamireso_class_rule")})
            QCOMPARE(m_server.query(catalog, printed), m_server.query(catalog, database));

        // Away since before the rename, the erasure and the keeping: たろ's answers come
        // as たろう's, はなこ's and those older than 30 days stay out, and those given
        // after all three go in.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const QString& db : {database, printed}) {
            ClassServer late = m_server.serverAs("pc21", db);
            std::vector<LedgerAnswer> batch = answersOf("たろ", 2, now.addDays(-2));
            for (const LedgerAnswer& answer : answersOf("はなこ", 2, now.addDays(-2), 3))
                batch.push_back(answer);
            for (const LedgerAnswer& answer : answersOf("じろう", 2, now.addDays(-40), 5))
                batch.push_back(answer);
            for (const LedgerAnswer& answer : answersOf("じろう", 3, now.addSecs(60), 7))
                batch.push_back(answer);
            QCOMPARE(late.send(device(2), "2-1", batch), std::nullopt);
            const QList<QVariantList> counts{{"じろう", 23}, {"たろう", 22}};
            QCOMPARE(m_server.query("SELECT learner, count(*) FROM tamireso_answer GROUP BY 1 ORDER BY 1", db), counts);
            QCOMPARE(m_server.query("SELECT learner, sum(asked) FROM tamireso_fact_summary GROUP BY 1 ORDER BY 1", db),
                     counts);
        }
    }

    // What an answer from a PC that was away is held against is what the class has when
    // it arrives, however the owner changed it: the keeping set, changed or removed by
    // any statement, an erasure's time moved by hand.
    void aLateAnswerIsHeldAgainstWhatTheClassHasNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("learner");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("kept");
        QTest::newRow("older than the class keeps answers") << ""
                                                            << "はなこ" << 40 << false;
        QTest::newRow("within the keeping") << ""
                                            << "はなこ" << 20 << true;
        QTest::newRow("keeping lengthened") << "UPDATE tamireso_class SET keep_days = 60"
                                            << "はなこ" << 40 << true;
        QTest::newRow("keeping shortened") << "UPDATE tamireso_class SET keep_days = 10"
                                           << "はなこ" << 20 << false;
        QTest::newRow("keeping lengthened and shortened again")
            << "UPDATE tamireso_class SET keep_days = 60; UPDATE tamireso_class SET keep_days = 30"
            << "はなこ" << 40 << false;
        QTest::newRow("keeping removed") << "DELETE FROM tamireso_class"
                                         << "はなこ" << 40 << true;
        QTest::newRow("every keeping removed at once") << "TRUNCATE tamireso_class"
                                                       << "はなこ" << 40 << true;
        QTest::newRow("keeping moved to another class") << "UPDATE tamireso_class SET class = '2-2'"
                                                        << "はなこ" << 40 << true;
        QTest::newRow("from before an erasure") << ""
                                                << "たろう" << 6 << false;
        QTest::newRow("after an erasure") << ""
                                          << "たろう" << 4 << true;
        QTest::newRow("an erasure's time moved later by hand") << "UPDATE tamireso_erasure SET erased_at = now()"
                                                               << "たろう" << 4 << false;
        QTest::newRow("an erasure's note deleted by hand") << "DELETE FROM tamireso_erasure"
                                                           << "たろう" << 6 << true;
    }
    void aLateAnswerIsHeldAgainstWhatTheClassHasNow()
    {
        QFETCH(QString, change);
        QFETCH(QString, learner);
        QFETCH(int, daysAgo);
        QFETCH(bool, kept);
        const QString database = school();
        QString error;
        QVERIFY2(m_server.execute("INSERT INTO tamireso_class (class, keep_days) VALUES ('2-1', 30);"
                                  " INSERT INTO tamireso_erasure (class, learner, erased_at, answers)"
                                  " VALUES ('2-1', 'たろう', now() - interval '5 days', 0)",
                                  error, database),
                 qPrintable(error));
        if (!change.isEmpty())
            QVERIFY2(m_server.execute(change, error, database), qPrintable(error));
        ClassServer pc = m_server.serverAs("pc21", database);
        QCOMPARE(pc.send(device(1), "2-1", answersOf(learner, 1, QDateTime::currentDateTimeUtc().addDays(-daysAgo))),
                 std::nullopt);
        QCOMPARE(m_server.query("SELECT count(*) FROM tamireso_answer", database),
                 (QList<QVariantList>{{kept ? 1 : 0}}));
    }
};

int main(int argc, char* argv[])
{
    tamireso::testing::privateHome();
    QCoreApplication app(argc, argv);
    TestClassList test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_class_list.moc"
