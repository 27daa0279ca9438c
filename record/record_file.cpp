#include "record/record_file.h"

#include "record/network_filesystem.h"
#include "record/sqlite_header.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>

#include <array>
#include <atomic>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tamireso {

namespace {

// SQLite's primary result codes, as Qt's driver hands them on in nativeErrorCode().
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoError = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteNotADatabase = 26;

// Less free space than this is a full disk: an answer needs a page or two of the
// record and of its log, and the shared-memory index beside them 32 KiB.
constexpr qint64 kRoomForAnAnswer = qint64{64} * 1024;

// Long enough for another copy's one-answer transaction on a slow disk; the writer
// waits on its own thread, so the window never does.
constexpr int kBusyTimeoutMs = 10000;

int sqliteCode(const QSqlError& error)
{
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    return isNumber ? (code & 0xff) : -1;
}

bool isBusy(const QSqlError& error)
{
    const int code = sqliteCode(error);
    return code == kSqliteBusy || code == kSqliteLocked;
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tamireso-record-%1").arg(++counter);
}

// What `path` itself is, where it is there: a folder, or a file of someone else's.
std::optional<RecordProblem> checkPlace(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return RecordProblem{RecordProblem::Kind::IsAFolder, path, {}};
    if (file.exists() && !mayBeSqlite(path))
        return RecordProblem{RecordProblem::Kind::NotSQLite, path, {}};
    return std::nullopt;
}

// The nearest part of `folder`'s path that exists.
QString nearestExisting(const QString& folder)
{
    QString existing = folder;
    while (!QFileInfo::exists(existing) && QFileInfo(existing).absolutePath() != existing)
        existing = QFileInfo(existing).absolutePath();
    return existing;
}

// Why the folder that is to hold `path` cannot be made, or nothing where it exists.
std::optional<RecordProblem> prepareFolder(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir())
        return std::nullopt;
    // The nearest part of the path that exists says why the rest cannot be made.
    const QString existing = nearestExisting(folder);
    if (!QFileInfo(existing).isDir())
        return RecordProblem{RecordProblem::Kind::ThroughAFile, existing, {}};
    if (QDir().mkpath(folder))
        return std::nullopt;
    if (!mayWrite(existing))
        return RecordProblem{RecordProblem::Kind::ReadOnly, existing, {}};
    return RecordProblem{RecordProblem::Kind::FolderNotCreatable, folder, {}};
}

