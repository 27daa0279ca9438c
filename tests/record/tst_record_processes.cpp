#include "record/recorder.h"
#include "support/record_test_utils.h"
#include "support/private_home.h"
#include "support/recording_session.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace tamireso;

namespace {

// What the window has the recorder do with the record while the child answers.
enum class Look { CheckWritable, ReadLearners, ReadProgress, ReadPractice };

// The number of answers another program finds in the record at `path`: a parent's
// look with Python's sqlite3, as with the sqlite3 shell.
int answersSeenElsewhere(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys; db = sqlite3.connect(sys.argv[1]);"
                                 " print(db.execute('SELECT count(*) FROM answer').fetchone()[0]); db.close()"),
                  path});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return -1;
    return reader.readAllStandardOutput().trimmed().toInt();
}

void giveAnswers(Session& session, int from, int count)
{
    for (int given = from; given < from + count; ++given)
        session.answerGiven({{given % 10, 1}, given % 10, true, given});
}

} // namespace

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

    void aLookFromAnotherProgramLosesNothing_data()
    {
        QTest::addColumn<Look>("look");
        QTest::newRow("the start page checks that the record can be written") << Look::CheckWritable;
        QTest::newRow("the name list is read") << Look::ReadLearners;
        QTest::newRow("the きろく view reads the figures") << Look::ReadProgress;
        QTest::newRow("きょうのれんしゅう reads the days") << Look::ReadPractice;
    }

    // Answers, the window looks at the record, another program reads it and closes it,
    // more answers: the other program must still find every one. Where the window's
    // look let go of SQLite's locks, the other program took the file for unused and
    // deleted its write-ahead log, and the later answers went into a deleted file.
    void aLookFromAnotherProgramLosesNothing()
    {
        QFETCH(Look, look);
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        Recorder recorder(path);
        QSignalSpy saved(&recorder, &Recorder::answersSaved);
        QSignalSpy learnersRead(&recorder, &Recorder::learnersRead);
        Session session = testing::sessionInto(recorder);
        session.begin(QStringLiteral("はなこ"), testActivity(QuestionOrder::Ascending));
        giveAnswers(session, 0, 3);
        QTRY_COMPARE(saved.isEmpty() ? 0 : saved.last().at(0).toInt(), 3);

        switch (look) {
        case Look::CheckWritable: recorder.checkWritable(); break;
        case Look::ReadLearners: break;
        case Look::ReadProgress: recorder.readProgress(QStringLiteral("はなこ")); break;
        case Look::ReadPractice: recorder.readPractice(QStringLiteral("はなこ")); break;
        }
        // The recorder's thread takes its questions in turn: once the names come back,
        // the look before them is done.
        recorder.readLearners();
        QTRY_VERIFY(!learnersRead.isEmpty());

        QCOMPARE(answersSeenElsewhere(path), 3);
        giveAnswers(session, 3, 6);
        QTRY_COMPARE(saved.last().at(0).toInt(), 9);
        QCOMPARE(answersSeenElsewhere(path), 9);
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
        copy.kill(); // SIGKILL; on Windows, TerminateProcess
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
