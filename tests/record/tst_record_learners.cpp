// Renaming and removing a learner: what the record holds afterwards, what a class
// server's ledger says of it, and that a change stopped half-way changes nothing.

#include "record/record_store.h"
#include "record/recorder.h"
#include "support/record_test_utils.h"
#include "support/private_home.h"

#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using namespace tamireso;

Q_DECLARE_METATYPE(tamireso::RenameOutcome)

namespace {

// たろう answered first (ids 1 and 2), then はなこ (3 to 5), then the learner
// without a name (6).
void writeClass(const QString& path)
{
    RecordStore store(path);
    const QDateTime started = QDateTime::fromString("2026-12-01T10:00:00.000Z", Qt::ISODateWithMs);
    int minute = 0;
    for (const char* learner : {"たろう", "たろう", "はなこ", "はなこ", "はなこ", ""}) {
        const QDateTime at = started.addSecs(60LL * ++minute);
        QVERIFY(!store.append({QString::fromUtf8(learner), at, started, {7, 8}, 56, true, 900}));
    }
}

// The answers of each learner, "たろう 2, はなこ 3, なし 1", in the order of the names.
QString learnersIn(const QString& path)
{
    QStringList counts;
    for (const QVariantList& row :
         queryRecord(path, "SELECT learner, count(*) FROM answer GROUP BY learner ORDER BY learner DESC")) {
        const QString name = row.value(0).toString();
        counts.append(
            QStringLiteral("%1 %2").arg(name.isEmpty() ? QStringLiteral("なし") : name).arg(row.value(1).toInt()));
    }
    return counts.join(", ");
}

void markSent(const QString& path, qint64 throughId)
{
    queryRecord(
        path, QStringLiteral("INSERT INTO class_sent (server, through_id) VALUES ('kuku.example', %1)").arg(throughId));
}

} // namespace

class TestRecordLearners : public QObject {
    Q_OBJECT

private slots:
    void rename_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("join");
        QTest::addColumn<qint64>("sentThrough"); // 0: no class server
        QTest::addColumn<RenameOutcome>("outcome");
        QTest::addColumn<QString>("learners");

