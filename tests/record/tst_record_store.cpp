#include "record/csv_export.h"
#include "record/record_store.h"
#include "record/record_writer.h"
#include "record/recorder.h"
#include "support/record_test_utils.h"
#include "support/private_home.h"
#include "support/quiz_fakes.h"
#include "support/recording_session.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using namespace tamireso;

Q_DECLARE_METATYPE(tamireso::AnswerActivity)

namespace {

// A record written by an older version, copied to `path` and writable as the user's.
void copyOldRecord(const QString& fixture, const QString& path)
{
    QVERIFY(QFile::copy(fixture, path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
}

// A migrated record is what a new one is: the same tables and indexes, made alike.
void compareWithNewRecord(const QString& path, const AnswerRow& first)
{
    const QString fresh = QFileInfo(path).absolutePath() + "/fresh.sqlite";
    QVERIFY(!RecordStore(fresh).append(first));
    const QString schema = "SELECT type, name, sql FROM sqlite_master ORDER BY name";
    QCOMPARE(queryRecord(path, schema), queryRecord(fresh, schema));
}

GivenAnswer given(int a, int b, int answer, qint64 ms)
{
    return {{a, b}, answer, a * b == answer, ms};
}

// A test in のぼり九九, for the cases where what runs does not matter.
std::unique_ptr<Activity> aTest()
{
    return testActivity(QuestionOrder::Ascending);
}

// A record of `count` answers written in one go through a connection of the test's
// own (one transaction, not one per answer), then checkpointed so that the file holds
// them all.
void writeLargeRecord(const QString& path, int count)
{
    {
        RecordStore store(path);
        QVERIFY(!store.append({QStringLiteral("seed"),
                               QDateTime::currentDateTimeUtc(),
                               QDateTime::currentDateTimeUtc(),
                               {1, 1},
                               1,
                               true,
                               100}));
    }
    const QString insert =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                       " INSERT INTO answer (learner, answered_at, quiz_started_at, multiplicand, multiplier,"
                       " answer, correct, milliseconds)"
                       " SELECT 'bulk', '2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z', i % 10, i / 10 % 10,"
                       " (i % 10) * (i / 10 % 10), 1, 1000 FROM n")
            .arg(count);
    queryRecord(path, insert);
    queryRecord(path, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QCOMPARE(answerCount(path), count + 1);
}

// RFC 4180, read independently of the writer: quoted fields, doubled quotes, CRLF.
QList<QStringList> parseCsv(const QByteArray& data)
{
    QList<QStringList> rows;
    QStringList row;
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data.at(i);
        if (quoted) {
            if (c == '"' && i + 1 < data.size() && data.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.append(QString::fromUtf8(field));
            field.clear();
        } else if (c == '\r' && i + 1 < data.size() && data.at(i + 1) == '\n') {
            row.append(QString::fromUtf8(field));
            field.clear();
            rows.append(row);
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows.append(row << QString::fromUtf8(field));
    return rows;
}

} // namespace

class TestRecordStore : public QObject {
    Q_OBJECT

private slots:
    void defaultPlaceFollowsXdgDataHome()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps the record in %APPDATA%, which XDG_DATA_HOME does not move");
#endif
        QCOMPARE(defaultRecordPath(), qEnvironmentVariable("XDG_DATA_HOME") + "/Tamireso/record.sqlite");
    }

    void nothingIsWrittenBeforeTheFirstAnswer()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/not/yet/record.sqlite";
        Recorder recorder(path);
        Session session = testing::sessionInto(recorder);
        QSignalSpy learners(&recorder, &Recorder::learnersRead);
        QSignalSpy progress(&recorder, &Recorder::progressRead);
        recorder.readLearners();
        recorder.readProgress(QString());
        session.begin(QStringLiteral("はなこ"), aTest());
        QVERIFY(learners.wait() || learners.count() == 1);
        QTRY_COMPARE(progress.count(), 1);
        QCOMPARE(learners.first().first().toStringList(), QStringList());
        QCOMPARE(progress.first().at(2).toString(), QString());
        QVERIFY(!QFileInfo::exists(dir.path() + "/not"));
    }

    void eachAnswerIsOneRow()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/new/folder/record.sqlite";
        const QDateTime before = QDateTime::currentDateTimeUtc();
        {
            Recorder recorder(path);
            Session session = testing::sessionInto(recorder);
            QSignalSpy saved(&recorder, &Recorder::answersSaved);
            session.begin(QStringLiteral("はなこ"), testActivity(QuestionOrder::Descending));
            session.answerGiven(given(7, 8, 56, 1234));
            session.answerGiven(given(0, 9, 9, 61000));
            session.begin(QString(), aTest());
            session.answerGiven(given(9, 9, 18, 0));
            QTRY_COMPARE(saved.count(), 3);
        }
        const QDateTime after = QDateTime::currentDateTimeUtc();
        const QList<QVariantList> rows =
            queryRecord(path, "SELECT learner, multiplicand, multiplier, answer, correct, milliseconds, answered_at,"
                              " quiz_started_at, asked_order FROM answer ORDER BY id");
        QCOMPARE(rows.size(), 3);
        QCOMPARE((QVariantList{rows[0][8], rows[1][8], rows[2][8]}), (QVariantList{2, 2, 1})); // くだり, then のぼり
        QCOMPARE(rows[0].mid(0, 6), (QVariantList{"はなこ", 7, 8, 56, 1, 1234}));
        QCOMPARE(rows[1].mid(0, 6), (QVariantList{"はなこ", 0, 9, 9, 0, 61000}));
        QCOMPARE(rows[2].mid(0, 6), (QVariantList{"", 9, 9, 18, 0, 0}));
        const QRegularExpression utcWithMs(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"));
        for (const QVariantList& row : rows) {
            for (const QVariant& time : {row[6], row[7]}) {
                QVERIFY2(utcWithMs.match(time.toString()).hasMatch(), qPrintable(time.toString()));
                const QDateTime parsed = QDateTime::fromString(time.toString(), Qt::ISODateWithMs);
                QVERIFY(parsed >= before.addMSecs(-1) && parsed <= after);
            }
        }
        QCOMPARE(rows[0][7], rows[1][7]);  // one test
        QVERIFY(rows[1][7] != rows[2][7]); // the next
        QCOMPARE(queryRecord(path, "PRAGMA user_version"), (QList<QVariantList>{{kRecordSchemaVersion}}));
        QCOMPARE(queryRecord(path, "PRAGMA journal_mode"), (QList<QVariantList>{{"wal"}}));
    }

    // Where a family's PC keeps the record: below a user folder named in Japanese, or so
    // deep that the path is longer than Windows' old limit of 260 characters.
    void anyFolderKeepsTheAnswers_data()
    {
        QTest::addColumn<QString>("place"); // below the temporary folder
        QTest::newRow("a child's Japanese name in the user folder")
            << QStringLiteral("users/たろう/AppData/Roaming/Tamireso/record.sqlite");
        QTest::newRow("a path longer than 260 characters")
            << QString(QStringLiteral("folder-of-the-class-") + QString(40, QLatin1Char('x')) + QLatin1Char('/'))
                       .repeated(5) +
                   QStringLiteral("record.sqlite");
        QTest::newRow("both") << QString(QStringLiteral("はなこのきろく-") + QString(50, QLatin1Char('y')) +
                                         QLatin1Char('/'))
                                         .repeated(5) +
                                     QStringLiteral("きろく.sqlite");
    }
    void anyFolderKeepsTheAnswers()
    {
        QFETCH(QString, place);
        QTemporaryDir dir;
        const QString path = dir.path() + QLatin1Char('/') + place;
        QVERIFY(path.size() > 40);
        {
            Recorder recorder(path);
            Session session = testing::sessionInto(recorder);
            QSignalSpy saved(&recorder, &Recorder::answersSaved);
            QSignalSpy cannot(&recorder, &Recorder::cannotRecord);
            QSignalSpy progress(&recorder, &Recorder::progressRead);
            session.begin(QStringLiteral("たろう"), aTest());
            for (int i = 1; i <= 3; ++i)
                session.answerGiven(given(i, 2, i * 2, 500));
            recorder.readProgress(QStringLiteral("たろう"));
            QTRY_COMPARE(progress.count(), 1);
            QVERIFY2(cannot.isEmpty(), cannot.isEmpty() ? "" : qPrintable(cannot.first().at(1).toString()));
            QCOMPARE(saved.count(), 3);
            QCOMPARE(progress.first().at(2).toString(), QString());
        }
        QCOMPARE(queryRecord(path, "SELECT learner, count(*) FROM answer GROUP BY learner"),
                 (QList<QVariantList>{{"たろう", 3}}));
    }

    // The stamps come from the wall clock the session is handed, so that a test that
    // begins in the very millisecond the last began still has a start of its own.
    void answersAreStampedByTheWallClock()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        const QDateTime noon = QDateTime::fromString("2026-12-10T12:00:00.000Z", Qt::ISODateWithMs);
        testing::FakeWallClock wallClock(noon.toMSecsSinceEpoch());
        {
            Recorder recorder(path);
            Session session = testing::sessionInto(recorder, wallClock);
            QSignalSpy saved(&recorder, &Recorder::answersSaved);
            session.begin(QStringLiteral("はなこ"), aTest());
            session.answerGiven(given(7, 8, 56, 900));
            session.begin(QStringLiteral("はなこ"), aTest());
            wallClock.now += 2500;
            session.answerGiven(given(2, 3, 6, 800));
            QTRY_COMPARE(saved.count(), 2);
        }
        const QList<QVariantList> rows =
            queryRecord(path, "SELECT answered_at, quiz_started_at FROM answer ORDER BY id");
        QCOMPARE(rows, (QList<QVariantList>{{"2026-12-10T12:00:00.000Z", "2026-12-10T12:00:00.000Z"},
                                            {"2026-12-10T12:00:02.500Z", "2026-12-10T12:00:00.001Z"}}));
    }

    void answersQueuedAtClosingAreWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        {
            Recorder recorder(path);
            Session session = testing::sessionInto(recorder);
            for (int i = 0; i < 40; ++i)
                session.answerGiven(given(i % 10, i / 10, 0, i));
        }
        QCOMPARE(answerCount(path), 40);
    }

