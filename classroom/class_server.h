#pragma once

// One connection to the class server, through Qt's PostgreSQL driver, on the thread
// that created it (Qt's database connections belong to one thread).

#include "classroom/class_address.h"
#include "classroom/server_schema.h"
#include "record/class_ledger.h"
#include "record/csv_export.h"
#include "progress/progress.h"
#include "record/record_store.h"

#include <QDateTime>

#include <QSqlDatabase>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tamireso {

struct ClassRename;
enum class ClassListOutcome;

// One child of a class, as the server holds their answers.
struct ServerLearnerAnswers {
    QString learner;
    // Oldest first; `quiz` numbers the child's tests in the order they started, and is
    // -1 for an answer of a timed check or ひゃくます, which pass no table.
    std::vector<RecordedAnswer> answers;
    QDateTime lastAnswered; // UTC
    // [multiplicand][multiplier]: when each fact was last answered, in milliseconds
    // since 1970 (UTC); 0 for never.
    std::array<std::array<qint64, 10>, 10> factLastAnswered{};
};

// One child of a class with what a forecast of a week away (practice/forecast.h) is
// worked out from, and no more: each answer's fact, what was given, whether right, how
// long it took, when, in which order and activity. Oldest first.
struct ServerLearnerTimes {
    struct Answer {
        Fact fact;
        std::optional<int> given; // none: the time ran out
        bool correct = false;
        qint64 milliseconds = 0;
        qint64 answeredAtMs = 0; // since 1970, UTC
        AnswerOrder order = AnswerOrder::Unknown;
        AnswerActivity activity = AnswerActivity::Test;
    };
    QString learner;
    std::vector<Answer> answers;
};

// One child of a class as the teacher's view shows them: each fact's colour, how often
// it was asked and answered right, and when it was last answered.
struct ClassChild {
    QString name; // '' for answers given with no name chosen
    // medianMilliseconds is 0 where the child was read from the server's figures: a
    // median needs every answer, which readLearner() brings.
    Progress progress;
    int answers = 0;
    QDateTime lastAnswered; // UTC
};

// A child erased from a class on the server (`tamireso --class-forget`): their answers
// given up to `erasedAt` are gone, and stay out when a PC sends them late.
struct ClassErasure {
    QString learner;
    QDateTime erasedAt; // UTC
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
    // Each child of the class, in the order of their names, from the figures the server
    // keeps as answers arrive: a few rows a child, however many answers they gave.
    std::optional<ClassProblem> readClass(const QString& className, std::vector<ClassChild>& children);
    // Every answer of one child of the class, for their own grid with its medians. The
    // server hands them over as a few arrays in one row.
    std::optional<ClassProblem> readLearner(const QString& className, const QString& learnerName,
                                            ServerLearnerAnswers& learner);
    // Every answer of the class as the record's CSV has it, oldest first, each with its
    // activity, its class and the record it came from (its random id) after the
    // record's columns.
    std::optional<ClassProblem> readClassForCsv(const QString& className, std::vector<CsvAnswer>& answers);
    // Every answer of one child of the class as the local record reads them back,
    // oldest first, for what is worked out from a record (the practice's plan).
    std::optional<ClassProblem> readLearnerAnswers(const QString& className, const QString& learnerName,
                                                   std::vector<StoredAnswer>& answers);
    // Every answer of each child of the class, for each child's forecast, in one
    // query: a row a child, their answers in a few arrays, in the order of the names.
    std::optional<ClassProblem> readClassForForecast(const QString& className,
                                                     std::vector<ServerLearnerTimes>& learners);
    // Whether the role this connection logs in as may read the class: the tables'
    // owner reads every class, any other role those the administrator's table gives
    // it. The server answers; the program keeps no list of its own.
    std::optional<ClassProblem> mayRead(const QString& className, bool& may);
    // How many answers of one child of the class the server holds, as the role sees.
    std::optional<ClassProblem> countAnswers(const QString& className, const QString& learnerName, qint64& count);
    // The child's answers and figures leave the server in one transaction, and a note
    // of the erasure (class, learner, time, how many) stays. `erased`: how many answers
    // went. The server refuses a role that may not read the class.
    std::optional<ClassProblem> forget(const QString& className, const QString& learnerName, qint64& erased);
    // The erasures of the class, oldest first, for a PC to drop the same answers from
    // its own record.
    std::optional<ClassProblem> erasures(const QString& className, std::vector<ClassErasure>& erased);
    // Every answer of one child of the class as the record's CSV has it, oldest first.
    std::optional<ClassProblem> readLearnerForCsv(const QString& className, const QString& learnerName,
                                                  std::vector<CsvAnswer>& answers);
    // The class's answers are kept `days` days (0: for good), which only the tables'
    // owner may set; older ones go at the next expire().
    std::optional<ClassProblem> setKeep(const QString& className, int days);
    // Every class's answers older than it keeps go, in one transaction, with the
    // figures they alone made. `removed`: how many answers went.
    std::optional<ClassProblem> expire(qint64& removed);
    // Drops the connection, so that the next connect() starts afresh.
    void disconnect();

    // The class's list of names (classroom/class_list.h), in the order of the names:
    // a PC's role reads its own class's, a teacher's role reads and changes its own.
    std::optional<ClassProblem> readClassList(const QString& className, QStringList& names);
    // The renames and merges of the class, oldest first, for a PC to follow in its
    // own record.
    std::optional<ClassProblem> renames(const QString& className, std::vector<ClassRename>& renamed);
    // Writes, each in one transaction. `outcome` says what came of a request the
    // server took; a role that may not change the class's list is refused by it.
    std::optional<ClassProblem> addToClassList(const QString& className, const QString& name,
                                               ClassListOutcome& outcome);
    // The name leaves the list; the answers under it stay, shown apart.
    std::optional<ClassProblem> removeFromClassList(const QString& className, const QString& name,
                                                    ClassListOutcome& outcome);
    // The answers under `from` become `to`'s, with the figures, and so does its place
    // on the list; a note tells the PCs. Where `to` has answers or is listed already,
    // only `merge` joins the two.
    std::optional<ClassProblem> renameInClass(const QString& className, const QString& from, const QString& to,
                                              bool merge, ClassListOutcome& outcome);

private:
    // What `error` means, with the connection dropped: one that failed is not trusted
    // again.
    ClassProblem dropAfter(const class QSqlError& error);
    std::optional<ClassProblem> sendNow(const QString& device, const QString& className,
                                        const std::vector<LedgerAnswer>& answers);
    std::optional<ClassProblem> readClassNow(const QString& className, std::vector<ClassChild>& children);
    std::optional<ClassProblem> readLearnerNow(const QString& className, const QString& learnerName,
                                               ServerLearnerAnswers& learner);
    std::optional<ClassProblem> readForForecastNow(const QString& className, std::vector<ServerLearnerTimes>& learners);
    std::optional<ClassProblem> readCsvNow(const QString& className, const QString* learnerName,
                                           std::vector<CsvAnswer>& answers);
    std::optional<ClassProblem> erasuresNow(const QString& className, std::vector<ClassErasure>& erased);
    // A refusal once the tables were there names what the role lacks for the class:
    // its grants, and its line in the administrator's table, as the server tells them.
    std::optional<ClassProblem> explained(std::optional<ClassProblem> problem, const QString& className, bool sending);

    ClassServerAddress m_address;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_schemaChecked = false;
    bool m_refusedWithTables = false;
};

} // namespace tamireso