        const QString unchanged = "はなこ 3, たろう 2, なし 1";
        QTest::newRow("a new name") << "はなこ"
                                    << "はな" << false << 0LL << RenameOutcome::Renamed << "はな 3, たろう 2, なし 1";
        QTest::newRow("spaces at either end are dropped")
            << "はなこ"
            << "　はな " << false << 0LL << RenameOutcome::Renamed << "はな 3, たろう 2, なし 1";
        QTest::newRow("the learner without a name gets one")
            << ""
            << "じろう" << false << 0LL << RenameOutcome::Renamed << "はなこ 3, たろう 2, じろう 1";
        QTest::newRow("the same name: nothing to do")
            << "はなこ"
            << "はなこ " << false << 0LL << RenameOutcome::Renamed << unchanged;
        QTest::newRow("a name that has answers, not joined")
            << "はなこ"
            << "たろう" << false << 0LL << RenameOutcome::NameTaken << unchanged;
        QTest::newRow("a name that has answers, joined")
            << "はなこ"
            << "たろう" << true << 0LL << RenameOutcome::Joined << "たろう 5, なし 1";
        QTest::newRow("an empty name") << "はなこ"
                                       << "" << true << 0LL << RenameOutcome::EmptyName << unchanged;
        QTest::newRow("only spaces, the ideographic one too")
            << "はなこ"
            << " 　 " << true << 0LL << RenameOutcome::EmptyName << unchanged;
        QTest::newRow("another learner's answers sent: renamed")
            << "はなこ"
            << "はな" << false << 2LL << RenameOutcome::Renamed << "はな 3, たろう 2, なし 1";
        QTest::newRow("one answer on a class server: refused")
            << "はなこ"
            << "はな" << false << 3LL << RenameOutcome::SentToClass << unchanged;
        QTest::newRow("sent, and asked to join: refused")
            << "はなこ"
            << "たろう" << true << 5LL << RenameOutcome::SentToClass << unchanged;
    }
    void rename()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, join);
        QFETCH(qint64, sentThrough);
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        writeClass(path);
        if (sentThrough > 0)
            markSent(path, sentThrough);
        RecordStore store(path);
        RenameOutcome outcome{};
        const auto problem = store.renameLearner(from, to, join, outcome);
        QVERIFY2(!problem, problem ? qPrintable(problem->forCommandLine()) : "");
        QTEST(outcome, "outcome");
        QTEST(learnersIn(path), "learners");
        // The ledger is the server's account: no change to learners moves it.
        QCOMPARE(queryRecord(path, "SELECT coalesce(max(through_id), 0) FROM class_sent"),
                 (QList<QVariantList>{{sentThrough}}));
    }

    // Removing takes every answer of the learner, sent or waiting, and leaves the
    // ledger true: an id once used is never given to a later answer, which a server
    // holding the removed one would refuse as a second copy.
    void removeTakesTheLearnersAnswersOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        writeClass(path);
        markSent(path, 4);
        {
            RecordStore store(path);
            int removed = 0;
            QVERIFY(!store.removeLearner("はなこ", removed));
            QCOMPARE(removed, 3);
            QVERIFY(!store.removeLearner("", removed));
            QCOMPARE(removed, 1);
            QVERIFY(!store.removeLearner("だれでもない", removed));
            QCOMPARE(removed, 0);
            QVERIFY(!store.append(
                {"はなこ", QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), {2, 3}, 6, true, 700}));
        }
        QCOMPARE(learnersIn(path), "はなこ 1, たろう 2");
        QCOMPARE(queryRecord(path, "SELECT id FROM answer WHERE learner = 'はなこ'"), (QList<QVariantList>{{7}}));
        QCOMPARE(queryRecord(path, "SELECT through_id FROM class_sent"), (QList<QVariantList>{{4}}));
    }

    void noRecordIsCreated()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/sub/record.sqlite";
        RecordStore store(path);
        RenameOutcome outcome{};
        int removed = -1;
        QVERIFY(!store.renameLearner("はなこ", "はな", false, outcome));
        QVERIFY(!store.removeLearner("はなこ", removed));
        QCOMPARE(removed, 0);
        QVERIFY(!QFileInfo::exists(dir.path() + "/sub"));
    }

    // Each change is one transaction: stopped half-way, by the file or by a rule in it,
    // it leaves every answer as it was and says why.
    void aChangeStoppedHalfWayChangesNothing_data()
    {
        QTest::addColumn<QString>("stop"); // SQL run on the record first, or "read-only"
        QTest::addColumn<bool>("remove");  // else rename はなこ to はな

        const QString atTheSecond = "CREATE TRIGGER stop BEFORE %1 ON answer WHEN old.id = 4"
                                    " BEGIN SELECT RAISE(ABORT, 'stopped half-way'); END";
        QTest::newRow("a rename stopped at はなこ's second answer") << atTheSecond.arg("UPDATE") << false;
        QTest::newRow("a removal stopped at はなこ's second answer") << atTheSecond.arg("DELETE") << true;
        QTest::newRow("a rename in a read-only record") << "read-only" << false;
        QTest::newRow("a removal in a read-only record") << "read-only" << true;
    }
    void aChangeStoppedHalfWayChangesNothing()
    {
        QFETCH(QString, stop);
        QFETCH(bool, remove);
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        writeClass(path);
        if (stop == "read-only") {
            queryRecord(path, "PRAGMA wal_checkpoint(TRUNCATE)");
            QVERIFY(::chmod(qPrintable(path), 0444) == 0);
        } else {
            queryRecord(path, stop);
        }
        const QList<QVariantList> before = queryRecord(path, "SELECT * FROM answer ORDER BY id");
        std::optional<RecordProblem> problem;
        {
            const WithoutRootsOverride asTheUser;
            if (!asTheUser.readOnlyHolds())
                QSKIP("a read-only folder cannot be made here");
            RecordStore store(path);
            int removed = 0;
            RenameOutcome outcome{};
            problem =
                remove ? store.removeLearner("はなこ", removed) : store.renameLearner("はなこ", "はな", false, outcome);
        }
        QVERIFY(problem);
        QVERIFY(!problem->forWindow().isEmpty());
        QCOMPARE(queryRecord(path, "SELECT * FROM answer ORDER BY id"), before);
    }

    // Through the recorder: the change is made on its thread, the window hears how it
    // went and the names anew, and the figures kept under the old name go with it.
    void theRecorderChangesOnItsThread()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        writeClass(path);
        Recorder recorder(path);
        QSignalSpy progress(&recorder, &Recorder::progressRead);
        QSignalSpy renamed(&recorder, &Recorder::learnerRenamed);
        QSignalSpy removed(&recorder, &Recorder::learnerRemoved);
        QSignalSpy learners(&recorder, &Recorder::learnersRead);
        recorder.readProgress("はなこ");
        QTRY_COMPARE(progress.count(), 1);
        const auto first = progress.takeFirst().at(1).value<Progress>();
        QCOMPARE(first.at(7, 8).asked, 3);
        // The latest of the three, at minute 5.
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(first.at(7, 8).lastAnsweredAt, Qt::UTC),
                 QDateTime::fromString("2026-12-01T10:05:00.000Z", Qt::ISODateWithMs));
        QCOMPARE(first.at(7, 7).lastAnsweredAt, 0);

        recorder.renameLearner("はなこ", "たろう ", false);
        QTRY_COMPARE(renamed.count(), 1);
        QCOMPARE(renamed.first().at(2).value<RenameOutcome>(), RenameOutcome::NameTaken);
        QCOMPARE(learners.count(), 0);
        recorder.renameLearner("はなこ", "たろう ", true);
        QTRY_COMPARE(renamed.count(), 2);
        QCOMPARE(renamed.last().at(1).toString(), "たろう");
        QCOMPARE(renamed.last().at(2).value<RenameOutcome>(), RenameOutcome::Joined);
        QCOMPARE(renamed.last().at(3).toString(), QString());
        QTRY_COMPARE(learners.count(), 1);
        QCOMPARE(learners.takeFirst().first().toStringList(), (QStringList{"", "たろう"}));
        recorder.readProgress("はなこ");
        recorder.readProgress("たろう");
        QTRY_COMPARE(progress.count(), 2);
        QCOMPARE(progress.at(0).at(1).value<Progress>().at(7, 8).asked, 0);
        QCOMPARE(progress.at(1).at(1).value<Progress>().at(7, 8).asked, 5);

        recorder.removeLearner("たろう");
        QTRY_COMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 5);
        QCOMPARE(removed.first().at(2).toString(), QString());
        QTRY_COMPARE(learners.count(), 1);
        QCOMPARE(learners.first().first().toStringList(), (QStringList{""}));
    }
};

int main(int argc, char* argv[])
{
    tamireso::testing::privateHome();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tamireso"));
    TestRecordLearners test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_record_learners.moc"
