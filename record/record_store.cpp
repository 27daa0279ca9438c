#include "record/record_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>

#include <atomic>
#include <cstdio>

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

// The longest name of one file most file systems take, in bytes.
constexpr qsizetype kLongestFileName = 255;

// Every SQLite database begins with these 16 bytes.
constexpr char kSqliteHeader[] = "SQLite format 3";

// A file that is there but is not for SQLite: someone else's (a class list, a CSV
// named by mistake). An empty file, or one that begins as SQLite's do (a record cut
// short included), may be a record.
bool isSomeoneElsesFile(const QString& path)
{
    QFile file(path);
    if (file.size() == 0 || !file.open(QIODevice::ReadOnly))
        return false; // SQLite says what is wrong with one it cannot read
    const QByteArray start = file.read(sizeof kSqliteHeader);
    return start != QByteArray(kSqliteHeader, sizeof kSqliteHeader).left(start.size());
}

// What `path` itself is, where it is there: a folder, or a file of someone else's.
std::optional<RecordProblem> checkPlace(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return RecordProblem{RecordProblem::Kind::IsAFolder, path, {}};
    if (file.exists() && isSomeoneElsesFile(path))
        return RecordProblem{RecordProblem::Kind::NotSQLite, path, {}};
    return std::nullopt;
}

// Whether this program may write `path`: with its effective rights, as the write
// itself will be made (QFileInfo asks with the real ones, which for a process that
// started as root and gave up its rights say yes where the write fails).
bool mayWrite(const QString& path)
{
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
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
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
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

// A null QString binds as SQL's NULL; a learner without a name is the empty text.
QString nameText(const QString& name)
{
    return name.isNull() ? QStringLiteral("") : name;
}

QString utcText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
void appendCsvField(QByteArray& line, const QString& field)
{
    const QByteArray utf8 = field.toUtf8();
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n') && !utf8.contains('\r')) {
        line += utf8;
        return;
    }
    line += '"';
    for (const char c : utf8) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

} // namespace

QString defaultRecordPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/record.sqlite");
}

QString RecordProblem::forWindow() const
{
    switch (kind) {
    case Kind::FolderNotCreatable: return QStringLiteral("フォルダー %1 をつくれません").arg(path);
    case Kind::ThroughAFile: return QStringLiteral("%1 はフォルダーではありません").arg(path);
    case Kind::IsAFolder: return QStringLiteral("%1 はフォルダーです。ファイルのなまえをえらんでください").arg(path);
    case Kind::NameTooLong: return QStringLiteral("ファイルのなまえが ながすぎます（%1）").arg(path);
    case Kind::NoFolder: return QStringLiteral("フォルダー %1 が ありません").arg(path);
    case Kind::NotSQLite:
        return QStringLiteral("%1 は Tamireso のきろくではありません（そのままにしてあります）").arg(path);
    case Kind::ReadOnly: return QStringLiteral("%1 にかきこめません").arg(path);
    case Kind::DiskFull: return QStringLiteral("ディスクがいっぱいです（%1）").arg(path);
    case Kind::NewerProgram: return QStringLiteral("%1 はあたらしい Tamireso のきろくです").arg(path);
    case Kind::NotARecord: return QStringLiteral("%1 は Tamireso のきろくではありません").arg(path);
    case Kind::Damaged: return QStringLiteral("%1 がこわれています").arg(path);
    case Kind::NoRecord: return QStringLiteral("%1 はまだありません").arg(path);
    case Kind::Other: break;
    }
    // What the system or SQLite said is English: the window says what failed in its
    // own words, and the command line keeps the detail.
    return QStringLiteral("%1 を つかえませんでした").arg(path);
}