// Step i takes a file from version i to version i + 1. A version is added by adding its
// step at the end and raising kRecordSchemaVersion; a step already released never changes.
const std::array<std::vector<const char*>, kRecordSchemaVersion> kSchemaSteps = {{
    // 0 → 1: the answers of the tests.
    {"CREATE TABLE answer ("
     " id INTEGER PRIMARY KEY,"
     " learner TEXT NOT NULL,"
     " answered_at TEXT NOT NULL,"
     " quiz_started_at TEXT NOT NULL,"
     " multiplicand INTEGER NOT NULL  CHECK (multiplicand BETWEEN 0 AND 9),"
     " multiplier INTEGER NOT NULL CHECK (multiplier BETWEEN 0 AND 9),"
     " answer INTEGER NOT NULL CHECK (answer BETWEEN 0 AND 99),"
     " correct INTEGER NOT NULL CHECK (correct IN (0, 1)),"
     " milliseconds INTEGER NOT NULL CHECK (milliseconds >= 0))",
     "CREATE INDEX answer_by_learner ON answer (learner, id)"},
    // 1 → 2: the order each question was asked in (0, unknown, for the answers before).
    {"ALTER TABLE answer ADD COLUMN asked_order INTEGER NOT NULL DEFAULT 0 CHECK (asked_order BETWEEN 0 AND 5)"},
    // 2 → 3: what a class server needs (record/class_ledger.h): the file's random id, what
    // each server holds, and answer ids never handed out twice. SQLite cannot add
    // AUTOINCREMENT to a table, so the answers move to a new one with their ids; copying
    // them sets its counter to the largest.
    {"CREATE TABLE record_origin (device TEXT NOT NULL)",
     // 128 random bits written as a UUID, the type the class server keeps them in.
     "INSERT INTO record_origin (device) SELECT lower(substr(h, 1, 8) || '-' || substr(h, 9, 4) || '-' ||"
     " substr(h, 13, 4) || '-' || substr(h, 17, 4) || '-' || substr(h, 21)) FROM (SELECT hex(randomblob(16)) AS h)",
     "CREATE TABLE class_sent (server TEXT PRIMARY KEY, through_id INTEGER NOT NULL)",
     "CREATE TABLE answer_v3 ("
     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
     " learner TEXT NOT NULL,"
     " answered_at TEXT NOT NULL,"
     " quiz_started_at TEXT NOT NULL,"
     " multiplicand INTEGER NOT NULL CHECK (multiplicand BETWEEN 0 AND 9),"
     " multiplier INTEGER NOT NULL CHECK (multiplier BETWEEN 0 AND 9),"
     " answer INTEGER NOT NULL CHECK (answer BETWEEN 0 AND 99),"
     " correct INTEGER NOT NULL CHECK (correct IN (0, 1)),"
     " milliseconds INTEGER NOT NULL CHECK (milliseconds >= 0),"
     " asked_order INTEGER NOT NULL DEFAULT 0 CHECK (asked_order BETWEEN 0 AND 5))",
     "INSERT INTO answer_v3 (id, learner, answered_at, quiz_started_at, multiplicand, multiplier, answer, correct,"
     " milliseconds, asked_order) SELECT id, learner, answered_at, quiz_started_at, multiplicand, multiplier, answer,"
     " correct, milliseconds, asked_order FROM answer",
     "DROP TABLE answer", "ALTER TABLE answer_v3 RENAME TO answer",
     "CREATE INDEX answer_by_learner ON answer (learner, id)"},
    // 3 → 4: what each answer was given in (0, the tests, for the answers before), and
    // the timed check's unanswered questions, wrong with no value. The answer may now be
    // NULL, which SQLite cannot allow in a column it has, so the answers move to a new
    // table with their ids; the counter moves with them, as a learner removed may have
    // taken the highest ids, which are never handed out again.
    {"CREATE TABLE answer_v4 ("
     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
     " learner TEXT NOT NULL,"
     " answered_at TEXT NOT NULL,"
     " quiz_started_at TEXT NOT NULL,"
     " multiplicand INTEGER NOT NULL CHECK (multiplicand BETWEEN 0 AND 9),"
     " multiplier INTEGER NOT NULL CHECK (multiplier BETWEEN 0 AND 9),"
     " answer INTEGER CHECK (answer BETWEEN 0 AND 99),"
     " correct INTEGER NOT NULL CHECK (correct IN (0, 1)),"
     " milliseconds INTEGER NOT NULL CHECK (milliseconds >= 0),"
     " asked_order INTEGER NOT NULL DEFAULT 0 CHECK (asked_order BETWEEN 0 AND 5),"
     " activity INTEGER NOT NULL DEFAULT 0 CHECK (activity BETWEEN 0 AND 2),"
     " CHECK (answer IS NOT NULL OR correct = 0))",
     "INSERT INTO answer_v4 (id, learner, answered_at, quiz_started_at, multiplicand, multiplier, answer, correct,"
     " milliseconds, asked_order) SELECT id, learner, answered_at, quiz_started_at, multiplicand, multiplier, answer,"
     " correct, milliseconds, asked_order FROM answer",
     "UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = 'answer')"
     " WHERE name = 'answer_v4' AND seq < (SELECT seq FROM sqlite_sequence WHERE name = 'answer')",
     "INSERT INTO sqlite_sequence (name, seq) SELECT 'answer_v4', seq FROM sqlite_sequence WHERE name = 'answer'"
     " AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'answer_v4')",
     "DROP TABLE answer", "ALTER TABLE answer_v4 RENAME TO answer",
     "CREATE INDEX answer_by_learner ON answer (learner, id)"},
}};

} // namespace

bool mayWrite(const QString& path)
{
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

QString defaultRecordPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/record.sqlite");
}

