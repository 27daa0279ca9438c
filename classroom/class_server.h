#pragma once

// One connection to the class server, through Qt's PostgreSQL driver, on the thread
// that created it (Qt's database connections belong to one thread).

#include "classroom/class_address.h"
#include "classroom/server_schema.h"
#include "record/class_ledger.h"
#include "record/csv_export.h"
#include "record/progress.h"

#include <QDateTime>

#include <QSqlDatabase>

#include <array>
#include <optional>
#include <vector>

namespace tamireso {

// One child of a class, as the server holds their answers.
struct ServerLearnerAnswers {
    QString learner;
    // Oldest first; `quiz` numbers the child's tests in the order they started.
    std::vector<RecordedAnswer> answers;
    QDateTime lastAnswered; // UTC
    // [multiplicand][multiplier]: when each fact was last answered, in milliseconds
    // since 1970 (UTC); 0 for never.
    std::array<std::array<qint64, 10>, 10> factLastAnswered{};
};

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
    // Every answer of the class, child by child in the order of their names. The
    // server hands over each child's answers as a few arrays, one row per child: a
    // class of 40 with 10 000 answers each is 40 rows, not 400 000.
    std::optional<ClassProblem> readClass(const QString& className, std::vector<ServerLearnerAnswers>& learners);
    // Every answer of the class as the record's CSV has it, oldest first, each with its
    // class and the record it came from (its random id) after the record's columns.
    std::optional<ClassProblem> readClassForCsv(const QString& className, std::vector<CsvAnswer>& answers);
    // Drops the connection, so that the next connect() starts afresh.
    void disconnect();

private:
    ClassServerAddress m_address;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_schemaChecked = false;
};

} // namespace tamireso
