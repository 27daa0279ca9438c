#include "record/record_store.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace tamireso {

namespace {

// A null QString binds as SQL's NULL; a learner without a name is the empty text.
QString nameText(const QString& name)
{
    return name.isNull() ? QStringLiteral("") : name;
}

QString utcText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

RecordStore::RecordStore(QString path, const WallClock& clock) : m_file(std::move(path), clock)
{}

void GridCollector::add(const StoredAnswer& answer)
{
    if (answer.activity != AnswerActivity::HundredGrid)
        return;
    // A grid's answers are written together, so its start is the last one seen.
    if (m_grids.empty() || m_grids.back().finished.startedAt != answer.quizStartedAt)
        m_grids.push_back({0, {answer.quizStartedAt, {}, {}}});
    Grid& grid = m_grids.back();
    ++grid.cells;
    grid.finished.finishedAt = answer.answeredAt;
    grid.finished.figures.milliseconds += answer.milliseconds;
    if (!answer.correct)
        ++grid.finished.figures.mistakes;
}

std::vector<FinishedGrid> GridCollector::finishedGrids() const
{
    constexpr int kCells = 100;
    std::vector<FinishedGrid> grids;
    for (const Grid& grid : m_grids) {
        if (grid.cells == kCells)
            grids.push_back(grid.finished);
    }
    return grids;
}

std::vector<StoredGrid> GridCollector::grids() const
{
    std::vector<StoredGrid> grids;
    for (const FinishedGrid& grid : finishedGrids())
        grids.push_back(grid.figures);
    return grids;
}

std::optional<RecordProblem> RecordStore::append(const AnswerRow& row)
{
    m_file.forgetMovedAside();
    // A damaged file is moved aside once; a new file that is damaged at once is a
    // problem of the place, not of the record.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<RecordProblem> problem = m_file.open(RecordFile::Access::Write);
        if (!problem) {
            QSqlQuery insert(m_file.database());
            insert.prepare(QStringLiteral("INSERT INTO answer (learner, answered_at, quiz_started_at, multiplicand,"
                                          " multiplier, answer, correct, milliseconds, asked_order, activity)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            insert.addBindValue(nameText(row.learner));
            insert.addBindValue(utcText(row.answeredAt));
            insert.addBindValue(utcText(row.quizStartedAt));
            insert.addBindValue(row.fact.multiplicand);
            insert.addBindValue(row.fact.multiplier);
            // An unanswered question has no value: SQL's NULL.
            insert.addBindValue(row.given ? QVariant(*row.given) : QVariant(QMetaType::fromType<int>()));
            insert.addBindValue(row.correct ? 1 : 0);
            insert.addBindValue(row.milliseconds);
            insert.addBindValue(static_cast<int>(row.order));
            insert.addBindValue(static_cast<int>(row.activity));
            // Outside a transaction, the one INSERT is a transaction of its own.
            if (insert.exec())
                return std::nullopt;
            problem = m_file.problemOf(insert.lastError());
        }
        if (problem->kind != RecordProblem::Kind::Damaged || attempt > 0)
            return problem;
        if (auto notMoved = m_file.moveAside())
            return notMoved;
    }
    return std::nullopt;
}

std::optional<RecordProblem>
RecordStore::inOneTransaction(const std::function<std::optional<RecordProblem>(QSqlQuery&)>& change)
{
    // Writing creates a file; a change to learners has nothing to change without one.
    if (!QFileInfo::exists(m_file.path()))
        return std::nullopt;
    if (auto problem = m_file.open(RecordFile::Access::Write))
        return problem;
    QSqlQuery query(m_file.database());
    // IMMEDIATE: what is checked (the names, what was sent) cannot change before the
    // write that depends on it; another copy's next answer waits for the commit.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return m_file.problemOf(query.lastError());
    std::optional<RecordProblem> problem = change(query);
    query.finish();
    if (!problem && query.exec(QStringLiteral("COMMIT")))
        return std::nullopt;
    if (!problem)
        problem = m_file.problemOf(query.lastError());
    QSqlQuery(m_file.database()).exec(QStringLiteral("ROLLBACK"));
    return problem;
}

std::optional<RecordProblem> RecordStore::renameLearner(const QString& from, const QString& to, bool join,
                                                        RenameOutcome& outcome)
{
    outcome = RenameOutcome::Renamed;
    const QString newName = to.trimmed();
    if (newName.isEmpty()) {
        outcome = RenameOutcome::EmptyName;
        return std::nullopt;
    }
    if (newName == nameText(from))
        return std::nullopt;
    return inOneTransaction([&](QSqlQuery& query) -> std::optional<RecordProblem> {
        // An answer is on a server when its id is at most what that server holds.
        query.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM answer WHERE learner = ? AND id <= "
                                     "(SELECT coalesce(max(through_id), 0) FROM class_sent))"));
        query.addBindValue(nameText(from));
        if (!query.exec() || !query.next())
            return m_file.problemOf(query.lastError());
        if (query.value(0).toBool()) {
            outcome = RenameOutcome::SentToClass;
            return std::nullopt;
        }
        query.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM answer WHERE learner = ?)"));
        query.addBindValue(newName);
        if (!query.exec() || !query.next())
            return m_file.problemOf(query.lastError());
        if (query.value(0).toBool()) {
            if (!join) {
                outcome = RenameOutcome::NameTaken;
                return std::nullopt;
            }
            outcome = RenameOutcome::Joined;
        }
        query.prepare(QStringLiteral("UPDATE answer SET learner = ? WHERE learner = ?"));
        query.addBindValue(newName);
        query.addBindValue(nameText(from));
        if (!query.exec())
            return m_file.problemOf(query.lastError());
        return std::nullopt;
    });
}