RecordFile::RecordFile(QString path, const WallClock& clock)
    : m_path(std::move(path)), m_clock(clock), m_connectionName(nextConnectionName())
{}

RecordFile::~RecordFile()
{
    close();
}

void RecordFile::close()
{
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_claim.reset();
    m_writable = false;
}

RecordProblem RecordFile::problemOf(const QSqlError& error) const
{
    switch (sqliteCode(error)) {
    case kSqliteReadOnly: return {RecordProblem::Kind::ReadOnly, m_path, {}};
    case kSqliteFull: return {RecordProblem::Kind::DiskFull, m_path, {}};
    // A full disk often shows first as the index file beside the record failing to
    // grow, which SQLite calls an I/O error; the free space tells the two apart.
    case kSqliteIoError:
        if (QStorageInfo(QFileInfo(m_path).absolutePath()).bytesAvailable() < kRoomForAnAnswer)
            return {RecordProblem::Kind::DiskFull, m_path, {}};
        break;
    case kSqliteCorrupt:
    case kSqliteNotADatabase: return {RecordProblem::Kind::Damaged, m_path, error.databaseText()};
    default: break;
    }
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return {RecordProblem::Kind::Other, m_path, text};
}

std::optional<RecordProblem> RecordFile::open(Access access)
{
    if (m_db.isValid() && m_db.isOpen() && (access == Access::Read || m_writable))
        return std::nullopt;
    close();
    if (auto problem = checkPlace(m_path))
        return problem;
    if (access == Access::Read && !QFileInfo::exists(m_path))
        return RecordProblem{RecordProblem::Kind::NoRecord, m_path, {}};
    if (access == Access::Write) {
        if (auto problem = prepareFolder(m_path))
            return problem;
    }
    m_claim.emplace(m_path);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (!m_db.isValid())
        return RecordProblem{RecordProblem::Kind::Other, m_path, QStringLiteral("Qt's SQLite driver is missing")};
    m_db.setDatabaseName(m_path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (access == Access::Read)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    m_db.setConnectOptions(options);
    if (!m_db.open()) {
        const QFileInfo folder(QFileInfo(m_path).absolutePath());
        RecordProblem problem = problemOf(m_db.lastError());
        if (access == Access::Write && !QFileInfo::exists(m_path) && !mayWrite(folder.absoluteFilePath()))
            problem = {RecordProblem::Kind::ReadOnly, folder.absoluteFilePath(), {}};
        close();
        return problem;
    }
    if (auto problem = checkOpened(access)) {
        close();
        return problem;
    }
    m_writable = access == Access::Write;
    return std::nullopt;
}

std::optional<RecordProblem> RecordFile::checkOpened(Access access)
{
    QSqlQuery query(m_db);
    // SQLite reads the file only now: a file that is not a database fails here.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return problemOf(query.lastError());
    const int version = query.value(0).toInt();
    if (version > kRecordSchemaVersion)
        return RecordProblem{RecordProblem::Kind::NewerProgram, m_path, QString::number(version)};
    if (version >= 1 && access == Access::Write) {
        // Damage in a page the first answer does not touch would otherwise show only
        // when the record is read; it is cheaper to find now and move the file aside.
        if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
            return problemOf(query.lastError());
        if (query.value(0).toString() != QLatin1String("ok"))
            return RecordProblem{RecordProblem::Kind::Damaged, m_path, query.value(0).toString()};
    }
    if (version == 0) {
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return problemOf(query.lastError());
        if (query.value(0).toInt() > 0)
            return RecordProblem{RecordProblem::Kind::NotARecord, m_path, {}};
        if (access == Access::Read)
            return std::nullopt; // an empty file: no answers
    }
    if (access == Access::Read)
        return std::nullopt;
    // WAL stays with the file once set. Setting it needs the file to itself, and SQLite
    // refuses that at once, without its busy timeout, while a second copy is creating
    // the same new file; so it is tried again for as long as the timeout would wait.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode")) || !query.next())
        return problemOf(query.lastError());
    // WAL needs every writer on one machine: on a share, the rollback journal.
    const bool onShare = isOnNetworkFilesystem(m_path);
    if (onShare && query.value(0).toString() == QLatin1String("wal")) {
        if (!query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")))
            return problemOf(query.lastError());
    } else if (!onShare && query.value(0).toString() != QLatin1String("wal")) {
        QElapsedTimer waited;
        waited.start();
        while (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))) {
            if (!isBusy(query.lastError()) || waited.elapsed() > kBusyTimeoutMs)
                return problemOf(query.lastError());
            QThread::msleep(20);
        }
    }
    query.finish();
    return createSchema();
}

