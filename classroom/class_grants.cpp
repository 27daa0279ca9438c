#include "classroom/class_grants.h"

#include <algorithm>

namespace tamireso {

namespace {

// PostgreSQL cuts a role's name at 63 bytes (NAMEDATALEN - 1): a longer name would
// be another role than the one the class's line names.
constexpr qsizetype kLongestRoleBytes = 63;

// A dollar quote's tag that does not occur in `text`, which goes inside it.
QString dollarQuoteFor(const QString& text)
{
    QString tag = QStringLiteral("$role$");
    for (int n = 1; text.contains(tag); ++n)
        tag = QStringLiteral("$role%1$").arg(n);
    return tag;
}

} // namespace

QString sqlIdentifier(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString sqlLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString classGrantSql(ClassGrant kind, const QString& role, const QString& className, QString& problem)
{
    problem.clear();
    if (role.isEmpty() || role.toUtf8().size() > kLongestRoleBytes) {
        problem = QStringLiteral("a role's name is 1 to %1 bytes long").arg(kLongestRoleBytes);
        return {};
    }
    // PostgreSQL's text holds no NUL character. The role's name is also in a comment
    // of the SQL, where a line break would end the comment; the class's name is only
    // ever inside quotes.
    if (className.contains(QChar(0))) {
        problem = QStringLiteral("a class's name with a NUL character cannot be stored");
        return {};
    }
    if (std::ranges::any_of(role, [](QChar c) { return c.category() == QChar::Other_Control; })) {
        problem = QStringLiteral("a role's name has no control characters (a line break, a tab, NUL)");
        return {};
    }
    const QString who = sqlIdentifier(role);
    const bool pc = kind == ClassGrant::Pc;
    QString sql =
        QStringLiteral("-- Tamireso's class server: let the login role %1 %2 one class.\n"
                       "-- Run in the class server's database as the owner of its tables.\n"
                       "-- The role is made without a password; set one afterwards with psql's\n"
                       "--   \\password %1\n"
                       "-- and put it in ~/.pgpass of the %3 account that uses it, nowhere else.\n"
                       "BEGIN;\n"
                       "-- A role that exists already is kept as it is, with its password.\n"
                       "DO %4\n"
                       "BEGIN\n"
                       "    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = %5) THEN\n"
                       "        EXECUTE format('CREATE ROLE %I LOGIN', %5);\n"
                       "    END IF;\n"
                       "END\n"
                       "%4;\n")
            .arg(who, pc ? QStringLiteral("send the answers of") : QStringLiteral("read, and erase children of"),
                 pc ? QStringLiteral("children's PC") : QStringLiteral("teacher's"), dollarQuoteFor(role),
                 sqlLiteral(role));
    if (pc) {
        // Named columns: the time the server received an answer is the server's own.
        sql += QStringLiteral("GRANT INSERT (device, local_id, class, learner, answered_at, quiz_started_at,\n"
                              "              multiplicand, multiplier, answer, correct, milliseconds, activity,\n"
                              "              asked_order)\n"
                              "    ON tamireso_answer TO %1;\n"
                              "GRANT SELECT ON tamireso_erasure TO %1;\n"
                              "-- The class's list of names, for the start page, and its renames.\n"
                              "GRANT SELECT ON tamireso_learner, tamireso_rename TO %1;\n")
                   .arg(who);
    } else {
        sql += QStringLiteral("GRANT SELECT, DELETE ON tamireso_answer, tamireso_fact_summary, tamireso_table_in_test"
                              " TO %1;\n"
                              "GRANT SELECT, INSERT ON tamireso_erasure TO %1;\n"
                              "-- The class's list of names, kept by the teacher, and the renames and\n"
                              "-- merges of its children (the learner's name alone).\n"
                              "GRANT SELECT, INSERT, UPDATE (learner), DELETE ON tamireso_learner TO %1;\n"
                              "GRANT SELECT, INSERT ON tamireso_rename TO %1;\n"
                              "GRANT UPDATE (learner) ON tamireso_answer TO %1;\n")
                   .arg(who);
    }
    sql += QStringLiteral("INSERT INTO tamireso_class_role (role, may, class) VALUES (%1, '%2', %3)\n"
                          "    ON CONFLICT DO NOTHING;\n"
                          "COMMIT;\n")
               .arg(sqlLiteral(role), pc ? QStringLiteral("send") : QStringLiteral("read"), sqlLiteral(className));
    return sql;
}

} // namespace tamireso
