#include "classroom/class_server.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <atomic>

namespace tamireso {

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tamireso-class-%1").arg(++counter);
}

QString utcText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

ClassServer::ClassServer(ClassServerAddress address)
    : m_address(std::move(address)), m_connectionName(nextConnectionName())
{}

ClassServer::~ClassServer()
{
    disconnect();
}

void ClassServer::disconnect()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_schemaChecked = false;
}

std::optional<ClassProblem> ClassServer::connect()
{
    if (m_db.isValid() && m_db.isOpen() && m_schemaChecked)
        return std::nullopt;
    disconnect();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return ClassProblem{ClassProblem::Kind::NoDriver, {}};
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    m_db.setHostName(m_address.host);
    m_db.setDatabaseName(m_address.database);
    m_db.setUserName(m_address.user);
    m_db.setPort(m_address.port);
    m_db.setConnectOptions(m_address.connectOptions);
    if (!m_db.open()) {
        const ClassProblem problem = classProblemOf(m_db.lastError());
        disconnect();
        return problem;
    }
    if (auto problem = prepareClassSchema(m_db)) {
        disconnect();
        return problem;
    }
    m_schemaChecked = true;
    return std::nullopt;
}

std::optional<ClassProblem> ClassServer::send(const QString& device, const QString& className,
                                              const std::vector<LedgerAnswer>& answers)
{
    if (auto problem = connect())
        return problem;
    if (answers.empty())
        return std::nullopt;
    QVariantList devices;
    QVariantList ids;
    QVariantList classes;
    QVariantList learners;
    QVariantList answeredAt;
    QVariantList quizStartedAt;
    QVariantList multiplicands;
    QVariantList multipliers;
    QVariantList given;
    QVariantList correct;
    QVariantList milliseconds;
    for (const LedgerAnswer& answer : answers) {
        devices.append(device);
        ids.append(answer.id);
        classes.append(className.isNull() ? QStringLiteral("") : className);
        learners.append(answer.row.learner.isNull() ? QStringLiteral("") : answer.row.learner);
        answeredAt.append(utcText(answer.row.answeredAt));
        quizStartedAt.append(utcText(answer.row.quizStartedAt));
        multiplicands.append(answer.row.fact.multiplicand);
        multipliers.append(answer.row.fact.multiplier);
        given.append(answer.row.given);
        correct.append(answer.row.correct);
        milliseconds.append(answer.row.milliseconds);
    }
    const auto fail = [this](const QSqlError& error) {
        ClassProblem problem = classProblemOf(error);
        m_db.rollback();
        // A connection that failed mid-way is not trusted again.
        disconnect();
        return problem;
    };
    if (!m_db.transaction())
        return fail(m_db.lastError());
    QSqlQuery insert(m_db);
    if (!insert.prepare(QStringLiteral("INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at,"
                                       " quiz_started_at, multiplicand, multiplier, answer, correct, milliseconds)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                       " ON CONFLICT (device, local_id) DO NOTHING")))
        return fail(insert.lastError());
    for (const QVariantList* column : {&devices, &ids, &classes, &learners, &answeredAt, &quizStartedAt, &multiplicands,
                                       &multipliers, &given, &correct, &milliseconds})
        insert.addBindValue(*column);
    if (!insert.execBatch())
        return fail(insert.lastError());
    insert.finish();
    if (!m_db.commit())
        return fail(m_db.lastError());
    return std::nullopt;
}

namespace {

// The numbers of a PostgreSQL array in its text form: "{1,2,3}".
template <typename Number>
bool parseArray(const QString& text, std::vector<Number>& values, Number (*read)(QStringView))
{
    if (text.size() < 2 || text.front() != u'{' || text.back() != u'}')
        return false;
    values.clear();
    const QStringView inside = QStringView(text).sliced(1, text.size() - 2);
    if (inside.isEmpty())
        return true;
    for (const QStringView item : inside.tokenize(u','))
        values.push_back(read(item));
    return true;
}

int readInt(QStringView item)
{
    return item.toInt();
}

bool readBool(QStringView item)
{
    return item == u"t";
}

} // namespace

std::optional<ClassProblem> ClassServer::readClass(const QString& className,
                                                   std::vector<ServerLearnerAnswers>& learners)
{
    learners.clear();
    if (auto problem = connect())
        return problem;
    // Each child's tests numbered as the record numbers them: by when they started
    // (two PCs may start one at the same moment, so the PC too).
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    const QString order = QStringLiteral("ORDER BY answered_at, device, local_id");
    if (!query.prepare(QStringLiteral("SELECT learner, array_agg(multiplicand %1), array_agg(multiplier %1),"
                                      " array_agg(correct %1), array_agg(milliseconds %1), array_agg(quiz %1),"
                                      " max(answered_at)"
                                      " FROM (SELECT *, dense_rank() OVER (PARTITION BY learner"
                                      "                                   ORDER BY quiz_started_at, device) AS quiz"
                                      "       FROM tamireso_answer WHERE class = ?) AS answers"
                                      " GROUP BY learner ORDER BY learner")
                           .arg(order))) {
        const ClassProblem problem = classProblemOf(query.lastError());
        disconnect();
        return problem;
    }
    query.addBindValue(className.isNull() ? QStringLiteral("") : className);
    if (!query.exec()) {
        const ClassProblem problem = classProblemOf(query.lastError());
        disconnect();
        return problem;
    }
    std::vector<int> multiplicands;
    std::vector<int> multipliers;
    std::vector<bool> correct;
    std::vector<int> milliseconds;
    std::vector<int> quizzes;
    while (query.next()) {
        ServerLearnerAnswers learner;
        learner.learner = query.value(0).toString();
        const bool read = parseArray(query.value(1).toString(), multiplicands, readInt) &&
                          parseArray(query.value(2).toString(), multipliers, readInt) &&
                          parseArray(query.value(3).toString(), correct, readBool) &&
                          parseArray(query.value(4).toString(), milliseconds, readInt) &&
                          parseArray(query.value(5).toString(), quizzes, readInt);
        const std::size_t count = multiplicands.size();
        if (!read || multipliers.size() != count || correct.size() != count || milliseconds.size() != count ||
            quizzes.size() != count)
            return ClassProblem{ClassProblem::Kind::Other, QStringLiteral("unreadable answers of one learner")};
        learner.answers.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            learner.answers.push_back(
                {Fact{multiplicands[i], multipliers[i]}, correct[i], milliseconds[i], quizzes[i]});
        learner.lastAnswered = query.value(6).toDateTime().toUTC();
        learners.push_back(std::move(learner));
    }
    if (query.lastError().isValid()) {
        const ClassProblem problem = classProblemOf(query.lastError());
        disconnect();
        return problem;
    }
    return std::nullopt;
}

} // namespace tamireso