std::optional<RecordProblem> RecordStore::removeLearner(const QString& learner, int& removed)
{
    removed = 0;
    return inOneTransaction([&](QSqlQuery& query) -> std::optional<RecordProblem> {
        query.prepare(QStringLiteral("DELETE FROM answer WHERE learner = ?"));
        query.addBindValue(nameText(learner));
        if (!query.exec())
            return m_file.problemOf(query.lastError());
        removed = query.numRowsAffected();
        return std::nullopt;
    });
}

std::optional<RecordProblem> RecordStore::learners(QStringList& names)
{
    names.clear();
    if (auto problem = m_file.open(RecordFile::Access::Read))
        return problem->kind == RecordProblem::Kind::NoRecord ? std::nullopt : problem;
    if (!m_file.hasAnswers())
        return std::nullopt;
    QSqlQuery query(m_file.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT learner FROM answer GROUP BY learner ORDER BY max(id) DESC")))
        return m_file.problemOf(query.lastError());
    while (query.next())
        names.append(query.value(0).toString());
    return std::nullopt;
}

std::optional<RecordProblem> RecordStore::newestAnswerId(qint64& id)
{
    id = 0;
    if (auto problem = m_file.open(RecordFile::Access::Read))
        return problem->kind == RecordProblem::Kind::NoRecord ? std::nullopt : problem;
    if (!m_file.hasAnswers())
        return std::nullopt;
    QSqlQuery query(m_file.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT max(id) FROM answer")) || !query.next())
        return m_file.problemOf(query.lastError());
    id = query.value(0).toLongLong();
    return std::nullopt;
}

std::optional<RecordProblem> RecordStore::answers(const std::optional<QString>& learner, qint64 afterId,
                                                  const std::function<bool(const StoredAnswer&)>& take)
{
    if (auto problem = m_file.open(RecordFile::Access::Read))
        return problem;
    if (!m_file.hasAnswers())
        return std::nullopt;
    QSqlQuery query(m_file.database());
    query.setForwardOnly(true);
    // An older file, read as it stands, has no order (version 1) or no activity (before
    // version 4): its answers are the tests'.
    const int version = m_file.schemaVersion();
    const QString order = version >= 2 ? QStringLiteral("asked_order") : QStringLiteral("0");
    const QString activity = version >= 4 ? QStringLiteral("activity") : QStringLiteral("0");
    query.prepare(QStringLiteral("SELECT id, learner, answered_at, quiz_started_at, multiplicand, multiplier, answer,"
                                 " correct, milliseconds, %2, %3 FROM answer WHERE %1id > ? ORDER BY id")
                      .arg(learner ? QStringLiteral("learner = ? AND ") : QString(), order, activity));
    if (learner)
        query.addBindValue(nameText(*learner));
    query.addBindValue(afterId);
    if (!query.exec())
        return m_file.problemOf(query.lastError());
    StoredAnswer answer;
    while (query.next()) {
        answer.id = query.value(0).toLongLong();
        answer.learner = query.value(1).toString();
        answer.answeredAt = query.value(2).toString();
        answer.quizStartedAt = query.value(3).toString();
        answer.fact = {query.value(4).toInt(), query.value(5).toInt()};
        answer.given = query.isNull(6) ? std::nullopt : std::optional<int>(query.value(6).toInt());
        answer.correct = query.value(7).toInt() != 0;
        answer.milliseconds = query.value(8).toLongLong();
        const int asked = query.value(9).toInt();
        answer.order = asked >= 0 && asked <= static_cast<int>(AnswerOrder::Practice) ? static_cast<AnswerOrder>(asked)
                                                                                      : AnswerOrder::Unknown;
        const int activity = query.value(10).toInt();
        answer.activity = activity >= 0 && activity <= static_cast<int>(AnswerActivity::HundredGrid)
                              ? static_cast<AnswerActivity>(activity)
                              : AnswerActivity::Test;
        if (!take(answer))
            return std::nullopt;
    }
    if (query.lastError().isValid())
        return m_file.problemOf(query.lastError());
    return std::nullopt;
}

} // namespace tamireso
