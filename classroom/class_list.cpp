#include "classroom/class_list.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace tamireso {

namespace {

// PostgreSQL's text has no NULL; a name that is the Qt's null string is "".
QString textOf(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

QString classListName(const QString& typed)
{
    return typed.trimmed();
}

ClassRoll classRoll(const std::vector<ClassChild>& children, const QStringList& names)
{
    ClassRoll roll;
    if (names.isEmpty()) {
        roll.listed = children;
        return roll;
    }
    for (const QString& name : names) {
        const auto found = std::ranges::find(children, name, &ClassChild::name);
        if (found != children.end()) {
            roll.listed.push_back(*found);
        } else {
            ClassChild child;
            child.name = name;
            roll.listed.push_back(child);
        }
    }
    for (const ClassChild& child : children) {
        if (!names.contains(child.name))
            roll.apart.push_back(child);
    }
    return roll;
}

std::optional<ClassProblem> editClassList(ClassServer& server, const QString& className, const ClassListEdit& edit,
                                          ClassListOutcome& outcome)
{
    switch (edit.kind) {
    case ClassListEdit::Kind::Add: return server.addToClassList(className, edit.name, outcome);
    case ClassListEdit::Kind::Rename: return server.renameInClass(className, edit.name, edit.to, false, outcome);
    case ClassListEdit::Kind::Merge: return server.renameInClass(className, edit.name, edit.to, true, outcome);
    case ClassListEdit::Kind::Remove: return server.removeFromClassList(className, edit.name, outcome);
    }
    outcome = ClassListOutcome::Done;
    return std::nullopt;
}

std::optional<ClassProblem> ClassServer::readClassList(const QString& className, QStringList& names)
{
    names.clear();
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT learner FROM tamireso_learner WHERE class = ? ORDER BY learner")))
        return explained(dropAfter(query.lastError()), className, true);
    query.addBindValue(textOf(className));
    if (!query.exec())
        return explained(dropAfter(query.lastError()), className, true);
    while (query.next())
        names.append(query.value(0).toString());
    if (query.lastError().isValid())
        return dropAfter(query.lastError());
    return std::nullopt;
}

std::optional<ClassProblem> ClassServer::renames(const QString& className, std::vector<ClassRename>& renamed)
{
    renamed.clear();
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT learner, renamed_to, (extract(epoch FROM renamed_at) * 1000)::bigint"
                                      " FROM tamireso_rename WHERE class = ? ORDER BY renamed_at")))
        return explained(dropAfter(query.lastError()), className, true);
    query.addBindValue(textOf(className));
    if (!query.exec())
        return explained(dropAfter(query.lastError()), className, true);
    while (query.next())
        renamed.push_back({query.value(0).toString(), query.value(1).toString(),
                           QDateTime::fromMSecsSinceEpoch(query.value(2).toLongLong(), Qt::UTC)});
    if (query.lastError().isValid())
        return dropAfter(query.lastError());
    return std::nullopt;
}

std::optional<ClassProblem> ClassServer::addToClassList(const QString& className, const QString& name,
                                                        ClassListOutcome& outcome)
{
    outcome = ClassListOutcome::Done;
    const QString listed = classListName(name);
    if (listed.isEmpty()) {
        outcome = ClassListOutcome::EmptyName;
        return std::nullopt;
    }
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    // A name listed already is no error of the server's: ON CONFLICT says so by adding
    // no row.
    if (!query.prepare(QStringLiteral("INSERT INTO tamireso_learner (class, learner) VALUES (?, ?)"
                                      " ON CONFLICT DO NOTHING")))
        return explained(dropAfter(query.lastError()), className, false);
    query.addBindValue(textOf(className));
    query.addBindValue(listed);
    if (!query.exec())
        return explained(dropAfter(query.lastError()), className, false);
    if (query.numRowsAffected() == 0)
        outcome = ClassListOutcome::AlreadyListed;
    return std::nullopt;
}

std::optional<ClassProblem> ClassServer::removeFromClassList(const QString& className, const QString& name,
                                                             ClassListOutcome& outcome)
{
    outcome = ClassListOutcome::Done;
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    if (!query.prepare(QStringLiteral("DELETE FROM tamireso_learner WHERE class = ? AND learner = ?")))
        return explained(dropAfter(query.lastError()), className, false);
    query.addBindValue(textOf(className));
    query.addBindValue(textOf(name));
    if (!query.exec())
        return explained(dropAfter(query.lastError()), className, false);
    if (query.numRowsAffected() == 0)
        outcome = ClassListOutcome::NotThere;
    return std::nullopt;
}