    void namesAreDataNotQueryText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a quote") << "O'Brien";
        QTest::newRow("SQL in the name") << "x'); DROP TABLE answer; --";
        QTest::newRow("a percent sign and an underscore") << "%_";
    }
    void namesAreDataNotQueryText()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        Recorder recorder(dir.path() + "/record.sqlite");
        Session session = testing::sessionInto(recorder);
        QSignalSpy saved(&recorder, &Recorder::answersSaved);
        QSignalSpy progress(&recorder, &Recorder::progressRead);
        QSignalSpy learners(&recorder, &Recorder::learnersRead);
        session.begin(QStringLiteral("other"), aTest());
        session.answerGiven(given(2, 2, 4, 100));
        session.begin(name, aTest());
        session.answerGiven(given(3, 4, 11, 500));
        QTRY_COMPARE(saved.count(), 2);
        recorder.readProgress(name);
        recorder.readLearners();
        QTRY_COMPARE(learners.count(), 1);
        QCOMPARE(learners.first().first().toStringList(), (QStringList{name, "other"}));
        QTRY_COMPARE(progress.count(), 1);
        const auto read = progress.first().at(1).value<Progress>();
        QCOMPARE(read.at(3, 4).asked, 1);
        QCOMPARE(read.at(3, 4).standing, FactStanding::Missed);
        QCOMPARE(read.at(2, 2).asked, 0);
    }

    // The figures kept between readings take in what was added since, by this
    // program or by another copy, as a fresh reading would.
    void figuresKeptBetweenReadingsStayTrue()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        const auto progressRead = [](RecordStore& store, ProgressCache& cache) {
            Progress progress;
            const auto problem = cache.progressOf(store, QStringLiteral("はなこ"), progress);
            return problem ? Progress{} : progress;
        };
        const auto add = [&path](int a, int b, bool correct, const QDateTime& quiz) {
            RecordStore other(path);
            QVERIFY(!other.append(
                {"はなこ", QDateTime::currentDateTimeUtc(), quiz, {a, b}, correct ? a * b : 0, correct, 900}));
        };
        const QDateTime first = QDateTime::currentDateTimeUtc();
        for (int b = 1; b <= 5; ++b)
            add(7, b, true, first);
        RecordStore store(path);
        ProgressCache cache;
        QCOMPARE(progressRead(store, cache).at(7, 5).asked, 1);
        // The same test goes on in another copy, then a new one starts.
        for (int b = 6; b <= 9; ++b)
            add(7, b, true, first);
        add(7, 5, false, first.addSecs(60));
        const Progress kept = progressRead(store, cache);
        RecordStore fresh(path);
        ProgressCache freshCache;
        const Progress read = progressRead(fresh, freshCache);
        // The table passed across the two readings makes its other facts green; the
        // slip after it takes its mark away.
        QCOMPARE(kept.at(7, 1).standing, FactStanding::Known);
        QVERIFY(!kept.tablePassed.at(7));
        QCOMPARE(kept.at(7, 5).asked, 2);
        QCOMPARE(kept.at(7, 5).standing, FactStanding::Missed);
        for (int a = 0; a < 10; ++a) {
            QCOMPARE(kept.tablePassed.at(a), read.tablePassed.at(a));
            for (int b = 0; b < 10; ++b) {
                QCOMPARE(kept.at(a, b).asked, read.at(a, b).asked);
                QCOMPARE(kept.at(a, b).right, read.at(a, b).right);
                QCOMPARE(kept.at(a, b).medianMilliseconds, read.at(a, b).medianMilliseconds);
                QCOMPARE(kept.at(a, b).standing, read.at(a, b).standing);
            }
        }
    }

    void damagedFileIsMovedAsideWhole_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("SQLite's header, then no database") << "header";
        QTest::newRow("truncated to half") << "truncate";
        QTest::newRow("a page overwritten") << "overwrite";
    }
    void damagedFileIsMovedAsideWhole()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        if (damage == "header") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\xA5'));
        } else {
            writeLargeRecord(path, 20000);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (damage == "truncate") {
                QVERIFY(file.resize(file.size() / 2));
            } else {
                QVERIFY(file.seek(file.size() / 2 / 4096 * 4096));
                file.write(QByteArray(4096, '\xA5'));
            }
        }
        const QByteArray damaged = fileDigest(path);

        // The moved file is named by the recorder's wall clock.
        testing::FakeWallClock wallClock(
            QDateTime::fromString("2026-12-10T12:34:56.789Z", Qt::ISODateWithMs).toMSecsSinceEpoch());
        Recorder recorder(path, wallClock);
        Session session = testing::sessionInto(recorder);
        QSignalSpy moved(&recorder, &Recorder::damagedMovedAside);
        QSignalSpy cannot(&recorder, &Recorder::cannotRecord);
        QSignalSpy saved(&recorder, &Recorder::answersSaved);
        session.answerGiven(given(6, 7, 42, 900));
        session.answerGiven(given(6, 8, 48, 900));
        QTRY_COMPARE(saved.count(), 2);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(cannot.count(), 0);

        const QStringList aside = QDir(dir.path()).entryList({"record.damaged-*.sqlite"}, QDir::Files, QDir::Name);
        QCOMPARE(aside, QStringList{"record.damaged-20261210T123456Z.sqlite"});
        QCOMPARE(fileDigest(dir.path() + "/" + aside.first()), damaged);
        // One short line for the window; where the damaged file went is its detail.
        QCOMPARE(moved.first().at(0).toString(), "きろくがこわれていたので うつして、あたらしくはじめました");
        const QString detail = moved.first().at(1).toString();
        QVERIFY2(detail.contains(dir.path() + "/" + aside.first()), qPrintable(detail));
        QCOMPARE(answerCount(path), 2);
    }

    // Two damaged files in one second: the second gets a name of its own, so neither
    // is overwritten.
    void damagedFileNeverOverwritesOneMovedBefore()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        testing::FakeWallClock wallClock(
            QDateTime::fromString("2026-12-10T12:34:56.000Z", Qt::ISODateWithMs).toMSecsSinceEpoch());
        const QDateTime noon = QDateTime::fromString("2026-12-10T12:00:00.000Z", Qt::ISODateWithMs);
        QList<QByteArray> digests;
        for (const char fill : {'\xA5', '\x5A'}) {
            {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4096, fill));
            }
            digests.append(fileDigest(path));
            RecordStore store(path, wallClock);
            QVERIFY(!store.append(AnswerRow{"たろう", noon, noon, {6, 7}, 42, true, 900}));
        }
        const QStringList aside = QDir(dir.path()).entryList({"record.damaged-*.sqlite"}, QDir::Files, QDir::Name);
        QCOMPARE(aside,
                 (QStringList{"record.damaged-20261210T123456Z-2.sqlite", "record.damaged-20261210T123456Z.sqlite"}));
        QCOMPARE(fileDigest(dir.path() + "/" + aside.at(1)), digests.at(0));
        QCOMPARE(fileDigest(dir.path() + "/" + aside.at(0)), digests.at(1));
    }

    void placeThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("place"); // below the temporary folder
        QTest::addColumn<QString>("named"); // what the message names
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("readOnly"); // what must be read-only: "folder", "file" or ""

        const QString readOnly = "にかきこめません";
        const QString notAFolder = "はフォルダーではありません";
        QTest::newRow("a read-only folder") << "readonly/record.sqlite"
                                            << "readonly" << readOnly << "folder";
        QTest::newRow("a new folder in a read-only folder") << "readonly/sub/record.sqlite"
                                                            << "readonly" << readOnly << "folder";
        QTest::newRow("a path through a file") << "file/record.sqlite"
                                               << "file" << notAFolder << "";
        QTest::newRow("a path through a file, deeper") << "file/a/b/record.sqlite"
                                                       << "file" << notAFolder << "";
        QTest::newRow("a read-only record") << "readonly-record/record.sqlite"
                                            << "readonly-record/record.sqlite" << readOnly << "file";
        QTest::newRow("the record is a folder: a file is needed")
            << "folder-record"
            << "folder-record"
            << "はフォルダーです。ファイルのなまえをえらんでください"
            << "";
    }
    void placeThatCannotBeWritten()
    {
        QFETCH(QString, place);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("readonly"));
        QVERIFY(QDir(dir.path()).mkpath("readonly-record"));
        QVERIFY(QDir(dir.path()).mkpath("folder-record"));
        QFile file(dir.path() + "/file");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        {
            RecordStore store(dir.path() + "/readonly-record/record.sqlite");
            QVERIFY(!store.append(
                {"", QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), {1, 1}, 1, true, 1}));
        }
        queryRecord(dir.path() + "/readonly-record/record.sqlite", "PRAGMA wal_checkpoint(TRUNCATE)");
        QVERIFY(::chmod(qPrintable(dir.path() + "/readonly-record/record.sqlite"), 0444) == 0);
        QVERIFY(::chmod(qPrintable(dir.path() + "/readonly"), 0555) == 0);
        const auto writable = qScopeGuard([&dir] { ::chmod(qPrintable(dir.path() + "/readonly"), 0755); });

        const WithoutRootsOverride asTheUser;
        QFETCH(QString, readOnly);
        if (readOnly == "folder" && !asTheUser.readOnlyHolds())
            QSKIP("a read-only folder cannot be made here");
        if (readOnly == "file" && !asTheUser.readOnlyFileHolds())
            QSKIP("a read-only file cannot be made here");
        // Said before the first answer, without a trace on the disk.
        const QString record = dir.path() + "/" + place;
        QCOMPARE(RecordStore(record).checkWritable().value_or(RecordProblem{}).forWindow(),
                 RecordStore(record)
                     .append({"", QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), {1, 1}, 1, true, 1})
                     .value_or(RecordProblem{})
                     .forWindow());
        Recorder recorder(record);
        Session session = testing::sessionInto(recorder);
        QSignalSpy cannot(&recorder, &Recorder::cannotRecord);
        QSignalSpy saved(&recorder, &Recorder::answersSaved);
        for (int i = 1; i <= 3; ++i)
            session.answerGiven(given(i, i, i * i, 700));
        QTRY_COMPARE(cannot.count(), 1);
        // The three answers have been tried by the time the recorder is gone.
        QTest::qWait(0);
        QCOMPARE(saved.count(), 0);
        // One short line for the window, without the path; the path is the detail.
        const QString line = cannot.first().at(0).toString();
        QVERIFY2(line.startsWith("きろくできません："), qPrintable(line));
        QVERIFY2(!line.contains(dir.path()), qPrintable(line));
        QVERIFY(!line.contains('\n'));
        const QString detail = cannot.first().at(1).toString();
        QVERIFY2(detail.contains(dir.path() + "/" + named), qPrintable(detail));
        QFETCH(QString, says);
        QVERIFY2(detail.contains(says), qPrintable(detail));
        QVERIFY(!QFileInfo::exists(dir.path() + "/readonly/record.sqlite"));
    }

    // Where the record can be written, the check says nothing and leaves no trace.
    void checkWritableCreatesNothing_data()
    {
        QTest::addColumn<QString>("place"); // below the temporary folder
        QTest::newRow("a new record") << "record.sqlite";
        QTest::newRow("a new record in new folders") << "a/b/record.sqlite";
        QTest::newRow("an empty file") << "empty.sqlite";
    }
    void checkWritableCreatesNothing()
    {
        QFETCH(QString, place);
        QTemporaryDir dir;
        QFile empty(dir.path() + "/empty.sqlite");
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QVERIFY(!RecordStore(dir.path() + "/" + place).checkWritable());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // A record of version 1, written by the version-1 store (record-v1.sqlite: 36 answers
    // of three learners), is read as it stands and migrated in place by the first
    // answer written into it: every answer kept as it was, their order unknown.
    void versionOneIsMigratedWithNothingLost()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        copyOldRecord(QStringLiteral(RECORD_V1), path);
        const QString v1Columns = "SELECT id, learner, answered_at, quiz_started_at, multiplicand, multiplier, answer,"
                                  " correct, milliseconds FROM answer ORDER BY id";
        const QList<QVariantList> before = queryRecord(path, v1Columns);
        QCOMPARE(before.size(), 36);
        QCOMPARE(queryRecord(path, "PRAGMA user_version"), (QList<QVariantList>{{1}}));

        RecordStore store(path);
        QList<StoredAnswer> read;
        QVERIFY(!store.answers(QStringLiteral("Robert'); DROP TABLE answer;--"), 0, [&read](const StoredAnswer& row) {
            read.append(row);
            return true;
        }));
        QCOMPARE(read.size(), 9);
        QCOMPARE(read.first().order, AnswerOrder::Unknown);
        QCOMPARE(queryRecord(path, "PRAGMA user_version"), (QList<QVariantList>{{1}})); // reading never migrates

        AnswerRow next{"たろう", QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), {7, 8}, 56, true,
                       900};
        next.order = AnswerOrder::Practice;
        QVERIFY(!store.append(next));
        QCOMPARE(queryRecord(path, "PRAGMA user_version"), (QList<QVariantList>{{kRecordSchemaVersion}}));
        QCOMPARE(queryRecord(path, v1Columns).mid(0, 36), before);
        QCOMPARE(queryRecord(path, "SELECT DISTINCT asked_order FROM answer WHERE id <= 36"),
                 (QList<QVariantList>{{0}}));
        QCOMPARE(queryRecord(path, "SELECT asked_order FROM answer WHERE id = 37"), (QList<QVariantList>{{5}}));

        compareWithNewRecord(path, next);
    }

    // A record of version 3 (record-v3.sqlite: 54 answers of four learners, the newest
    // learner's removed, 20 answers sent to a class server) is migrated in place by the
    // first answer written into it: every answer kept as it was, given in a test; what
    // the class server holds kept; and the removed learner's ids never handed out again.
    void versionThreeIsMigratedWithNothingLost()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        copyOldRecord(QStringLiteral(RECORD_V3), path);
        const QString v3Columns = "SELECT id, learner, answered_at, quiz_started_at, multiplicand, multiplier, answer,"
                                  " correct, milliseconds, asked_order FROM answer ORDER BY id";
        const QString kept = "SELECT (SELECT group_concat(device) FROM record_origin),"
                             " (SELECT group_concat(server || ' ' || through_id) FROM class_sent)";
        const QList<QVariantList> before = queryRecord(path, v3Columns);
        const QList<QVariantList> keptBefore = queryRecord(path, kept);
        QCOMPARE(before.size(), 54);
        QCOMPARE(queryRecord(path, "PRAGMA user_version"), (QList<QVariantList>{{3}}));

        RecordStore store(path);
        QList<StoredAnswer> read;
        QVERIFY(!store.answers(std::nullopt, 0, [&read](const StoredAnswer& row) {
            read.append(row);
            return true;
        }));
        QCOMPARE(read.size(), 54);
        QCOMPARE(read.first().activity, AnswerActivity::Test);
        QVERIFY(read.first().given.has_value());
        QCOMPARE(queryRecord(path, "PRAGMA user_version"), (QList<QVariantList>{{3}})); // reading never migrates

        AnswerRow unanswered{
            "たろう", QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), {7, 8}, std::nullopt, false,
            6000};
        unanswered.order = AnswerOrder::Random;
        unanswered.activity = AnswerActivity::TimedCheck;
        QVERIFY(!store.append(unanswered));
        QCOMPARE(queryRecord(path, "PRAGMA user_version"), (QList<QVariantList>{{kRecordSchemaVersion}}));
        QCOMPARE(queryRecord(path, v3Columns).mid(0, 54), before);
        QCOMPARE(queryRecord(path, kept), keptBefore);
        QCOMPARE(queryRecord(path, "SELECT DISTINCT activity FROM answer WHERE id <= 54"), (QList<QVariantList>{{0}}));
        // Id 55 went with the removed learner: a class server may hold it.
        QCOMPARE(queryRecord(path, "SELECT id, answer IS NULL, correct, activity FROM answer WHERE id > 54"),
                 (QList<QVariantList>{{56, 1, 0, 1}}));

        compareWithNewRecord(path, unanswered);
    }

    // An unanswered question is a wrong answer with no value, told apart from every
    // answer given, in the record and in the CSV; each answer says what it was given in.
    void unansweredAndActivitiesAreKept()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        {
            Recorder recorder(path);
            Session session = testing::sessionInto(recorder);
            QSignalSpy saved(&recorder, &Recorder::answersSaved);
            session.begin("はなこ", aTest());
            session.answerGiven(given(2, 3, 0, 900));
            session.begin("はなこ", timedCheckActivity());
            session.answerGiven({{4, 5}, std::nullopt, false, 6000});
            session.answerGiven(given(4, 6, 24, 2100));
            session.begin("はなこ", hundredGridActivity());
            session.answerGiven(given(0, 7, 0, 400));
            session.begin("はなこ", practiceActivity());
            session.answerGiven(given(7, 8, 56, 1800));
            QTRY_COMPARE(saved.count(), 5);
        }
        QCOMPARE(queryRecord(path, "SELECT coalesce(answer, 'none'), correct, activity FROM answer ORDER BY id"),
                 (QList<QVariantList>{{0, 0, 0}, {"none", 0, 1}, {24, 1, 1}, {0, 1, 2}, {56, 1, 0}}));
        // The file refuses an unanswered question marked right.
        RecordStore store(path);
        QVERIFY(store.append({"はなこ",
                              QDateTime::currentDateTimeUtc(),
                              QDateTime::currentDateTimeUtc(),
                              {1, 1},
                              std::nullopt,
                              true,
                              1}));

        QVERIFY(!exportRecord(path, dir.path() + "/all.csv"));
        QFile csv(dir.path() + "/all.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = parseCsv(csv.readAll().mid(3));
        QCOMPARE(rows.size(), 6);
        const auto fields = [](const QStringList& row) { return row.mid(3); };
        QCOMPARE(fields(rows[1]), (QStringList{"2", "3", "0", "0", "900", "test"}));
        QCOMPARE(fields(rows[2]), (QStringList{"4", "5", "", "0", "6000", "timed_check"}));
        QCOMPARE(fields(rows[3]), (QStringList{"4", "6", "24", "1", "2100", "timed_check"}));
        QCOMPARE(fields(rows[4]), (QStringList{"0", "7", "0", "1", "400", "hyakumasu"}));
        QCOMPARE(fields(rows[5]), (QStringList{"7", "8", "56", "1", "1800", "practice"}));
    }

    // A table is passed in a test only: the same nine right, quick answers given in a
    // timed check or a grid count for each fact but pass no table.
    void onlyATestPassesATable_data()
    {
        QTest::addColumn<AnswerActivity>("activity");
        QTest::addColumn<bool>("passed");
        QTest::newRow("a test") << AnswerActivity::Test << true;
        QTest::newRow("a timed check") << AnswerActivity::TimedCheck << false;
        QTest::newRow("ひゃくます") << AnswerActivity::HundredGrid << false;
    }
    void onlyATestPassesATable()
    {
        QFETCH(AnswerActivity, activity);
        QFETCH(bool, passed);
        QTemporaryDir dir;
        RecordStore store(dir.path() + "/record.sqlite");
        const QDateTime started = QDateTime::currentDateTimeUtc();
        for (int b = 1; b <= 9; ++b) {
            AnswerRow row{"はなこ", started, started, {4, b}, 4 * b, true, 900};
            row.activity = activity;
            QVERIFY(!store.append(row));
        }
        Progress progress;
        ProgressCache cache;
        QVERIFY(!cache.progressOf(store, "はなこ", progress));
        QCOMPARE(progress.tablePassed.at(4), passed);
        QCOMPARE(progress.at(4, 7).right, 1);
    }

    // A learner's ひゃくます grids: those filled to their end, each its cells' times added
    // up and its wrong cells counted, oldest first; a grid of fewer cells, a test and
    // another learner's grid are not among them.
    void finishedGridsAreReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        RecordStore store(path);
        const auto grid = [&store](const QString& learner, int cells, int wrong, qint64 ms, int minute) {
            const QDateTime started =
                QDateTime::fromString("2026-12-01T10:00:00.000Z", Qt::ISODateWithMs).addSecs(60LL * minute);
            for (int cell = 0; cell < cells; ++cell) {
                const Fact fact{cell / 10, cell % 10};
                const bool right = cell >= wrong;
                AnswerRow row{learner, started, started, fact, right ? fact.product() : 1, right, ms};
                row.activity = AnswerActivity::HundredGrid;
                QVERIFY(!store.append(row));
            }
        };
        grid("はなこ", 100, 0, 900, 0);
        grid("はなこ", 60, 0, 700, 1); // left before its end
        grid("たろう", 100, 0, 500, 2);
        QVERIFY(!store.append(
            {"はなこ", QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), {2, 2}, 4, true, 800}));
        grid("はなこ", 100, 3, 800, 3);

        Recorder recorder(path);
        QSignalSpy read(&recorder, &Recorder::gridsRead);
        recorder.readGrids("はなこ");
        QTRY_COMPARE(read.count(), 1);
        QCOMPARE(read[0][1].value<std::vector<StoredGrid>>(), (std::vector<StoredGrid>{{90000, 0}, {80000, 3}}));
        QCOMPARE(read[0][2].toString(), QString());
    }

    // The migration is one transaction: a step that fails leaves the file as it was.
    void failedMigrationLeavesTheFileAsItWas()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        copyOldRecord(QStringLiteral(RECORD_V1), path);
        // A column in the way of the one the migration adds.
        queryRecord(path, "ALTER TABLE answer ADD COLUMN asked_order TEXT");
        queryRecord(path, "PRAGMA wal_checkpoint(TRUNCATE)");
        const QList<QVariantList> before = queryRecord(path, "SELECT * FROM answer ORDER BY id");
        const QList<QVariantList> schemaBefore = queryRecord(path, "SELECT sql FROM sqlite_master ORDER BY name");

        RecordStore store(path);
        const auto problem = store.append(
            {"たろう", QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), {7, 8}, 56, true, 900});
        QVERIFY(problem);
        QVERIFY2(problem->forCommandLine().contains("asked_order"), qPrintable(problem->forCommandLine()));
        QVERIFY(store.movedAside().isEmpty());
        QCOMPARE(queryRecord(path, "PRAGMA user_version"), (QList<QVariantList>{{1}}));
        QCOMPARE(queryRecord(path, "SELECT * FROM answer ORDER BY id"), before);
        QCOMPARE(queryRecord(path, "SELECT sql FROM sqlite_master ORDER BY name"), schemaBefore);
    }

    void newerOrForeignFileIsNeverAltered_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("commandLineSays");
        const int newer = kRecordSchemaVersion + 1;
        QTest::newRow("from a newer program")
            << QStringLiteral("CREATE TABLE answer (id INTEGER PRIMARY KEY, more TEXT); PRAGMA user_version = %1")
                   .arg(newer)
            << "はあたらしい Tamireso のきろくです"
            << QStringLiteral("was written by a newer Tamireso (record version %1; this one knows %2)")
                   .arg(newer)
                   .arg(kRecordSchemaVersion);
        QTest::newRow("another program's database") << "CREATE TABLE notes (text TEXT)"
                                                    << "は Tamireso のきろくではありません"
                                                    << "is not a Tamireso record";
        // Someone else's file named by mistake (--record class.csv): not SQLite at all.
        QTest::newRow("a teacher's CSV") << "bytes:learner,answered_at\nはなこ,2026-01-01\n"
                                         << "は Tamireso のきろくではありません（そのままにしてあります）"
                                         << "is not a Tamireso record (not an SQLite file); it was left as it is";
        QTest::newRow("a few bytes of text") << "bytes:hi"
                                             << "は Tamireso のきろくではありません（そのままにしてあります）"
                                             << "is not a Tamireso record (not an SQLite file)";
    }
    void newerOrForeignFileIsNeverAltered()
    {
        QFETCH(QString, setup);
        QFETCH(QString, says);
        QFETCH(QString, commandLineSays);
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        if (setup.startsWith("bytes:")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(setup.mid(6).toUtf8());
        } else {
            for (const QString& statement : setup.split("; "))
                queryRecord(path, statement);
        }
        const QByteArray before = fileDigest(path);
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);

        {
            Recorder recorder(path);
            Session session = testing::sessionInto(recorder);
            QSignalSpy cannot(&recorder, &Recorder::cannotRecord);
            session.answerGiven(given(2, 3, 6, 800));
            session.answerGiven(given(2, 4, 8, 800));
            QTRY_COMPARE(cannot.count(), 1);
            // The file and how it is left are the detail of a short line.
            const QString detail = cannot.first().at(1).toString();
            QVERIFY2(detail.contains(says), qPrintable(detail));
            QVERIFY(!cannot.first().at(0).toString().contains('\n'));
        }
        const auto exported = exportRecord(path, dir.path() + "/out.csv");
        QVERIFY(exported);
        QVERIFY2(exported->forCommandLine().contains(commandLineSays), qPrintable(exported->forCommandLine()));
        QVERIFY(!QFileInfo::exists(dir.path() + "/out.csv"));
        QCOMPARE(fileDigest(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), filesBefore);
    }

    // A folder where a file belongs is named as a folder, whether it is the record's
    // place or the CSV's.
    void aFolderWhereAFileBelongs_data()
    {
        QTest::addColumn<QString>("record"); // below the temporary folder
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("named");
        QTest::newRow("the record is a folder") << "folder"
                                                << "out.csv"
                                                << "folder";
        QTest::newRow("the CSV is a folder") << "record.sqlite"
                                             << "folder"
                                             << "folder";
    }
    void aFolderWhereAFileBelongs()
    {
        QFETCH(QString, record);
        QFETCH(QString, csv);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        RecordStore(dir.path() + "/record.sqlite")
            .append({"", QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), {1, 1}, 1, true, 1});
        const auto problem = exportRecord(dir.path() + "/" + record, dir.path() + "/" + csv);
        QVERIFY(problem);
        QCOMPARE(problem->forCommandLine(), dir.path() + "/" + named + " is a folder; a file is needed");
        QCOMPARE(problem->forWindow(),
                 dir.path() + "/" + named + " はフォルダーです。ファイルのなまえをえらんでください");
    }

    // What the window says when "かきだす" fails is in its Japanese: nothing of the
    // system's English but the names of the files.
    void csvProblemsAreSaidInJapanese_data()
    {
        QTest::addColumn<QString>("csv"); // below the temporary folder
        QTest::addColumn<QString>("says");
        QTest::newRow("a name too long for the file system") << QString(157, u'あ') + ".csv"
                                                             << "ファイルのなまえが ながすぎます";
        QTest::newRow("no such folder") << "nowhere/out.csv"
                                        << "が ありません";
        QTest::newRow("a folder") << "folder"
                                  << "はフォルダーです";
        QTest::newRow("a read-only folder") << "readonly/out.csv"
                                            << "にかきこめません";
    }
    void csvProblemsAreSaidInJapanese()
    {
        QFETCH(QString, csv);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        QVERIFY(QDir(dir.path()).mkpath("readonly"));
        QVERIFY(::chmod(qPrintable(dir.path() + "/readonly"), 0555) == 0);
        const auto writable = qScopeGuard([&dir] { ::chmod(qPrintable(dir.path() + "/readonly"), 0755); });
        QVERIFY(
            !RecordStore(dir.path() + "/record.sqlite")
                 .append({"", QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), {1, 1}, 1, true, 1}));
        const WithoutRootsOverride asTheUser;
        if (csv.startsWith("readonly/") && !asTheUser.readOnlyHolds())
            QSKIP("a read-only folder cannot be made here");