QString RecordProblem::forCommandLine() const
{
    switch (kind) {
    case Kind::FolderNotCreatable: return QStringLiteral("cannot create the folder %1").arg(path);
    case Kind::ThroughAFile: return QStringLiteral("%1 is not a folder").arg(path);
    case Kind::IsAFolder: return QStringLiteral("%1 is a folder; a file is needed").arg(path);
    case Kind::NameTooLong: return QStringLiteral("%1: the file's name is too long").arg(path);
    case Kind::NoFolder: return QStringLiteral("there is no folder %1").arg(path);
    case Kind::NotSQLite:
        return QStringLiteral("%1 is not a Tamireso record (not an SQLite file); it was left as it is").arg(path);
    case Kind::ReadOnly: return QStringLiteral("%1 is read-only").arg(path);
    case Kind::DiskFull: return QStringLiteral("the disk is full (%1)").arg(path);
    case Kind::NewerProgram:
        return QStringLiteral("%1 was written by a newer Tamireso (record version %2; this one knows %3)")
            .arg(path, detail)
            .arg(kRecordSchemaVersion);
    case Kind::NotARecord: return QStringLiteral("%1 is not a Tamireso record").arg(path);
    case Kind::Damaged: return QStringLiteral("%1 is damaged: %2").arg(path, detail);
    case Kind::NoRecord: return QStringLiteral("there is no record at %1").arg(path);
    case Kind::Other: break;
    }
    return QStringLiteral("%1: %2").arg(path, detail);
}

RecordStore::RecordStore(QString path) : m_path(std::move(path)), m_connectionName(nextConnectionName())
{}

RecordStore::~RecordStore()
{
    close();
}

void RecordStore::close()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_writable = false;
}

RecordProblem RecordStore::problemOf(const QSqlError& error) const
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

std::optional<RecordProblem> RecordStore::open(Access access)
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

std::optional<RecordProblem> RecordStore::checkOpened(Access access)
{
    QSqlQuery query(m_db);
    // SQLite reads the file only now: a file that is not a database fails here.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return problemOf(query.lastError());
    const int version = query.value(0).toInt();
    if (version > kRecordSchemaVersion)
        return RecordProblem{RecordProblem::Kind::NewerProgram, m_path, QString::number(version)};
    if (version == kRecordSchemaVersion && access == Access::Write) {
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
    if (query.value(0).toString() != QLatin1String("wal")) {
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

std::optional<RecordProblem> RecordStore::createSchema()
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
    if (version == 0) {
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return fail();
        if (query.value(0).toInt() > 0) {
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
            return RecordProblem{RecordProblem::Kind::NotARecord, m_path, {}};
        }
        const bool created =
            query.exec(QStringLiteral("CREATE TABLE answer ("
                                      " id INTEGER PRIMARY KEY,"
                                      " learner TEXT NOT NULL,"
                                      " answered_at TEXT NOT NULL,"
                                      " quiz_started_at TEXT NOT NULL,"
                                      " multiplicand INTEGER NOT NULL"
                                      "  CHECK (multiplicand BETWEEN 0 AND 9),"
                                      " multiplier INTEGER NOT NULL CHECK (multiplier BETWEEN 0 AND 9),"
                                      " answer INTEGER NOT NULL CHECK (answer BETWEEN 0 AND 99),"
                                      " correct INTEGER NOT NULL CHECK (correct IN (0, 1)),"
                                      " milliseconds INTEGER NOT NULL CHECK (milliseconds >= 0))")) &&
            query.exec(QStringLiteral("CREATE INDEX answer_by_learner ON answer (learner, id)")) &&
            query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kRecordSchemaVersion));
        if (!created)
            return fail();
    } else if (version > kRecordSchemaVersion) {
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        return RecordProblem{RecordProblem::Kind::NewerProgram, m_path, QString::number(version)};
    }
    if (!query.exec(QStringLiteral("COMMIT")))
        return fail();
    return std::nullopt;
}

std::optional<RecordProblem> RecordStore::moveAside()
{
    close();
    const QFileInfo file(m_path);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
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
    m_tallies.clear();
    return std::nullopt;
}

std::optional<RecordProblem> RecordStore::checkWritable() const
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

