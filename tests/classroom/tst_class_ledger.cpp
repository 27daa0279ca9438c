#include "record/class_ledger.h"
#include "record/record_writer.h"

#include "support/record_test_utils.h"
#include "support/private_home.h"

#include <QTest>
#include <QUuid>

using namespace tamireso;

// The record's side of the sync: the file's own random id, the ids never used twice,
// and what each server has.
class TestClassLedger : public QObject {
    Q_OBJECT

private:
    static AnswerRow answer(const QString& learner, int multiplier)
    {
        AnswerRow row;
        row.learner = learner;
        row.answeredAt = QDateTime::currentDateTimeUtc();
        row.quizStartedAt = row.answeredAt;
        row.fact.multiplicand = 3;
        row.fact.multiplier = multiplier;
        row.given = 3 * multiplier;
        row.correct = true;
        row.milliseconds = 900;
        return row;
    }

    static QList<qint64> ids(const std::vector<LedgerAnswer>& answers)
    {
        QList<qint64> ids;
        for (const LedgerAnswer& answer : answers)
            ids.append(answer.id);
        return ids;
    }

private slots:
    void nothingIsCreatedBeforeTheFirstAnswer()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        ClassLedger ledger(path);
        QString device = "unset";
        QCOMPARE(ledger.device(device), std::nullopt);
        QCOMPARE(device, QString());
        std::vector<LedgerAnswer> answers;
        QCOMPARE(ledger.unsent("server", 10, answers), std::nullopt);
        QVERIFY(answers.empty());
        QVERIFY(!QFile::exists(path));
    }

    void eachFileHasItsOwnLastingId()
    {
        QTemporaryDir dir;
        QString first;
        QString again;
        QString second;
        for (const char* name : {"a.sqlite", "b.sqlite"}) {
            RecordStore store(dir.filePath(name));
            QCOMPARE(store.append(answer("はなこ", 1)), std::nullopt);
        }
        {
            ClassLedger ledger(dir.filePath("a.sqlite"));
            QCOMPARE(ledger.device(first), std::nullopt);
        }
        {
            ClassLedger ledger(dir.filePath("a.sqlite"));
            QCOMPARE(ledger.device(again), std::nullopt);
        }
        ClassLedger other(dir.filePath("b.sqlite"));
        QCOMPARE(other.device(second), std::nullopt);
        QVERIFY(!QUuid::fromString(first).isNull());
        QCOMPARE(again, first);
        QVERIFY(second != first);
    }

    // A last answer deleted by hand must not give its id to the next: a server that
    // had the deleted one would refuse the new one as a second copy.
    void deletedLastAnswerDoesNotGiveItsIdAway()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        RecordStore store(path);
        for (int m = 1; m <= 3; ++m)
            QCOMPARE(store.append(answer("はなこ", m)), std::nullopt);
        ClassLedger ledger(path);
        QString device;
        QCOMPARE(ledger.device(device), std::nullopt);
        QCOMPARE(queryRecord(path, "DELETE FROM answer WHERE id = 3"), QList<QVariantList>{});
        QCOMPARE(store.append(answer("はなこ", 4)), std::nullopt);
        QCOMPARE(queryRecord(path, "SELECT id, multiplier FROM answer ORDER BY id"),
                 (QList<QVariantList>{{1, 1}, {2, 2}, {4, 4}}));
        // The rebuilt table keeps its index and its checks, and the record reads as before.
        QCOMPARE(queryRecord(path, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'answer'"
                                   " AND sql NOT NULL"),
                 (QList<QVariantList>{{"answer_by_learner"}}));
        AnswerRow wrong = answer("はなこ", 5);
        wrong.fact.multiplicand = 10;
        QVERIFY(store.append(wrong).has_value());
        Progress progress;
        ProgressCache cache;
        QCOMPARE(cache.progressOf(store, "はなこ", progress), std::nullopt);
        QCOMPARE(progress.at(3, 4).asked, 1);
        QCOMPARE(queryRecord(path, "PRAGMA integrity_check"), (QList<QVariantList>{{"ok"}}));
    }

    void eachServerHearsEveryAnswerOnceInOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        RecordStore store(path);
        for (int m = 1; m <= 5; ++m)
            QCOMPARE(store.append(answer("たろう", m)), std::nullopt);
        ClassLedger ledger(path);
        std::vector<LedgerAnswer> answers;
        QCOMPARE(ledger.unsent("school", 2, answers), std::nullopt);
        QCOMPARE(ids(answers), (QList<qint64>{1, 2}));
        QCOMPARE(answers.front().row.learner, QString("たろう"));
        QCOMPARE(answers.front().row.fact.multiplier, 1);
        QCOMPARE(answers.front().row.answeredAt.isValid(), true);

        QCOMPARE(ledger.markSent("school", 2), std::nullopt);
        QCOMPARE(ledger.unsent("school", 10, answers), std::nullopt);
        QCOMPARE(ids(answers), (QList<qint64>{3, 4, 5}));
        // A slower sync's older mark does not undo a newer one.
        QCOMPARE(ledger.markSent("school", 4), std::nullopt);
        QCOMPARE(ledger.markSent("school", 1), std::nullopt);
        QCOMPARE(ledger.unsent("school", 10, answers), std::nullopt);
        QCOMPARE(ids(answers), (QList<qint64>{5}));
        // Another server has had nothing.
        QCOMPARE(ledger.unsent("district", 10, answers), std::nullopt);
        QCOMPARE(ids(answers), (QList<qint64>{1, 2, 3, 4, 5}));
    }

    void recordOfANewerProgramIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        {
            RecordStore store(path);
            QCOMPARE(store.append(answer("はなこ", 1)), std::nullopt);
        }
        queryRecord(path, "PRAGMA user_version = 99");
        const QByteArray before = fileDigest(path);
        ClassLedger ledger(path);
        QString device;
        const auto problem = ledger.device(device);
        QVERIFY(problem.has_value());
        QCOMPARE(problem->kind, RecordProblem::Kind::NewerProgram);
        QCOMPARE(fileDigest(path), before);
    }
};

int main(int argc, char* argv[])
{
    tamireso::testing::privateHome();
    QCoreApplication app(argc, argv);
    TestClassLedger test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_class_ledger.moc"
