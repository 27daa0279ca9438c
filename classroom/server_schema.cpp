#include "classroom/server_schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tamireso {

namespace {

// Any number the program keeps to itself: the lock that makes two first contacts take
// turns at making the tables.
constexpr qint64 kSchemaLock = 0x74616d69; // "tami"

const char* const kStatements[] = {
    "CREATE TABLE tamireso_schema (\n"
    "    program text NOT NULL CHECK (program = 'tamireso'),\n"
    "    version integer NOT NULL\n"
    ")",
    "CREATE TABLE tamireso_answer (\n"
    "    device uuid NOT NULL,\n"
    "    local_id bigint NOT NULL,\n"
    "    class text NOT NULL,\n"
    "    learner text NOT NULL,\n"
    "    answered_at timestamptz NOT NULL,\n"
    "    quiz_started_at timestamptz NOT NULL,\n"
    "    multiplicand smallint NOT NULL CHECK (multiplicand BETWEEN 0 AND 9),\n"
    "    multiplier smallint NOT NULL CHECK (multiplier BETWEEN 0 AND 9),\n"
    "    answer smallint NOT NULL CHECK (answer BETWEEN 0 AND 99),\n"
    "    correct boolean NOT NULL,\n"
    "    milliseconds integer NOT NULL CHECK (milliseconds >= 0),\n"
    "    received_at timestamptz NOT NULL DEFAULT now(),\n"
    "    PRIMARY KEY (device, local_id)\n"
    ")",
    "CREATE INDEX tamireso_answer_by_class ON tamireso_answer (class, learner, answered_at)",
};

// SQLSTATEs (PostgreSQL's appendix A) that tell a kind.
bool isState(const QSqlError& error, const char* state)
{
    return error.nativeErrorCode() == QLatin1String(state);
}

} // namespace

QString ClassProblem::forWindow() const
{
    switch (kind) {
    case Kind::BadAddress: return detail;
    case Kind::NoDriver: return QStringLiteral("Qt の PostgreSQL ドライバー（libqt6sql6-psql）がありません");
    case Kind::NoServer: return QStringLiteral("サーバーがみつかりません（%1）").arg(detail);
    case Kind::WrongPassword: return QStringLiteral("パスワードがちがいます（~/.pgpass、PGPASSFILE）：%1").arg(detail);
    case Kind::NoTls: return QStringLiteral("サーバーが TLS（sslmode）をつかえません：%1").arg(detail);
    case Kind::Refused: return QStringLiteral("サーバーがことわりました：%1").arg(detail);
    case Kind::MayNotCreate:
        return QStringLiteral("テーブルをつくるけんげんがありません。サーバーで tamireso --class-schema の SQL "
                              "をじっこうしてください：%1")
            .arg(detail);
    case Kind::NewerSchema:
        return QStringLiteral(
                   "サーバーのテーブルはあたらしい Tamireso のものです（バージョン %1、この Tamireso は %2）")
            .arg(detail)
            .arg(kClassSchemaVersion);
    case Kind::ForeignTable: return QStringLiteral("サーバーの %1 は Tamireso のテーブルではありません").arg(detail);
    case Kind::Lost: return QStringLiteral("とちゅうできれました：%1").arg(detail);
    case Kind::Other: break;
    }
    return detail;
}

QString classSchemaSql()
{
    QString sql = QStringLiteral("-- Tamireso's class server, schema version %1.\n"
                                 "-- Run as a role that owns the database (or may create tables in it);\n"
                                 "-- the PCs' role needs only SELECT and INSERT on tamireso_answer and\n"
                                 "-- SELECT on tamireso_schema.\n"
                                 "BEGIN;\n")
                      .arg(kClassSchemaVersion);
    for (const char* statement : kStatements)
        sql += QString::fromUtf8(statement) + QStringLiteral(";\n");
    sql += QStringLiteral("INSERT INTO tamireso_schema (program, version) VALUES ('tamireso', %1);\n"
                          "COMMIT;\n")
               .arg(kClassSchemaVersion);
    return sql;
}

ClassProblem classProblemOf(const QSqlError& error)
{
    // libpq's messages run over lines with a hint below; the status is one line.
    const QString text = (error.databaseText().isEmpty() ? error.text() : error.databaseText()).simplified();
    const auto says = [&text](const char* words) { return text.contains(QLatin1String(words), Qt::CaseInsensitive); };
    using Kind = ClassProblem::Kind;
    if (isState(error, "28P01") || says("password authentication failed") || says("no password supplied") ||
        says("password is required"))
        return {Kind::WrongPassword, text};
    if (isState(error, "42501"))
        return {Kind::MayNotCreate, text};
    if (says("does not support SSL") || says("SSL is not enabled"))
        return {Kind::NoTls, text};
    if (says("could not translate host name") || says("No such file or directory") || says("could not connect") ||
        says("Connection refused") || says("timeout expired") || says("Network is unreachable"))
        return {Kind::NoServer, text};
    if (says("server closed the connection") || says("terminating connection") || says("no connection to the server") ||
        error.nativeErrorCode().startsWith(QLatin1String("57P")) ||
        error.nativeErrorCode().startsWith(QLatin1String("08")))
        return {Kind::Lost, text};
    if (isState(error, "28000") || says("no pg_hba.conf entry") || says("does not exist"))
        return {Kind::Refused, text};
    return {Kind::Other, text};
}

std::optional<ClassProblem> prepareClassSchema(QSqlDatabase& db)
{
    if (!db.transaction())
        return classProblemOf(db.lastError());
    QSqlQuery query(db);
    const auto fail = [&db](const ClassProblem& problem) {
        db.rollback();
        return problem;
    };
    query.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
    query.addBindValue(kSchemaLock);
    if (!query.exec())
        return fail(classProblemOf(query.lastError()));
    // to_regclass follows the search path, as the statements below do.
    if (!query.exec(QStringLiteral("SELECT to_regclass('tamireso_schema') IS NOT NULL,"
                                   " to_regclass('tamireso_answer') IS NOT NULL")) ||
        !query.next())
        return fail(classProblemOf(query.lastError()));
    const bool haveSchema = query.value(0).toBool();
    const bool haveAnswers = query.value(1).toBool();
    if (haveSchema) {
        // Read by name: a table of this name with other columns is another program's.
        if (!query.exec(QStringLiteral("SELECT program, version FROM tamireso_schema")) || !query.next() ||
            query.value(0).toString() != QLatin1String("tamireso"))
            return fail({ClassProblem::Kind::ForeignTable, QStringLiteral("tamireso_schema")});
        const int version = query.value(1).toInt();
        if (version > kClassSchemaVersion)
            return fail({ClassProblem::Kind::NewerSchema, QString::number(version)});
        if (!haveAnswers)
            return fail({ClassProblem::Kind::ForeignTable, QStringLiteral("tamireso_schema")});
        db.commit();
        return std::nullopt;
    }
    if (haveAnswers)
        return fail({ClassProblem::Kind::ForeignTable, QStringLiteral("tamireso_answer")});
    for (const char* statement : kStatements) {
        if (!query.exec(QString::fromUtf8(statement)))
            return fail(classProblemOf(query.lastError()));
    }
    query.prepare(QStringLiteral("INSERT INTO tamireso_schema (program, version) VALUES ('tamireso', ?)"));
    query.addBindValue(kClassSchemaVersion);
    if (!query.exec() || !db.commit())
        return fail(classProblemOf(query.lastError().isValid() ? query.lastError() : db.lastError()));
    return std::nullopt;
}

} // namespace tamireso