std::optional<RecordProblem> RecordStore::append(const AnswerRow& row)
{
    m_movedAside.clear();
    // A damaged file is moved aside once; a new file that is damaged at once is a
    // problem of the place, not of the record.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<RecordProblem> problem = open(Access::Write);
        if (!problem) {
            QSqlQuery insert(m_db);
            insert.prepare(QStringLiteral("INSERT INTO answer (learner, answered_at, quiz_started_at, multiplicand,"
                                          " multiplier, answer, correct, milliseconds)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            insert.addBindValue(nameText(row.learner));
            insert.addBindValue(utcText(row.answeredAt));
            insert.addBindValue(utcText(row.quizStartedAt));
            insert.addBindValue(row.multiplicand);
            insert.addBindValue(row.multiplier);
            insert.addBindValue(row.given);
            insert.addBindValue(row.correct ? 1 : 0);
            insert.addBindValue(row.milliseconds);
            // Outside a transaction, the one INSERT is a transaction of its own.
            if (insert.exec())
                return std::nullopt;
            problem = problemOf(insert.lastError());
        }
        if (problem->kind != RecordProblem::Kind::Damaged || attempt > 0)
            return problem;
        if (auto notMoved = moveAside())
            return notMoved;
    }
    return std::nullopt;
}

std::optional<RecordProblem> RecordStore::learners(QStringList& names)
{
    names.clear();
    if (auto problem = open(Access::Read))
        return problem->kind == RecordProblem::Kind::NoRecord ? std::nullopt : problem;
    if (!m_db.tables().contains(QStringLiteral("answer")))
        return std::nullopt;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT learner FROM answer GROUP BY learner ORDER BY max(id) DESC")))
        return problemOf(query.lastError());
    while (query.next())
        names.append(query.value(0).toString());
    return std::nullopt;
}

std::optional<RecordProblem> RecordStore::progressOf(const QString& learner, Progress& progress)
{
    progress = Progress{};
    if (auto problem = open(Access::Read))
        return problem->kind == RecordProblem::Kind::NoRecord ? std::nullopt : problem;
    if (!m_db.tables().contains(QStringLiteral("answer")))
        return std::nullopt;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT max(id) FROM answer")) || !query.next())
        return problemOf(query.lastError());
    const qint64 lastId = query.value(0).toLongLong();
    LearnerTally& known = m_tallies[nameText(learner)];
    // Fewer answers than read before: the file was replaced; start again.
    if (lastId < known.lastId)
        m_tallies.clear();
    LearnerTally& tally = m_tallies[nameText(learner)];

    query.prepare(QStringLiteral("SELECT id, quiz_started_at, multiplicand, multiplier, correct, milliseconds"
                                 " FROM answer WHERE learner = ? AND id > ? ORDER BY id"));
    query.addBindValue(nameText(learner));
    query.addBindValue(tally.lastId);
    if (!query.exec())
        return problemOf(query.lastError());
    // One test's answers follow each other, so the test's number changes seldom; the
    // table of tests seen is searched only when it does.
    QString lastQuiz;
    int lastNumber = -1;
    while (query.next()) {
        const QString quiz = query.value(1).toString();
        if (lastNumber < 0 || quiz != lastQuiz) {
            lastNumber = tally.quizNumbers.value(quiz, -1);
            if (lastNumber < 0) {
                lastNumber = static_cast<int>(tally.quizNumbers.size());
                tally.quizNumbers.insert(quiz, lastNumber);
            }
            lastQuiz = quiz;
        }
        tally.tally.add({query.value(2).toInt(), query.value(3).toInt(), query.value(4).toInt() != 0,
                         query.value(5).toLongLong(), lastNumber});
        tally.lastId = query.value(0).toLongLong();
    }
    if (query.lastError().isValid())
        return problemOf(query.lastError());
    progress = tally.tally.progress();
    return std::nullopt;
}

std::optional<RecordProblem> RecordStore::writeCsv(QIODevice& out, const std::optional<QString>& learner)
{
    if (auto problem = open(Access::Read))
        return problem;
    // The byte-order mark first: the spreadsheet programs common in Japan read a CSV
    // as UTF-8 only behind one, and otherwise show every name as mojibake.
    const QByteArray header = "\xEF\xBB\xBF"
                              "learner,answered_at,multiplicand,multiplier,answer,correct,milliseconds\r\n";
    if (out.write(header) != header.size())
        return RecordProblem{RecordProblem::Kind::Other, {}, out.errorString()};
    if (!m_db.tables().contains(QStringLiteral("answer")))
        return std::nullopt;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT learner, answered_at, multiplicand, multiplier, answer, correct, milliseconds"
                                 " FROM answer%1 ORDER BY id")
                      .arg(learner ? QStringLiteral(" WHERE learner = ?") : QString()));
    if (learner)
        query.addBindValue(nameText(*learner));
    if (!query.exec())
        return problemOf(query.lastError());
    QByteArray line;
    while (query.next()) {
        line.clear();
        appendCsvField(line, query.value(0).toString());
        line += ',';
        line += query.value(1).toString().toUtf8();
        for (int column = 2; column < 7; ++column) {
            line += ',';
            line += QByteArray::number(query.value(column).toLongLong());
        }
        line += "\r\n";
        if (out.write(line) != line.size())
            return RecordProblem{RecordProblem::Kind::Other, {}, out.errorString()};
    }
    if (query.lastError().isValid())
        return problemOf(query.lastError());
    return std::nullopt;
}

