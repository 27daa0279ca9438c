#include "classroom/class_server.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <algorithm>
#include <atomic>
#include <numeric>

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
        // The class's table keeps answers that have a value: an unanswered question of a
        // timed check stays in the record alone, and is passed over as sent.
        if (!answer.row.given)
            continue;
        devices.append(device);
        ids.append(answer.id);
        classes.append(className.isNull() ? QStringLiteral("") : className);
        learners.append(answer.row.learner.isNull() ? QStringLiteral("") : answer.row.learner);
        answeredAt.append(utcText(answer.row.answeredAt));
        quizStartedAt.append(utcText(answer.row.quizStartedAt));
        multiplicands.append(answer.row.fact.multiplicand);
        multipliers.append(answer.row.fact.multiplier);
        given.append(*answer.row.given);
        correct.append(answer.row.correct);
        milliseconds.append(answer.row.milliseconds);
    }
    if (ids.isEmpty())
        return std::nullopt;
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

qint64 readLong(QStringView item)
{
    return item.toLongLong();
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
    // The index on (class, learner, answered_at) hands the rows over in order, so the
    // arrays come in order without a sort of their own (an ORDER BY inside each
    // array_agg sorted every child's answers once per array, three times slower). The
    // order is checked here all the same, as SQL promises nothing of it.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "SELECT learner, array_agg(multiplicand * 10 + multiplier), array_agg(correct), array_agg(milliseconds),"
            "       array_agg((extract(epoch FROM quiz_started_at) * 1000)::bigint),"
            "       array_agg((extract(epoch FROM answered_at) * 1000)::bigint)"
            " FROM (SELECT * FROM tamireso_answer WHERE class = ? ORDER BY learner, answered_at) AS answers"
            " GROUP BY learner ORDER BY learner"))) {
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
    std::vector<int> facts;
    std::vector<bool> correct;
    std::vector<int> milliseconds;
    std::vector<qint64> quizStarts;
    std::vector<qint64> answeredAt;
    std::vector<std::size_t> order;
    while (query.next()) {
        const bool read = parseArray(query.value(1).toString(), facts, readInt) &&
                          parseArray(query.value(2).toString(), correct, readBool) &&
                          parseArray(query.value(3).toString(), milliseconds, readInt) &&
                          parseArray(query.value(4).toString(), quizStarts, readLong) &&
                          parseArray(query.value(5).toString(), answeredAt, readLong);
        const std::size_t count = facts.size();
        if (!read || correct.size() != count || milliseconds.size() != count || quizStarts.size() != count ||
            answeredAt.size() != count)
            return ClassProblem{ClassProblem::Kind::Other, QStringLiteral("unreadable answers of one learner")};
        order.resize(count);
        std::iota(order.begin(), order.end(), std::size_t{0});
        if (!std::ranges::is_sorted(answeredAt))
            std::ranges::stable_sort(order,
                                     [&](std::size_t x, std::size_t y) { return answeredAt[x] < answeredAt[y]; });
        ServerLearnerAnswers learner;
        learner.learner = query.value(0).toString();
        learner.answers.reserve(count);
        // The tests numbered as the child's own record numbers them: by their start, in
        // the order their first answers came.
        QHash<qint64, int> quizNumbers;
        for (const std::size_t i : order) {
            int number = quizNumbers.value(quizStarts[i], -1);
            if (number < 0) {
                number = static_cast<int>(quizNumbers.size());
                quizNumbers.insert(quizStarts[i], number);
            }
            const Fact fact{facts[i] / 10, facts[i] % 10};
            learner.answers.push_back({fact, correct[i], milliseconds[i], number});
            if (isInTable(fact))
                learner.factLastAnswered.at(static_cast<std::size_t>(fact.multiplicand))
                    .at(static_cast<std::size_t>(fact.multiplier)) = answeredAt[i];
        }
        if (count > 0)
            learner.lastAnswered = QDateTime::fromMSecsSinceEpoch(answeredAt[order.back()], Qt::UTC);
        learners.push_back(std::move(learner));
    }
    if (query.lastError().isValid()) {
        const ClassProblem problem = classProblemOf(query.lastError());
        disconnect();
        return problem;
    }
    return std::nullopt;
}

std::optional<ClassProblem> ClassServer::readClassForCsv(const QString& className, std::vector<CsvAnswer>& answers)
{
    answers.clear();
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    const auto fail = [&] {
        ClassProblem problem = classProblemOf(query.lastError());
        disconnect();
        return problem;
    };
    if (!query.prepare(QStringLiteral("SELECT learner, answered_at, multiplicand, multiplier, answer, correct,"
                                      " milliseconds, class, device FROM tamireso_answer WHERE class = ?"
                                      " ORDER BY answered_at, device, local_id")))
        return fail();
    query.addBindValue(className.isNull() ? QStringLiteral("") : className);
    if (!query.exec())
        return fail();
    while (query.next()) {
        answers.push_back({query.value(0).toString(),
                           utcText(query.value(1).toDateTime()),
                           Fact{query.value(2).toInt(), query.value(3).toInt()},
                           query.value(4).toInt(),
                           query.value(5).toBool(),
                           query.value(6).toLongLong(),
                           {query.value(7).toString(), query.value(8).toString()}});
    }
    if (query.lastError().isValid())
        return fail();
    return std::nullopt;
}

} // namespace tamireso
