#include "record/class_ledger.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <atomic>

namespace tamireso {

namespace {

// Long enough for the writer's one-answer transaction on a slow disk; the ledger waits
// on the sync's thread, never the window's.
constexpr int kBusyTimeoutMs = 10000;

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tamireso-ledger-%1").arg(++counter);
}

std::optional<QSqlError> run(QSqlQuery& query, const QString& sql)
{
    if (!query.exec(sql))
        return query.lastError();
    return std::nullopt;
}

// The answer table as the record wrote it, rebuilt with AUTOINCREMENT. Its statement is
// taken from the file itself, so that columns a later record version added come along;
// a statement not in the form the record writes is left alone with an error rather
// than guessed at.
std::optional<QSqlError> makeIdsNeverReused(QSqlQuery& query)
{
    if (!query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'answer'")))
        return query.lastError();
    if (!query.next())
        return std::nullopt; // no answers yet: nothing to rebuild
    QString create = query.value(0).toString();
    if (create.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
        return std::nullopt;
    const QString table = QStringLiteral("CREATE TABLE answer (");
    const QString key = QStringLiteral("id INTEGER PRIMARY KEY,");
    if (!create.startsWith(table) || create.count(key) != 1)
        return QSqlError(QStringLiteral("the answer table is not in the form this program writes"), create,
                         QSqlError::StatementError);
    create.replace(0, table.size(), QStringLiteral("CREATE TABLE answer_rebuilt ("));
    create.replace(key, QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT,"));
    QStringList indexes;
    if (!query.exec(QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'answer' AND sql NOT NULL")))
        return query.lastError();
    while (query.next())
        indexes.append(query.value(0).toString());
    query.finish();
    // Copying with the ids as they are sets AUTOINCREMENT's counter to the largest.
    for (const QString& sql :
         {create, QStringLiteral("INSERT INTO answer_rebuilt SELECT * FROM answer"),
          QStringLiteral("DROP TABLE answer"), QStringLiteral("ALTER TABLE answer_rebuilt RENAME TO answer")}) {
        if (auto error = run(query, sql))
            return error;
    }
    for (const QString& sql : indexes) {
        if (auto error = run(query, sql))
            return error;
    }
    return std::nullopt;
}

} // namespace

std::optional<QSqlError> addClassLedger(QSqlDatabase& db)
{
    QSqlQuery query(db);
    const QStringList tables = db.tables();
    if (!tables.contains(QStringLiteral("record_origin"))) {
        if (auto error = run(query, QStringLiteral("CREATE TABLE record_origin (device TEXT NOT NULL)")))
            return error;
        query.prepare(QStringLiteral("INSERT INTO record_origin (device) VALUES (?)"));
        query.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!query.exec())
            return query.lastError();
    }
    if (!tables.contains(QStringLiteral("class_sent"))) {
        if (auto error = run(query, QStringLiteral("CREATE TABLE class_sent (server TEXT PRIMARY KEY,"
                                                   " through_id INTEGER NOT NULL)")))
            return error;
    }
    return makeIdsNeverReused(query);
}

ClassLedger::ClassLedger(QString recordPath) : m_path(std::move(recordPath)), m_connectionName(nextConnectionName())
{}

ClassLedger::~ClassLedger()
{
    close();
}

void ClassLedger::close()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

RecordProblem ClassLedger::problemOf(const QSqlError& error) const
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return {RecordProblem::Kind::Other, m_path, text};
}

std::optional<RecordProblem> ClassLedger::open(bool& ready)
{
    ready = false;
    if (m_db.isValid() && m_db.isOpen() && !m_device.isEmpty()) {
        ready = true;
        return std::nullopt;
    }
    close();
    // The record is created by its writer at the first answer, never here.
    if (!QFileInfo::exists(m_path))
        return std::nullopt;
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(m_path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!m_db.open()) {
        const RecordProblem problem = problemOf(m_db.lastError());
        close();
        return problem;
    }
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        const RecordProblem problem = problemOf(query.lastError());
        close();
        return problem;
    }
    const int version = query.value(0).toInt();
    if (version > kRecordSchemaVersion) {
        close();
        return RecordProblem{RecordProblem::Kind::NewerProgram, m_path, QString::number(version)};
    }
    if (version == 0 || !m_db.tables().contains(QStringLiteral("answer"))) {
        close();
        return std::nullopt; // not written yet
    }
    // IMMEDIATE: two programs on one record add the ledger once.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        const RecordProblem problem = problemOf(query.lastError());
        close();
        return problem;
    }
    if (auto error = addClassLedger(m_db)) {
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        close();
        return problemOf(*error);
    }
    if (!query.exec(QStringLiteral("COMMIT")) || !query.exec(QStringLiteral("SELECT device FROM record_origin")) ||
        !query.next()) {
        const RecordProblem problem = problemOf(query.lastError());
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        close();
        return problem;
    }
    m_device = query.value(0).toString();
    ready = true;
    return std::nullopt;
}

std::optional<RecordProblem> ClassLedger::device(QString& id)
{
    bool ready = false;
    auto problem = open(ready);
    id = ready ? m_device : QString();
    return problem;
}

std::optional<RecordProblem> ClassLedger::unsent(const QString& server, int most, std::vector<LedgerAnswer>& answers)
{
    answers.clear();
    bool ready = false;
    if (auto problem = open(ready); problem || !ready)
        return problem;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, learner, answered_at, quiz_started_at, multiplicand, multiplier, answer,"
                                 " correct, milliseconds FROM answer"
                                 " WHERE id > coalesce((SELECT through_id FROM class_sent WHERE server = ?), 0)"
                                 " ORDER BY id LIMIT ?"));
    query.addBindValue(server);
    query.addBindValue(most);
    if (!query.exec())
        return problemOf(query.lastError());
    while (query.next()) {
        LedgerAnswer answer;
        answer.id = query.value(0).toLongLong();
        answer.row.learner = query.value(1).toString();
        answer.row.answeredAt = QDateTime::fromString(query.value(2).toString(), Qt::ISODateWithMs);
        answer.row.quizStartedAt = QDateTime::fromString(query.value(3).toString(), Qt::ISODateWithMs);
        answer.row.multiplicand = query.value(4).toInt();
        answer.row.multiplier = query.value(5).toInt();
        answer.row.given = query.value(6).toInt();
        answer.row.correct = query.value(7).toInt() != 0;
        answer.row.milliseconds = query.value(8).toLongLong();
        answers.push_back(answer);
    }
    if (query.lastError().isValid())
        return problemOf(query.lastError());
    return std::nullopt;
}

std::optional<RecordProblem> ClassLedger::markSent(const QString& server, qint64 throughId)
{
    bool ready = false;
    if (auto problem = open(ready); problem || !ready)
        return problem;
    QSqlQuery query(m_db);
    // Never backwards: a slower copy of the sync on the same record must not undo a
    // faster one's mark.
    query.prepare(
        QStringLiteral("INSERT INTO class_sent (server, through_id) VALUES (?, ?)"
                       " ON CONFLICT (server) DO UPDATE SET through_id = max(through_id, excluded.through_id)"));
    query.addBindValue(server);
    query.addBindValue(throughId);
    if (!query.exec())
        return problemOf(query.lastError());
    return std::nullopt;
}

} // namespace tamireso