std::optional<RecordProblem> RecordFile::createSchema()
{
    QSqlQuery query(m_db);
    // IMMEDIATE: a second copy creating the same new file waits here, then finds the
    // schema made and leaves it.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return problemOf(query.lastError());
    const auto fail = [this, &query] {
        RecordProblem problem = problemOf(query.lastError());
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        return problem;
    };
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return fail();
    const int version = query.value(0).toInt();
    if (version > kRecordSchemaVersion) {
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        return RecordProblem{RecordProblem::Kind::NewerProgram, m_path, QString::number(version)};
    }
    if (version == 0) {
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return fail();
        if (query.value(0).toInt() > 0) {
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
            return RecordProblem{RecordProblem::Kind::NotARecord, m_path, {}};
        }
    }
    for (int step = version; step < kRecordSchemaVersion; ++step) {
        for (const char* statement : kSchemaSteps[static_cast<std::size_t>(step)]) {
            if (!query.exec(QString::fromLatin1(statement)))
                return fail();
        }
    }
    if (version < kRecordSchemaVersion &&
        !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kRecordSchemaVersion)))
        return fail();
    if (!query.exec(QStringLiteral("COMMIT")))
        return fail();
    return std::nullopt;
}

std::optional<RecordProblem> RecordFile::checkWritable() const
{
    if (auto problem = checkPlace(m_path))
        return problem;
    const QFileInfo file(m_path);
    // SQLite's log and index are made beside the record: its folder must take files.
    const QFileInfo folder(nearestExisting(file.absolutePath()));
    if (!folder.isDir())
        return RecordProblem{RecordProblem::Kind::ThroughAFile, folder.absoluteFilePath(), {}};
    if (file.exists() && !mayWrite(m_path))
        return RecordProblem{RecordProblem::Kind::ReadOnly, m_path, {}};
    if (!mayWrite(folder.absoluteFilePath()))
        return RecordProblem{RecordProblem::Kind::ReadOnly, folder.absoluteFilePath(), {}};
    return std::nullopt;
}

std::optional<RecordProblem> RecordFile::moveAside()
{
    close();
    const QFileInfo file(m_path);
    const QString stamp = QDateTime::fromMSecsSinceEpoch(m_clock.msSinceEpoch(), Qt::UTC)
                              .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    QString target;
    for (int n = 1;; ++n) {
        const QString extra = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        target = file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".damaged-") +
                 stamp + extra + suffix;
        if (!QFileInfo::exists(target))
            break;
    }
    if (!QFile::rename(m_path, target)) {
        const QFileInfo folder(file.absolutePath());
        if (!mayWrite(folder.absoluteFilePath()))
            return RecordProblem{RecordProblem::Kind::ReadOnly, folder.absoluteFilePath(), {}};
        return RecordProblem{RecordProblem::Kind::Other, m_path, QStringLiteral("damaged, and cannot be moved aside")};
    }
    // The write-ahead log holds the latest answers of the damaged file: it goes with it.
    for (const char* journal : {"-wal", "-shm"}) {
        if (QFileInfo::exists(m_path + QLatin1String(journal)))
            QFile::rename(m_path + QLatin1String(journal), target + QLatin1String(journal));
    }
    m_movedAside = target;
    return std::nullopt;
}

bool RecordFile::hasAnswers() const
{
    return m_db.tables().contains(QStringLiteral("answer"));
}

int RecordFile::schemaVersion() const
{
    QSqlQuery query(m_db);
    return query.exec(QStringLiteral("PRAGMA user_version")) && query.next() ? query.value(0).toInt() : 0;
}

} // namespace tamireso
