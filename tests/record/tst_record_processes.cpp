#include "record_test_utils.h"
#include "support/private_home.h"

#include <QProcess>
#include <QTest>

#include <csignal>

using namespace tamireso;

// Whole processes recording: two at once into one file, and one killed mid-way.
class TestRecordProcesses : public QObject {
    Q_OBJECT

private slots:
    void twoCopiesIntoOneFileLoseNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/shared/record.sqlite";
        constexpr int kEach = 150;
        QProcess first;
        QProcess second;
        first.start(RECORD_COPY, {path, "いち", QString::number(kEach)});
        second.start(RECORD_COPY, {path, "に", QString::number(kEach)});
        for (QProcess* copy : {&first, &second}) {
            QVERIFY(copy->waitForFinished(60000));
            QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
            QVERIFY2(copy->exitCode() == 0, copy->readAllStandardError().constData());
        }
        QCOMPARE(queryRecord(path, "SELECT learner, count(*), count(DISTINCT milliseconds) FROM answer"
                                   " GROUP BY learner ORDER BY learner"),
                 (QList<QVariantList>{{"いち", kEach, kEach}, {"に", kEach, kEach}}));
        QCOMPARE(queryRecord(path, "PRAGMA integrity_check"), (QList<QVariantList>{{"ok"}}));
    }

    void killedMidTestLosesAtMostTheAnswerBeingGiven()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        QProcess copy;
        copy.start(RECORD_COPY, {path, "はなこ", "0"});
        QVERIFY(copy.waitForStarted());
        int saved = 0;
        while (saved < 60 && copy.waitForReadyRead(10000)) {
            while (copy.canReadLine())
                saved = copy.readLine().trimmed().split(' ').value(1).toInt();
        }
        QVERIFY(saved >= 60);
        ::kill(static_cast<pid_t>(copy.processId()), SIGKILL);
        QVERIFY(copy.waitForFinished());
        QCOMPARE(copy.exitStatus(), QProcess::CrashExit);
        while (copy.canReadLine())
            saved = copy.readLine().trimmed().split(' ').value(1).toInt();

        // Every answer reported written is there, and the file is whole.
        const int rows = answerCount(path);
        QVERIFY2(rows >= saved, qPrintable(QStringLiteral("%1 rows, %2 saved").arg(rows).arg(saved)));
        QCOMPARE(queryRecord(path, "PRAGMA integrity_check"), (QList<QVariantList>{{"ok"}}));

        // The next start goes on in the same file.
        QProcess again;
        again.start(RECORD_COPY, {path, "はなこ", "5"});
        QVERIFY(again.waitForFinished(30000));
        QCOMPARE(again.exitCode(), 0);
        QCOMPARE(answerCount(path), rows + 5);
    }
};

int main(int argc, char* argv[])
{
    tamireso::testing::privateHome();
    QCoreApplication app(argc, argv);
    TestRecordProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_record_processes.moc"
