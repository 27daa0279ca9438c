#include "classroom/class_commands.h"

#include "classroom/class_server.h"
#include "record/csv_export.h"

namespace tamireso {

namespace {

ClassCommandOutput refused(const QString& command, const QString& why)
{
    return {1, {}, QStringLiteral("tamireso: %1: %2\n").arg(command, why)};
}

// Before anything is read or erased: a PC's role, or a teacher of another class, is
// told who may, rather than that the child is not there.
std::optional<ClassCommandOutput> unlessMayRead(ClassServer& connection, const ClassServerAddress& server,
                                                const QString& command, const QString& className)
{
    bool may = false;
    if (const auto problem = connection.mayRead(className, may))
        return refused(command, QStringLiteral("the class server: %1").arg(problem->forWindow()));
    if (!may)
        return refused(command,
                       QStringLiteral("%1 may not read class '%2' on the server: only the class's teacher "
                                      "(a role the administrator let in with --class-grant-teacher ROLE --class '%2') "
                                      "or the owner of the tables may")
                           .arg(server.user.isEmpty() ? QStringLiteral("the role of this account")
                                                      : QStringLiteral("the role '%1'").arg(server.user),
                                className));
    return std::nullopt;
}

} // namespace

ClassCommandOutput forgetLearner(const ClassServerAddress& server, const QString& className, const QString& learner,
                                 const std::function<bool(const QString& question)>& confirm)
{
    const QString command = QStringLiteral("--class-forget");
    ClassServer connection(server);
    if (auto refusal = unlessMayRead(connection, server, command, className))
        return *refusal;
    qint64 count = 0;
    if (const auto problem = connection.countAnswers(className, learner, count))
        return refused(command, QStringLiteral("the class server: %1").arg(problem->forWindow()));
    if (count == 0)
        return refused(
            command,
            QStringLiteral("class '%1' has no learner '%2' on the server; nothing was erased").arg(className, learner));
    if (confirm &&
        !confirm(QStringLiteral("Erase %1 answers of '%2' in class '%3' from the server, with their figures? [y/N] ")
                     .arg(count)
                     .arg(learner, className)))
        return refused(command, QStringLiteral("nothing was erased"));
    qint64 erased = 0;
    if (const auto problem = connection.forget(className, learner, erased))
        return refused(command, QStringLiteral("the class server: %1; nothing was erased").arg(problem->forWindow()));
    return {0,
            QStringLiteral("Erased %1 answers of '%2' in class '%3' from the server; a note of the erasure "
                           "(class, learner, time) stays, and each PC of the class drops them at its next contact.\n")
                .arg(erased)
                .arg(learner, className),
            {}};
}

ClassCommandOutput exportLearner(const ClassServerAddress& server, const QString& className, const QString& learner,
                                 const QString& csvPath)
{
    const QString command = QStringLiteral("--class-export");
    ClassServer connection(server);
    if (auto refusal = unlessMayRead(connection, server, command, className))
        return *refusal;
    std::vector<CsvAnswer> answers;
    if (const auto problem = connection.readLearnerForCsv(className, learner, answers))
        return refused(command, QStringLiteral("the class server: %1").arg(problem->forWindow()));
    if (answers.empty())
        return refused(command, QStringLiteral("class '%1' has no learner '%2' on the server; nothing was written")
                                    .arg(className, learner));
    if (const auto problem = exportAnswersCsv(
            csvPath, {QStringLiteral("activity"), QStringLiteral("class"), QStringLiteral("device")}, answers))
        return refused(command, problem->forCommandLine());
    return {};
}

namespace {

// The owner's commands, refused to any other role: the server says permission denied.
QString ownersOnly(const ClassProblem& problem)
{
    if (problem.kind == ClassProblem::Kind::MayNotCreate)
        return QStringLiteral("only the owner of the class server's tables may (the server said: %1)")
            .arg(problem.detail);
    return QStringLiteral("the class server: %1").arg(problem.forWindow());
}

} // namespace

ClassSaveTry tryClassServer(const ClassServerAddress& server, const QString& className)
{
    ClassServer connection(server);
    bool mayRead = false;
    if (const auto problem = connection.mayRead(className, mayRead))
        return {false,
                QStringLiteral("tamireso: --save-class: きろくしました。クラスのサーバーに　つながりません（%1）\n")
                    .arg(problem->forWindow())};
    return {true, mayRead ? QStringLiteral("つながりました（クラス「%1」の　きろくを　よめます）\n").arg(className)
                          : QStringLiteral("つながりました\n")};
}

ClassCommandOutput keepClass(const ClassServerAddress& server, const QString& className, int days)
{
    ClassServer connection(server);
    if (const auto problem = connection.setKeep(className, days))
        return refused(QStringLiteral("--class-keep"), ownersOnly(*problem));
    return {0,
            days > 0 ? QStringLiteral("Class '%1' keeps its answers %2 days; older ones go at tamireso --class-expire, "
                                      "and older ones that arrive late are dropped.\n")
                           .arg(className)
                           .arg(days)
                     : QStringLiteral("Class '%1' keeps its answers for good.\n").arg(className),
            {}};
}

ClassCommandOutput expireAnswers(const ClassServerAddress& server)
{
    ClassServer connection(server);
    qint64 removed = 0;
    if (const auto problem = connection.expire(removed))
        return refused(QStringLiteral("--class-expire"), ownersOnly(*problem));
    return {0, QStringLiteral("Removed %1 answers older than their class keeps them.\n").arg(removed), {}};
}

QString classListFlag(ClassListEdit::Kind kind)
{
    switch (kind) {
    case ClassListEdit::Kind::Add: return QStringLiteral("--class-list-add");
    case ClassListEdit::Kind::Rename: return QStringLiteral("--class-list-rename");
    case ClassListEdit::Kind::Merge: return QStringLiteral("--class-list-merge");
    case ClassListEdit::Kind::Remove: return QStringLiteral("--class-list-remove");
    }
    return {};
}

namespace {

QString doneLine(const ClassListEdit& edit, const QString& className)
{
    switch (edit.kind) {
    case ClassListEdit::Kind::Add:
        return QStringLiteral("Added '%1' to the list of class '%2'.\n").arg(edit.name, className);
    case ClassListEdit::Kind::Rename:
        return QStringLiteral("Renamed '%1' to '%2' in class '%3', with their answers and figures; each PC of the "
                              "class follows at its next contact.\n")
            .arg(edit.name, edit.to, className);
    case ClassListEdit::Kind::Merge:
        return QStringLiteral("Merged '%1' into '%2' in class '%3', with their answers and figures; each PC of the "
                              "class follows at its next contact.\n")
            .arg(edit.name, edit.to, className);
    case ClassListEdit::Kind::Remove:
        return QStringLiteral("Removed '%1' from the list of class '%2'; their answers stay on the server, shown "
                              "apart.\n")
            .arg(edit.name, className);
    }
    return {};
}

QString refusedWhy(ClassListOutcome outcome, const ClassListEdit& edit, const QString& className)
{
    switch (outcome) {
    case ClassListOutcome::Done: break;
    case ClassListOutcome::EmptyName:
        return QStringLiteral("a name cannot be empty or spaces only; nothing was changed");
    case ClassListOutcome::NameTaken:
        return QStringLiteral("class '%1' has '%2' already; nothing was changed (--class-list-merge '%3' '%2' joins "
                              "them)")
            .arg(className, edit.to, edit.name);
    case ClassListOutcome::NotThere:
        if (edit.kind == ClassListEdit::Kind::Remove)
            return QStringLiteral("'%1' is not on the list of class '%2'; nothing was changed")
                .arg(edit.name, className);
        return QStringLiteral("class '%1' has no '%2' on its list or under any answer; nothing was changed")
            .arg(className, edit.name);
    case ClassListOutcome::AlreadyListed:
        return QStringLiteral("'%1' is on the list of class '%2' already").arg(edit.name, className);
    }
    return {};
}

} // namespace

ClassCommandOutput editClassListFromCommandLine(const ClassServerAddress& server, const QString& className,
                                                const std::vector<ClassListEdit>& edits)
{
    if (edits.empty())
        return {};
    ClassServer connection(server);
    if (auto refusal = unlessMayRead(connection, server, classListFlag(edits.front().kind), className))
        return *refusal;
    ClassCommandOutput output;
    for (const ClassListEdit& edit : edits) {
        ClassListOutcome outcome{};
        if (const auto problem = editClassList(connection, className, edit, outcome)) {
            // The connection itself failed: what is left is not tried.
            const ClassCommandOutput failed = refused(
                classListFlag(edit.kind),
                QStringLiteral("the class server: %1; '%2' was not changed").arg(problem->forWindow(), edit.name));
            output.exitCode = 1;
            output.standardError += failed.standardError;
            return output;
        }
        if (outcome == ClassListOutcome::Done) {
            output.standardOutput += doneLine(edit, className);
        } else {
            output.exitCode = 1;
            output.standardError +=
                refused(classListFlag(edit.kind), refusedWhy(outcome, edit, className)).standardError;
        }
    }
    return output;
}

} // namespace tamireso