namespace {

// Why the CSV file cannot be made, in the words the window and the command line use;
// what the system says stays as the detail.
RecordProblem csvFileProblem(const QString& csvPath, const QString& systemSays)
{
    const QFileInfo file(csvPath);
    if (file.isDir())
        return {RecordProblem::Kind::IsAFolder, csvPath, {}};
    if (file.fileName().toLocal8Bit().size() > kLongestFileName)
        return {RecordProblem::Kind::NameTooLong, csvPath, {}};
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return {RecordProblem::Kind::NoFolder, folder.absoluteFilePath(), {}};
    if (!mayWrite(folder.absoluteFilePath()) || (file.exists() && !mayWrite(csvPath)))
        return {RecordProblem::Kind::ReadOnly, file.exists() ? csvPath : folder.absoluteFilePath(), {}};
    return {RecordProblem::Kind::Other, csvPath, systemSays};
}

} // namespace

std::optional<RecordProblem> exportCsv(RecordStore& store, const QString& csvPath,
                                       const std::optional<QString>& learner)
{
    QSaveFile csv(csvPath);
    if (QFileInfo(csvPath).isDir() || !csv.open(QIODevice::WriteOnly))
        return csvFileProblem(csvPath, csv.errorString());
    if (auto problem = store.writeCsv(csv, learner)) {
        if (problem->path.isEmpty())
            problem->path = csvPath;
        csv.cancelWriting();
        return problem;
    }
    if (!csv.commit())
        return csvFileProblem(csvPath, csv.errorString());
    return std::nullopt;
}

std::optional<RecordProblem> exportRecord(const QString& recordPath, const QString& csvPath)
{
    RecordStore store(recordPath);
    if (csvPath == QLatin1String("-")) {
        QFile standardOutput;
        if (!standardOutput.open(stdout, QIODevice::WriteOnly))
            return RecordProblem{RecordProblem::Kind::Other, csvPath, standardOutput.errorString()};
        auto problem = store.writeCsv(standardOutput, std::nullopt);
        if (problem && problem->path.isEmpty())
            problem->path = QStringLiteral("standard output");
        return problem;
    }
    // Replaces a file of that name whole, as command lines do: the old one stays until
    // the new one is complete.
    return exportCsv(store, csvPath, std::nullopt);
}

} // namespace tamireso
