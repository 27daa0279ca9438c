#pragma once

#include "classroom/class_grants.h"
#include "classroom/class_server.h"

#include "support/postgres_server.h"

#include <QTest>

namespace tamireso {

// A test's own PostgreSQL as a school's administrator keeps it: a database a case, and
// roles made with the SQL `tamireso --class-grant-pc` and `--class-grant-teacher` print,
// run as the tables' owner.
class SchoolServer : public PostgresServer {
public:
    explicit SchoolServer(QString prefix) : m_prefix(std::move(prefix)) {}

    QString newDatabase()
    {
        QString name = QStringLiteral("%1_%2").arg(m_prefix).arg(++m_databases);
        QString error;
        if (!execute(QStringLiteral("CREATE DATABASE %1").arg(name), error))
            qWarning("%s", qPrintable(error));
        return name;
    }

    void grant(ClassGrant kind, const QString& role, const QString& className, const QString& database)
    {
        QString problem;
        const QString sql = classGrantSql(kind, role, className, problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QString error;
        QVERIFY2(execute(sql, error, database), qPrintable(error));
    }

    // The school most cases stand in: classes 2-1 and 2-2, each with a PC's role (pc21,
    // pc22) and a teacher's (sensei21, sensei22).
    void grantTwoClasses(const QString& database)
    {
        grant(ClassGrant::Pc, QStringLiteral("pc21"), QStringLiteral("2-1"), database);
        grant(ClassGrant::Pc, QStringLiteral("pc22"), QStringLiteral("2-2"), database);
        grant(ClassGrant::Teacher, QStringLiteral("sensei21"), QStringLiteral("2-1"), database);
        grant(ClassGrant::Teacher, QStringLiteral("sensei22"), QStringLiteral("2-2"), database);
    }

    // A connection to `database` as `role`, as a PC or a teacher's view makes it.
    ClassServer serverAs(const QString& role, const QString& database) const
    {
        QString problem;
        ClassServerAddress address = parseClassServer(uri(database, role), problem);
        if (!problem.isEmpty())
            qFatal("%s", qPrintable(problem));
        return ClassServer(std::move(address));
    }

private:
    QString m_prefix;
    int m_databases = 0;
};

} // namespace tamireso