std::optional<ClassProblem> ClassServer::renameInClass(const QString& className, const QString& from, const QString& to,
                                                       bool merge, ClassListOutcome& outcome)
{
    outcome = ClassListOutcome::Done;
    const QString newName = classListName(to);
    if (newName.isEmpty()) {
        outcome = ClassListOutcome::EmptyName;
        return std::nullopt;
    }
    const QString oldName = textOf(from);
    if (newName == oldName)
        return std::nullopt;
    if (auto problem = connect())
        return problem;
    const QString name = textOf(className);
    if (!m_db.transaction())
        return dropAfter(m_db.lastError());
    QSqlQuery query(m_db);
    // An answer of the old name that a PC is sending now would be committed after the
    // rename had looked, under the old name, and before the PC could see the note:
    // the rename waits for the answers under way, and holds new ones until it is
    // done (a few milliseconds). The mode excludes itself, so that two renames take
    // turns rather than deadlock; the teacher's DELETE privilege allows it.
    if (!query.exec(QStringLiteral("LOCK TABLE tamireso_answer IN SHARE ROW EXCLUSIVE MODE")))
        return explained(dropAfter(query.lastError()), className, false);
    const auto rolledBack = [this, &query](ClassListOutcome said, ClassListOutcome& out) {
        query.finish();
        out = said;
        if (!m_db.rollback())
            return std::optional<ClassProblem>(dropAfter(m_db.lastError()));
        return std::optional<ClassProblem>();
    };
    // Each name: on the list, and with answers in the class, as the role sees them (a
    // role that may not read the class sees neither, and changes nothing below).
    const QString where = QStringLiteral("(SELECT EXISTS (SELECT 1 FROM tamireso_learner WHERE class = ? AND "
                                         "learner = ?)), (SELECT EXISTS (SELECT 1 FROM tamireso_answer"
                                         " WHERE class = ? AND learner = ?))");
    if (!query.prepare(QStringLiteral("SELECT %1, %1").arg(where)))
        return explained(dropAfter(query.lastError()), className, false);
    for (const QString& learner : {oldName, newName}) {
        query.addBindValue(name);
        query.addBindValue(learner);
        query.addBindValue(name);
        query.addBindValue(learner);
    }
    if (!query.exec() || !query.next())
        return explained(dropAfter(query.lastError()), className, false);
    const bool fromListed = query.value(0).toBool();
    const bool fromAnswered = query.value(1).toBool();
    const bool toListed = query.value(2).toBool();
    const bool toAnswered = query.value(3).toBool();
    query.finish();
    if (!fromListed && !fromAnswered)
        return rolledBack(ClassListOutcome::NotThere, outcome);
    if ((toListed || toAnswered) && !merge)
        return rolledBack(ClassListOutcome::NameTaken, outcome);
    QStringList statements;
    // The list keeps one line a child: the old name's goes, or becomes the new one.
    if (fromListed)
        statements.append(toListed ? QStringLiteral("DELETE FROM tamireso_learner WHERE class = ? AND learner = ?")
                                   : QStringLiteral("UPDATE tamireso_learner SET learner = ?"
                                                    " WHERE class = ? AND learner = ?"));
    // The answers' trigger works out the figures of both names again, as the owner.
    statements.append(QStringLiteral("UPDATE tamireso_answer SET learner = ? WHERE class = ? AND learner = ?"));
    statements.append(QStringLiteral("INSERT INTO tamireso_rename (renamed_to, class, learner) VALUES (?, ?, ?)"));
    for (const QString& statement : statements) {
        if (!query.prepare(statement))
            return explained(dropAfter(query.lastError()), className, false);
        if (statement.startsWith(QLatin1String("UPDATE")) || statement.startsWith(QLatin1String("INSERT")))
            query.addBindValue(newName);
        query.addBindValue(name);
        query.addBindValue(oldName);
        if (!query.exec())
            return explained(dropAfter(query.lastError()), className, false);
    }
    query.finish();
    if (!m_db.commit())
        return dropAfter(m_db.lastError());
    return std::nullopt;
}

} // namespace tamireso
