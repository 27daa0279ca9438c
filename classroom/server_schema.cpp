#include "classroom/server_schema.h"

#include "classroom/class_list_schema.h"
#include "classroom/class_rule_schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <vector>

namespace tamireso {

namespace {

// Any number the program keeps to itself: the lock that makes two first contacts take
// turns at making the tables.
constexpr qint64 kSchemaLock = 0x74616d69; // "tami"

// The statements that bring a server from one version to the next; a server made at
// version 1 runs only version 2's, and so on. A released version's statements never
// change: a server that ran them keeps what they made.
struct SchemaStep {
    // The version a server has reached once the statements have run, in their order. Steps must be
    // listed in rising version, as the loops below rely on it.
    int version;
    std::vector<QString> statements;
};

// Where a class's figures come from: a trigger's new rows, or every answer at once.
// 3000 is the record's quick answer in milliseconds and 1022 the bits of ×1 to ×9,
// written out: a released step never changes, whatever the program's constants become.
// The figures only add, take the larger, or keep the latest three, so answers that
// arrive late or out of order (a PC offline for a day) give the same figures.
QStringList tallyStatements(const QString& answers)
{
    // Returns the fact figures first and the tables in tests second. The three recent arrays share
    // one sort order, so the same index means the same answer. With 10:00, 9:00 and 8:00 stored, a
    // late answer from 9:30 leaves 10:00, 9:30 and 9:00. A right answer slower than 3000 ms counts
    // as a slip. greatest() skips NULL, so a fact without a slip merges as it should. Multipliers
    // 3 and 5 set bits 8 and 32, giving 40. The ORDER BY makes inserts at the same time take the
    // rows in one order.
    return {QStringLiteral(
                "INSERT INTO tamireso_fact_summary AS s\n"
                "SELECT class, learner, multiplicand, multiplier, count(*), count(*) FILTER (WHERE correct),\n"
                "       max(answered_at),\n"
                "       max(quiz_started_at) FILTER (WHERE activity = 0 AND NOT (correct AND milliseconds <= 3000)),\n"
                "       (array_agg(answered_at ORDER BY answered_at DESC, correct, milliseconds))[1:3],\n"
                "       (array_agg(correct ORDER BY answered_at DESC, correct, milliseconds))[1:3],\n"
                "       (array_agg(milliseconds ORDER BY answered_at DESC, correct, milliseconds))[1:3]\n"
                "FROM %1 GROUP BY class, learner, multiplicand, multiplier\n"
                "ORDER BY class, learner, multiplicand, multiplier\n"
                "ON CONFLICT (class, learner, multiplicand, multiplier) DO UPDATE SET\n"
                "    asked = s.asked + excluded.asked,\n"
                "    right_answers = s.right_answers + excluded.right_answers,\n"
                "    last_answered_at = greatest(s.last_answered_at, excluded.last_answered_at),\n"
                "    last_slip_in_test = greatest(s.last_slip_in_test, excluded.last_slip_in_test),\n"
                "    (recent_answered_at, recent_correct, recent_milliseconds) = (\n"
                "        SELECT (array_agg(at ORDER BY at DESC, ok, ms))[1:3], (array_agg(ok ORDER BY at DESC, ok, "
                "ms))[1:3],\n"
                "               (array_agg(ms ORDER BY at DESC, ok, ms))[1:3]\n"
                "        FROM unnest(s.recent_answered_at || excluded.recent_answered_at,\n"
                "                    s.recent_correct || excluded.recent_correct,\n"
                "                    s.recent_milliseconds || excluded.recent_milliseconds) AS recent (at, ok, ms))")
                .arg(answers),
            QStringLiteral("INSERT INTO tamireso_table_in_test AS t\n"
                           "SELECT class, learner, multiplicand, quiz_started_at, bit_or(1 << multiplier),\n"
                           "       bool_and(correct AND milliseconds <= 3000)\n"
                           "FROM %1 WHERE activity = 0 GROUP BY class, learner, multiplicand, quiz_started_at\n"
                           "ORDER BY class, learner, multiplicand, quiz_started_at\n"
                           "ON CONFLICT (class, learner, multiplicand, quiz_started_at) DO UPDATE SET\n"
                           "    asked_multipliers = t.asked_multipliers | excluded.asked_multipliers,\n"
                           "    all_right_and_quick = t.all_right_and_quick AND excluded.all_right_and_quick")
                .arg(answers)};
}

// Version 3: who may do what is the server's own business. Every privilege an earlier
// version's README had the administrator grant is taken back; the administrator's
// table of login roles and classes, read through row-level security, then decides
// which class's answers a role may add and which it may read; and the figures, which
// no role but the tables' owner may write, are kept by triggers running as that owner.
// Each policy looks the caller up in the table with an uncorrelated subquery, which
// PostgreSQL runs once a statement, so that an index on the class still serves.
std::vector<QString> rolesStatements()
{
    const QString sendClasses = QStringLiteral("(SELECT r.class FROM tamireso_class_role r"
                                               " WHERE r.role = current_user AND r.may = 'send')");
    const QString readClasses = QStringLiteral("(SELECT r.class FROM tamireso_class_role r"
                                               " WHERE r.role = current_user AND r.may = 'read')");
    std::vector<QString> statements{
        // The order a question was asked in, which the practice's plan weighs; 0
        // (not known) for the answers already there.
        QStringLiteral("ALTER TABLE tamireso_answer\n"
                       "    ADD COLUMN asked_order smallint NOT NULL DEFAULT 0 CHECK (asked_order BETWEEN 0 AND 5)"),
        // The grants to anyone but the owner, on every table an earlier version made.
        QStringLiteral(
            "DO $revoke$\n"
            "DECLARE grant_row record;\n"
            "BEGIN\n"
            "    FOR grant_row IN\n"
            "        SELECT DISTINCT c.oid::regclass AS target, acl.grantee\n"
            "        FROM pg_class c, aclexplode(c.relacl) AS acl\n"
            "        WHERE c.oid IN ('tamireso_schema'::regclass, 'tamireso_answer'::regclass,\n"
            "                        'tamireso_fact_summary'::regclass, 'tamireso_table_in_test'::regclass)\n"
            "          AND acl.grantee <> c.relowner\n"
            "    LOOP\n"
            "        IF grant_row.grantee = 0 THEN\n"
            "            EXECUTE format('REVOKE ALL ON %s FROM PUBLIC', grant_row.target);\n"
            "        ELSE\n"
            "            EXECUTE format('REVOKE ALL ON %s FROM %I', grant_row.target,\n"
            "                           pg_get_userbyid(grant_row.grantee));\n"
            "        END IF;\n"
            "    END LOOP;\n"
            "END\n"
            "$revoke$"),
        QStringLiteral("CREATE TABLE tamireso_class_role (\n"
                       "    role text NOT NULL,\n"
                       "    class text NOT NULL,\n"
                       "    may text NOT NULL CHECK (may IN ('send', 'read')),\n"
                       "    PRIMARY KEY (role, may, class)\n"
                       ")"),
        QStringLiteral("CREATE TABLE tamireso_erasure (\n"
                       "    class text NOT NULL,\n"
                       "    learner text NOT NULL,\n"
                       "    erased_at timestamptz NOT NULL DEFAULT now(),\n"
                       "    erased_by text NOT NULL DEFAULT current_user,\n"
                       "    answers integer NOT NULL\n"
                       ")"),
        QStringLiteral("CREATE INDEX tamireso_erasure_by_learner ON tamireso_erasure (class, learner, erased_at)"),
        // How long a class's answers are kept, where the administrator set it: the
        // owner's alone, read by the owner's trigger and `tamireso --class-expire`.
        QStringLiteral("CREATE TABLE tamireso_class (\n"
                       "    class text PRIMARY KEY,\n"
                       "    keep_days integer NOT NULL CHECK (keep_days > 0)\n"
                       ")"),
        // The version and each role's own lines of the table are no secret to anyone.
        QStringLiteral("GRANT SELECT ON tamireso_schema, tamireso_class_role, tamireso_class TO PUBLIC"),
        QStringLiteral("ALTER TABLE tamireso_class_role ENABLE ROW LEVEL SECURITY"),
        QStringLiteral("CREATE POLICY tamireso_own_lines ON tamireso_class_role FOR SELECT\n"
                       "    USING (role = current_user)"),
        QStringLiteral("ALTER TABLE tamireso_answer ENABLE ROW LEVEL SECURITY"),
        QStringLiteral("CREATE POLICY tamireso_send ON tamireso_answer FOR INSERT\n"
                       "    WITH CHECK (class IN %1)")
            .arg(sendClasses),
        QStringLiteral("ALTER TABLE tamireso_erasure ENABLE ROW LEVEL SECURITY"),
        // A PC learns which of its class's children were erased, to drop their answers.
        QStringLiteral("CREATE POLICY tamireso_read ON tamireso_erasure FOR SELECT\n"
                       "    USING (class IN %1 OR class IN %2)")
            .arg(readClasses, sendClasses),
        QStringLiteral("CREATE POLICY tamireso_erase ON tamireso_erasure FOR INSERT\n"
                       "    WITH CHECK (class IN %1)")
            .arg(readClasses),
    };
    for (const char* table : {"tamireso_answer", "tamireso_fact_summary", "tamireso_table_in_test"}) {
        const QString name = QLatin1String(table);
        if (name != QLatin1String("tamireso_answer"))
            statements.push_back(QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(name));
        statements.push_back(
            QStringLiteral("CREATE POLICY tamireso_read ON %1 FOR SELECT USING (class IN %2)").arg(name, readClasses));
        statements.push_back(
            QStringLiteral("CREATE POLICY tamireso_erase ON %1 FOR DELETE USING (class IN %2)").arg(name, readClasses));
    }
    statements.insert(
        statements.end(),
        {// An answer from before its child's erasure, or older than its class keeps
         // answers, from a PC that was away, stays out. It runs as the PC's role, which
         // sees the erasures of its own classes only: an answer for another class is
         // refused as any other is, and tells nothing of that class's erasures.
         QStringLiteral("CREATE FUNCTION tamireso_keep_answer() RETURNS trigger LANGUAGE plpgsql AS $keep$\n"
                        "BEGIN\n"
                        "    IF EXISTS (SELECT 1 FROM tamireso_erasure e\n"
                        "               WHERE e.class = NEW.class AND e.learner = NEW.learner\n"
                        "                 AND e.erased_at >= NEW.answered_at)\n"
                        "       OR EXISTS (SELECT 1 FROM tamireso_class c\n"
                        "                  WHERE c.class = NEW.class\n"
                        "                    AND NEW.answered_at < now() - c.keep_days * interval '1 day') THEN\n"
                        "        RETURN NULL;\n"
                        "    END IF;\n"
                        "    RETURN NEW;\n"
                        "END\n"
                        "$keep$"),
         QStringLiteral("CREATE TRIGGER tamireso_keep BEFORE INSERT ON tamireso_answer\n"
                        "    FOR EACH ROW EXECUTE FUNCTION tamireso_keep_answer()"),
         // The figures' trigger runs as the tables' owner; both find the tables where
         // they are, whatever search path the caller set, so that a caller's own table
         // of one of these names in a schema of theirs is never written in the owner's
         // name.
         QStringLiteral(
             "DO $pin$\n"
             "DECLARE home text := (SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace\n"
             "                      WHERE c.oid = 'tamireso_answer'::regclass);\n"
             "BEGIN\n"
             "    EXECUTE format('ALTER FUNCTION %I.tamireso_tally_answers() SECURITY DEFINER"
             " SET search_path = %I, pg_temp', home, home);\n"
             "    EXECUTE format('ALTER FUNCTION %I.tamireso_keep_answer()"
             " SET search_path = %I, pg_temp', home, home);\n"
             "END\n"
             "$pin$"),
         QStringLiteral("REVOKE ALL ON FUNCTION tamireso_tally_answers(), tamireso_keep_answer() FROM PUBLIC"),
         QStringLiteral("UPDATE tamireso_schema SET version = 3")});
    return statements;
}

// The send policy looks the class up by the administrator's table's key instead of
// reading the role's lines whole: it is checked once an answer.
std::vector<QString> sendPolicyByKeyStatements()
{
    return {QStringLiteral("DROP POLICY tamireso_send ON tamireso_answer"),
            QStringLiteral("CREATE POLICY tamireso_send ON tamireso_answer FOR INSERT\n"
                           "    WITH CHECK (EXISTS (SELECT 1 FROM tamireso_class_role r\n"
                           "                        WHERE r.role = current_user AND r.may = 'send'\n"
                           "                          AND r.class = tamireso_answer.class))")};
}

// Version 4: the class's list of names and the renames, and the send policy's lookup by key.
std::vector<QString> versionFourStatements()
{
    std::vector<QString> statements = sendPolicyByKeyStatements();
    const std::vector<QString> list = classListSchemaStatements(
        tallyStatements(QStringLiteral("(SELECT a.* FROM tamireso_answer a WHERE (a.class, a.learner) IN"
                                       " (SELECT class, learner FROM old_answers"
                                       " UNION SELECT class, learner FROM new_answers)) AS touched")));
    statements.insert(statements.end(), list.begin(), list.end());
    return statements;
}

std::vector<SchemaStep> schemaSteps()
{
    const QStringList tallyNew = tallyStatements(QStringLiteral("new_answers"));
    const QStringList tallyAll = tallyStatements(QStringLiteral("tamireso_answer"));
    return {
        {1,
         {QStringLiteral("CREATE TABLE tamireso_schema (\n"
                         "    program text NOT NULL CHECK (program = 'tamireso'),\n"
                         "    version integer NOT NULL\n"
                         ")"),
          QStringLiteral("CREATE TABLE tamireso_answer (\n"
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
                         ")"),
          QStringLiteral("CREATE INDEX tamireso_answer_by_class ON tamireso_answer (class, learner, answered_at)"),
          QStringLiteral("INSERT INTO tamireso_schema (program, version) VALUES ('tamireso', 1)")}},
        {2,
         {QStringLiteral("ALTER TABLE tamireso_answer\n"
                         "    ADD COLUMN activity smallint NOT NULL DEFAULT 0 CHECK (activity BETWEEN 0 AND 2),\n"
                         "    ALTER COLUMN answer DROP NOT NULL,\n"
                         "    ADD CHECK (answer IS NOT NULL OR NOT correct)"),
          QStringLiteral("CREATE TABLE tamireso_fact_summary (\n"
                         "    class text NOT NULL,\n"
                         "    learner text NOT NULL,\n"
                         "    multiplicand smallint NOT NULL,\n"
                         "    multiplier smallint NOT NULL,\n"
                         "    asked integer NOT NULL,\n"
                         "    right_answers integer NOT NULL,\n"
                         "    last_answered_at timestamptz NOT NULL,\n"
                         "    last_slip_in_test timestamptz,\n"
                         "    recent_answered_at timestamptz[] NOT NULL,\n"
                         "    recent_correct boolean[] NOT NULL,\n"
                         "    recent_milliseconds integer[] NOT NULL,\n"
                         "    PRIMARY KEY (class, learner, multiplicand, multiplier)\n"
                         ")"),
          QStringLiteral("CREATE TABLE tamireso_table_in_test (\n"
                         "    class text NOT NULL,\n"
                         "    learner text NOT NULL,\n"
                         "    multiplicand smallint NOT NULL,\n"
                         "    quiz_started_at timestamptz NOT NULL,\n"
                         "    asked_multipliers integer NOT NULL,\n"
                         "    all_right_and_quick boolean NOT NULL,\n"
                         "    PRIMARY KEY (class, learner, multiplicand, quiz_started_at)\n"
                         ")"),
          QStringLiteral("CREATE INDEX tamireso_table_passed ON tamireso_table_in_test\n"
                         "    (class, learner, multiplicand, quiz_started_at)\n"
                         "    WHERE all_right_and_quick AND asked_multipliers & 1022 = 1022"),
          QStringLiteral("CREATE FUNCTION tamireso_tally_answers() RETURNS trigger LANGUAGE plpgsql AS $tally$\n"
                         "BEGIN\n"
                         "%1;\n"
                         "%2;\n"
                         "RETURN NULL;\n"
                         "END\n"
                         "$tally$")
              .arg(tallyNew.at(0), tallyNew.at(1)),
          QStringLiteral("CREATE TRIGGER tamireso_tally AFTER INSERT ON tamireso_answer\n"
                         "    REFERENCING NEW TABLE AS new_answers\n"
                         "    FOR EACH STATEMENT EXECUTE FUNCTION tamireso_tally_answers()"),
          tallyAll.at(0), tallyAll.at(1), QStringLiteral("UPDATE tamireso_schema SET version = 2")}},
        {3, rolesStatements()},
        {4, versionFourStatements()},
        {5, classRuleSchemaStatements()},
    };
}

// SQLSTATEs (PostgreSQL's appendix A) that tell a kind.
bool isState(const QSqlError& error, const char* state)
{
    // The PostgreSQL driver gives the SQLSTATE as its native code. A failed connection may carry
    // none, which is why classProblemOf() also looks at the words of the message.
    return error.nativeErrorCode() == QLatin1String(state);
}

} // namespace

std::vector<QString> classExpireStatements()
{
    std::vector<QString> statements{
        QStringLiteral(
            "CREATE TEMPORARY TABLE tamireso_expired ON COMMIT DROP AS\n"
            "WITH gone AS (DELETE FROM tamireso_answer a USING tamireso_class c\n"
            "              WHERE a.class = c.class AND a.answered_at < now() - c.keep_days * interval '1 day'\n"
            "              RETURNING a.class, a.learner)\n"
            "SELECT class, learner, count(*) AS answers FROM gone GROUP BY class, learner"),
        QStringLiteral("DELETE FROM tamireso_fact_summary f USING tamireso_expired x\n"
                       "    WHERE f.class = x.class AND f.learner = x.learner"),
        QStringLiteral("DELETE FROM tamireso_table_in_test t USING tamireso_expired x\n"
                       "    WHERE t.class = x.class AND t.learner = x.learner")};
    // The figures of each child who lost answers, worked out again from what is left.
    for (const QString& tally : tallyStatements(QStringLiteral(
             "(SELECT a.* FROM tamireso_answer a JOIN tamireso_expired x ON a.class = x.class AND a.learner = "
             "x.learner) AS kept")))
        statements.push_back(tally);
    return statements;
}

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
    case Kind::NotAllowed: return detail;
    case Kind::MayNotUpgrade:
        return QStringLiteral("サーバーのテーブルは　まえの　バージョン（%1）です。テーブルの　もちぬしが　"
                              "tamireso --class-schema の「-- Version %2」から　あとの　SQL を　じっこうしてください")
            .arg(detail)
            .arg(detail.toInt() + 1);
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

QString classSchemaSql(int throughVersion)
{
    QString sql = QStringLiteral("-- Tamireso's class server, schema version %1.\n"
                                 "-- Run as the role that is to own the tables, the administrator's: never\n"
                                 "-- one a PC or a teacher logs in as. Then let each PC's and teacher's role\n"
                                 "-- into its class with the SQL that tamireso --class-grant-pc ROLE --class NAME\n"
                                 "-- and tamireso --class-grant-teacher ROLE --class NAME print.\n"
                                 "BEGIN;\n")
                      .arg(throughVersion);
    for (const SchemaStep& step : schemaSteps()) {
        if (step.version > throughVersion)
            break;
        sql += step.version == 1 ? QStringLiteral("\n-- Version 1: a new server.\n")
                                 : QStringLiteral("\n-- Version %1: a server at version %2 runs from here.\n")
                                       .arg(step.version)
                                       .arg(step.version - 1);
        for (const QString& statement : step.statements)
            sql += statement + QStringLiteral(";\n");
    }
    sql += QStringLiteral("COMMIT;\n");
    return sql;
}

// Goes from exact codes and telling phrases to broader ones, and the first match wins, so the
// order of the tests is part of the result. An error that matches none becomes Other and keeps its
// text.
ClassProblem classProblemOf(const QSqlError& error)
{
    // libpq's messages run over lines with a hint below; the status is one line.
    const QString text = (error.databaseText().isEmpty() ? error.text() : error.databaseText()).simplified();
    // Finds the words anywhere in the message and in either case, since the server's wording often
    // surrounds them with names and addresses.
    const auto says = [&text](const char* words) { return text.contains(QLatin1String(words), Qt::CaseInsensitive); };
    using Kind = ClassProblem::Kind;
    // The code covers a password the server turned down. The phrases also cover a try that ended
    // before a password was sent, where the server has given no code.
    if (isState(error, "28P01") || says("password authentication failed") || says("no password supplied") ||
        says("password is required"))
        return {Kind::WrongPassword, text};
    if (isState(error, "42501"))
        return {Kind::MayNotCreate, text};
    if (says("does not support SSL") || says("SSL is not enabled"))
        return {Kind::NoTls, text};
    // No such file or directory belongs here because a local server is reached through a socket
    // file, which is missing while the server is down.
    if (says("could not translate host name") || says("No such file or directory") || says("could not connect") ||
        says("Connection refused") || says("timeout expired") || says("Network is unreachable"))
        return {Kind::NoServer, text};
    // Whole families of codes are matched by prefix: 57P01, for one, is a server being shut down
    // by its administrator, and those with 08 are connection errors.
    if (says("server closed the connection") || says("terminating connection") || says("no connection to the server") ||
        error.nativeErrorCode().startsWith(QLatin1String("57P")) ||
        error.nativeErrorCode().startsWith(QLatin1String("08")))
        return {Kind::Lost, text};
    // Kept near the end because does not exist is a broad phrase. It covers a missing database or
    // role, where the server was reached but will not let the program in.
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
    int version = 0;
    if (haveSchema) {
        // Read by name: a table of this name with other columns is another program's.
        if (!query.exec(QStringLiteral("SELECT program, version FROM tamireso_schema")) || !query.next() ||
            query.value(0).toString() != QLatin1String("tamireso"))
            return fail({ClassProblem::Kind::ForeignTable, QStringLiteral("tamireso_schema")});
        version = query.value(1).toInt();
        if (version > kClassSchemaVersion)
            return fail({ClassProblem::Kind::NewerSchema, QString::number(version)});
        if (!haveAnswers)
            return fail({ClassProblem::Kind::ForeignTable, QStringLiteral("tamireso_schema")});
    } else if (haveAnswers) {
        return fail({ClassProblem::Kind::ForeignTable, QStringLiteral("tamireso_answer")});
    }
    // The steps this server has not run yet, in one transaction with the lock held: a
    // PC that finds the server at an older version brings it up to date, where its role
    // may, and every PC after it finds it so.
    for (const SchemaStep& step : schemaSteps()) {
        if (step.version <= version)
            continue;
        for (const QString& statement : step.statements) {
            if (query.exec(statement))
                continue;
            ClassProblem problem = classProblemOf(query.lastError());
            // Tables of an older version: the owner runs the rest of the steps, not
            // the whole of --class-schema, whose CREATE TABLEs would fail.
            if (problem.kind == ClassProblem::Kind::MayNotCreate && version > 0)
                problem = {ClassProblem::Kind::MayNotUpgrade, QString::number(version)};
            return fail(problem);
        }
    }
    if (!db.commit())
        return fail(classProblemOf(db.lastError()));
    return std::nullopt;
}

} // namespace tamireso