#ifdef Q_OS_WIN
        // 157 characters are a name Windows takes (it counts UTF-16 units, not bytes);
        // Wine cuts them to the host's 255 bytes and writes the file under that name.
        if (csv.size() > 100)
            QSKIP("the name is too long only for Linux's file systems");
#endif
        Recorder recorder(dir.path() + "/record.sqlite");
        QSignalSpy exported(&recorder, &Recorder::csvExported);
        recorder.exportCsv(dir.path() + "/" + csv, std::nullopt);
        QTRY_COMPARE(exported.count(), 1);
        QString line = exported.first().at(1).toString();
        QVERIFY2(line.contains(says), qPrintable(line));
        line.remove(dir.path()).remove(csv).remove("nowhere").remove("readonly");
        QVERIFY2(!line.contains(QRegularExpression("[A-Za-z]")), qPrintable(line));
    }

    void csvRoundTrip()
    {
        const QStringList names{"たろう",   "Smith, Anna", "say \"hi\"", "two\nlines", "cr\r\nlf", "",
                                " spaced ", "\"",          ",",          "=1+2",       "+1",       "-1",
                                "@SUM(A1)", "\tx",         "\rx",        "a=b"};
        // What a spreadsheet would run as a formula comes back as text, behind an
        // apostrophe that the spreadsheet does not show.
        const auto asText = [](const QString& name) {
            return !name.isEmpty() && QStringLiteral("=+-@\t\r").contains(name.front()) ? "'" + name : name;
        };
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        {
            Recorder recorder(path);
            Session session = testing::sessionInto(recorder);
            QSignalSpy saved(&recorder, &Recorder::answersSaved);
            for (int i = 0; i < names.size(); ++i) {
                session.begin(names[i], aTest());
                session.answerGiven(given(i % 10, 9 - i % 10, i, 1000 + i));
            }
            QTRY_COMPARE(saved.count(), names.size());
        }
        QVERIFY(!exportRecord(path, dir.path() + "/all.csv"));
        QFile csv(dir.path() + "/all.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray data = csv.readAll();
        QVERIFY(data.startsWith("\xEF\xBB\xBFlearner,answered_at,answered_at_local,multiplicand,multiplier,answer,"
                                "correct,milliseconds,activity\r\n"));
        QVERIFY(data.contains("\"'=1+2\","));
        const QList<QStringList> rows = parseCsv(data.mid(3));
        QCOMPARE(rows.size(), names.size() + 1);
        const QList<QVariantList> stored = queryRecord(path, "SELECT answered_at FROM answer ORDER BY id");
        for (int i = 0; i < names.size(); ++i) {
            const int a = i % 10;
            const int b = 9 - i % 10;
            const QDateTime at = QDateTime::fromString(stored[i][0].toString(), Qt::ISODateWithMs);
            const QStringList expected{asText(names[i]),
                                       stored[i][0].toString(),
                                       at.toOffsetFromUtc(at.toLocalTime().offsetFromUtc()).toString(Qt::ISODateWithMs),
                                       QString::number(a),
                                       QString::number(b),
                                       QString::number(i),
                                       a * b == i ? "1" : "0",
                                       QString::number(1000 + i),
                                       "test"};
            QCOMPARE(rows[i + 1], expected);
        }
    }

    void csvOfOneLearner()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        Recorder recorder(path);
        Session session = testing::sessionInto(recorder);
        QSignalSpy saved(&recorder, &Recorder::answersSaved);
        QSignalSpy exported(&recorder, &Recorder::csvExported);
        for (const char* name : {"あ", "い", "あ"}) {
            session.begin(QString::fromUtf8(name), aTest());
            session.answerGiven(given(1, 2, 2, 100));
        }
        QTRY_COMPARE(saved.count(), 3);
        recorder.exportCsv(dir.path() + "/a.csv", QStringLiteral("あ"));
        recorder.exportCsv(dir.path() + "/no/such/folder/x.csv", QStringLiteral("あ"));
        QTRY_COMPARE(exported.count(), 2);
        QCOMPARE(exported[0][1].toString(), QString());
        QVERIFY(!exported[1][1].toString().isEmpty());
        QFile csv(dir.path() + "/a.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray data = csv.readAll();
        QVERIFY(data.startsWith("\xEF\xBB\xBFlearner,"));
        const QList<QStringList> rows = parseCsv(data.mid(3));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1][0], QStringLiteral("あ"));
        QCOMPARE(rows[2][0], QStringLiteral("あ"));
    }
};

int main(int argc, char* argv[])
{
    tamireso::testing::privateHome();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tamireso"));
    TestRecordStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_record_store.moc"
