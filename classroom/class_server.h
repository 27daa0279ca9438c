#pragma once

// One connection to the class server, through Qt's PostgreSQL driver, on the thread
// that created it (Qt's database connections belong to one thread).

#include "classroom/class_address.h"
#include "classroom/server_schema.h"
#include "record/class_ledger.h"

#include <QSqlDatabase>

#include <optional>
#include <vector>

namespace tamireso {

class ClassServer {
public:
    explicit ClassServer(ClassServerAddress address);
    ~ClassServer();
    ClassServer(const ClassServer&) = delete;
    ClassServer& operator=(const ClassServer&) = delete;

    // Connects, where not connected, and checks or makes the schema.
    std::optional<ClassProblem> connect();
    // The answers of the record `device` in one transaction, each refused where the
    // server has it already, so that a batch sent twice counts once. Returns only
    // once the server has committed them.
    std::optional<ClassProblem> send(const QString& device, const QString& className,
                                     const std::vector<LedgerAnswer>& answers);
    // Drops the connection, so that the next connect() starts afresh.
    void disconnect();

private:
    ClassServerAddress m_address;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_schemaChecked = false;
};

} // namespace tamireso
