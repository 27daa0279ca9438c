#include "record/class_ledger.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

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

} // namespace

ClassLedger::ClassLedger(QString recordPath) : m_path(std::move(recordPath)), m_connectionName(nextConnectionName())
{}

ClassLedger::~ClassLedger()
{
    close();
}

void ClassLedger::close()
{
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_claim.reset();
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
    m_claim.emplace(m_path);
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
    // The writer brings the file to this version at its first answer of the session;
    // until then the ledger's tables may be missing, and there is nothing new to send.
    if (version < kRecordSchemaVersion) {
        close();
        return std::nullopt;
    }
    if (!query.exec(QStringLiteral("SELECT device FROM record_origin")) || !query.next()) {
        const RecordProblem problem = problemOf(query.lastError());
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
                                 " correct, milliseconds, activity, asked_order FROM answer"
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
        answer.row.fact = {query.value(4).toInt(), query.value(5).toInt()};
        answer.row.given = query.isNull(6) ? std::nullopt : std::optional<int>(query.value(6).toInt());
        answer.row.correct = query.value(7).toInt() != 0;
        answer.row.milliseconds = query.value(8).toLongLong();
        const int activity = query.value(9).toInt();
        answer.row.activity = activity >= 0 && activity <= static_cast<int>(AnswerActivity::HundredGrid)
                                  ? static_cast<AnswerActivity>(activity)
                                  : AnswerActivity::Test;
        const int order = query.value(10).toInt();
        answer.row.order = order >= 0 && order <= static_cast<int>(AnswerOrder::Practice)
                               ? static_cast<AnswerOrder>(order)
                               : AnswerOrder::Unknown;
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

std::optional<RecordProblem> ClassLedger::forget(const QString& learner, const QDateTime& erasedAt, int& removed)
{
    removed = 0;
    bool ready = false;
    if (auto problem = open(ready); problem || !ready)
        return problem;
    QSqlQuery query(m_db);
    // The record keeps its times as UTC text with milliseconds, which sort as times.
    query.prepare(QStringLiteral("DELETE FROM answer WHERE learner = ? AND answered_at <= ?"));
    query.addBindValue(learner.isNull() ? QStringLiteral("") : learner);
    query.addBindValue(erasedAt.toUTC().toString(Qt::ISODateWithMs));
    if (!query.exec())
        return problemOf(query.lastError());
    removed = query.numRowsAffected();
    return std::nullopt;
}

std::optional<RecordProblem> ClassLedger::rename(const QString& from, const QString& to, const QDateTime& renamedAt,
                                                 int& renamed)
{
    renamed = 0;
    bool ready = false;
    if (auto problem = open(ready); problem || !ready)
        return problem;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE answer SET learner = ? WHERE learner = ? AND answered_at <= ?"));
    query.addBindValue(to.isNull() ? QStringLiteral("") : to);
    query.addBindValue(from.isNull() ? QStringLiteral("") : from);
    query.addBindValue(renamedAt.toUTC().toString(Qt::ISODateWithMs));
    if (!query.exec())
        return problemOf(query.lastError());
    renamed = query.numRowsAffected();
    return std::nullopt;
}

} // namespace tamireso
