/*
 * Keeps one PostgreSQL connection, opened when first needed, and through it stores children's
 * multiplication answers for a class, reads them back as grids, histories, forecasts or CSV rows,
 * and erases or expires them. Each operation calls connect() before its first query, and an empty
 * optional means success while the results go to reference parameters. When a query or commit of
 * an operation fails, dropAfter() closes the connection, so an open transaction is undone and the
 * next call starts afresh. Several public methods pass the result of a private ...Now method
 * through explained(), which turns a refusal for lack of rights into a list of the missing grants.
 * The connection and its two flags are shared by the methods, so calls on one object have to
 * follow one another.
 */
#include "classroom/class_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <span>

namespace tamireso {

namespace {

// Qt keeps connections in one list for the whole program, and adding a second under a taken name
// replaces the first. A number of its own for each object keeps two ClassServer objects apart: the
// first gets tamireso-class-1, the next tamireso-class-2.
QString nextConnectionName()
{
    // Atomic, so that objects made in different threads at the same moment still draw different
    // numbers.
    static std::atomic<int> counter{0};
    return QStringLiteral("tamireso-class-%1").arg(++counter);
}

// The conversion to UTC makes Qt end the text with Z, so PostgreSQL reads the same moment whatever
// time zone its session uses. Times are cut to milliseconds, the same grain as the epoch values
// read back below.
QString utcText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

// Nothing is opened here: a wrong address or a missing driver shows up only in the first call that
// reaches connect().
ClassServer::ClassServer(ClassServerAddress address)
    : m_address(std::move(address)), m_connectionName(nextConnectionName())
{}

// Without this the named connection would stay in Qt's list after the object is gone.
ClassServer::~ClassServer()
{
    disconnect();
}

// May be called at any time, also twice or before a connection was made. Afterwards the next
// connect() opens a new connection and checks the tables again.
void ClassServer::disconnect()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    // The member's own handle has to go before removeDatabase(), which otherwise finds the
    // connection still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_schemaChecked = false;
}

// The common way out after a database error. It translates the error, notes whether rights were
// the cause, and closes the connection, so a broken connection or a half-done transaction is never
// handed to the next call.
ClassProblem ClassServer::dropAfter(const QSqlError& error)
{
    // A transaction still open goes with the connection: the server rolls it back.
    ClassProblem problem = classProblemOf(error);
    // Refused once the tables were found: not a matter of making them.
    m_refusedWithTables = m_schemaChecked && error.nativeErrorCode() == QLatin1String("42501");
    // Comes after the flag above is worked out, as disconnecting resets m_schemaChecked, on which
    // that flag depends.
    disconnect();
    return problem;
}

// Adds detail to a refusal and passes everything else through unchanged. The server is asked which
// table privileges and which line in tamireso_class_role the current role lacks; if nothing is
// found lacking, or the asking itself fails, the caller gets the first problem back. The flag
// `sending` chooses between the rights of a PC that sends and those of a reader.
std::optional<ClassProblem> ClassServer::explained(std::optional<ClassProblem> problem, const QString& className,
                                                   bool sending)
{
    if (!problem || !m_refusedWithTables)
        return problem;
    // Cleared before anything else can return, so one refusal is looked into once and does not
    // colour a later, unrelated problem.
    m_refusedWithTables = false;
    // The refusal closed the connection in dropAfter(), so a new one is needed for the questions.
    // If that fails, the refusal is still the more useful thing to report, and the new problem is
    // let go.
    if (connect())
        return problem;
    QSqlQuery query(m_db);
    struct Grant {
        const char* table;
        const char* privilege;
    };
    // These have to match what the sending side really uses: the insert in sendNow() and the
    // select in erasuresNow() are among them. A query that starts to need another table needs a
    // line here too, or its refusal comes back unexplained.
    static constexpr std::array<Grant, 4> kSending{{{"tamireso_answer", "INSERT"},
                                                    {"tamireso_erasure", "SELECT"},
                                                    {"tamireso_rename", "SELECT"},
                                                    {"tamireso_learner", "SELECT"}}};
    // The tables behind the reading methods: tamireso_answer for histories, forecasts and CSV, the
    // other two for the class grid in readClassNow().
    static constexpr std::array<Grant, 3> kReading{
        {{"tamireso_answer", "SELECT"}, {"tamireso_fact_summary", "SELECT"}, {"tamireso_table_in_test", "SELECT"}}};
    QStringList missing;
    // The two arrays differ in length, four and three, and so in type; the spans give both
    // branches of the choice one type.
    for (const Grant& grant : sending ? std::span<const Grant>(kSending) : std::span<const Grant>(kReading)) {
        const QString table = QLatin1String(grant.table);
        const QString privilege = QLatin1String(grant.privilege);
        // A PC may insert named columns only, never the time the server received an answer.
        query.prepare(QStringLiteral("SELECT has_any_column_privilege(?, ?)"));
        query.addBindValue(table);
        query.addBindValue(privilege);
        if (!query.exec() || !query.next())
            return problem;
        if (!query.value(0).toBool())
            missing.append(QStringLiteral("%1 の %2").arg(table, privilege));
    }
    // Table privileges alone are not enough: the role also needs a line for this class and this
    // use. The query gives one row whether or not that line exists, so the role's name is known
    // for the message in both cases.
    query.prepare(QStringLiteral("SELECT current_user, EXISTS (SELECT 1 FROM tamireso_class_role"
                                 " WHERE role = current_user AND may = ? AND class = ?)"));
    const QString may = sending ? QStringLiteral("send") : QStringLiteral("read");
    query.addBindValue(may);
    query.addBindValue(className.isNull() ? QStringLiteral("") : className);
    if (!query.exec() || !query.next())
        return problem;
    const QString role = query.value(0).toString();
    if (!query.value(1).toBool())
        missing.append(QStringLiteral("tamireso_class_role の（%1, %2, %3）").arg(role, may, className));
    if (missing.isEmpty())
        return problem;
    // All four values go in through one arg() call, so a percent sign inside a role or class name
    // is not taken for a placeholder. %1, the role, is used twice: once in the sentence and once
    // in the command to run.
    return ClassProblem{ClassProblem::Kind::NotAllowed,
                        QStringLiteral("ロール %1 に %2 がありません。サーバーで tamireso %3 %1 --class '%4' の SQL を "
                                       "じっこうしてください")
                            .arg(role, missing.join(QStringLiteral("、")),
                                 sending ? QStringLiteral("--class-grant-pc") : QStringLiteral("--class-grant-teacher"),
                                 className)};
}

// The work is done in sendNow(); `true` asks explained() to check the rights of a sending PC.
std::optional<ClassProblem> ClassServer::send(const QString& device, const QString& className,
                                              const std::vector<LedgerAnswer>& answers)
{
    return explained(sendNow(device, className, answers), className, true);
}

std::optional<ClassProblem> ClassServer::readClass(const QString& className, std::vector<ClassChild>& children)
{
    return explained(readClassNow(className, children), className, false);
}

std::optional<ClassProblem> ClassServer::readLearner(const QString& className, const QString& learnerName,
                                                     ServerLearnerAnswers& learner)
{
    return explained(readLearnerNow(className, learnerName, learner), className, false);
}

// Counts as sending, although it reads: the right to read tamireso_erasure stands in the sending
// list of explained(), not in the reading one.
std::optional<ClassProblem> ClassServer::erasures(const QString& className, std::vector<ClassErasure>& erased)
{
    return explained(erasuresNow(className, erased), className, true);
}

// Makes sure there is an open connection with checked tables, and costs nothing when there is one
// already. Anything less, such as a connection that is no longer open, is thrown away and built
// anew. On a problem no connection is left behind.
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
    if (!m_db.open())
        return dropAfter(m_db.lastError());
    // This disconnects directly rather than through dropAfter(), because the problem comes ready
    // made and not as a QSqlError.
    if (auto problem = prepareClassSchema(m_db)) {
        disconnect();
        return problem;
    }
    // Set last, so that a failed check is repeated at the next call. From here on a refusal counts
    // as one with the tables in place, which is what lets explained() go to work.
    m_schemaChecked = true;
    return std::nullopt;
}

// Stores a batch whole or not at all: one insert within one transaction. Sending the same answers
// again does no harm, so a caller who never learned whether a batch arrived can repeat it. Success
// does not say how many rows were new.
std::optional<ClassProblem> ClassServer::sendNow(const QString& device, const QString& className,
                                                 const std::vector<LedgerAnswer>& answers)
{
    if (auto problem = connect())
        return problem;
    // Placed after connect(), so an empty batch still tells the caller whether the server can be
    // reached and its tables are in order.
    if (answers.empty())
        return std::nullopt;
    // The batch goes as one statement, a JSON array bound as one value, so that the
    // server checks and tallies it once rather than once an answer (the figures' trigger
    // runs once a statement): a day's answers in one statement, not five hundred. The
    // trigger takes the figures' rows in the order of their key, so two PCs sending at
    // once never wait for each other's.
    QJsonArray rows;
    for (const LedgerAnswer& answer : answers) {
        // The keys have to be spelled like the columns in the json_to_recordset list below: a
        // column with no matching key comes out as NULL. The enums travel as their numbers, which
        // the reading methods turn back.
        rows.append(QJsonObject{
            {QStringLiteral("local_id"), answer.id},
            {QStringLiteral("learner"), answer.row.learner.isNull() ? QStringLiteral("") : answer.row.learner},
            {QStringLiteral("answered_at"), utcText(answer.row.answeredAt)},
            {QStringLiteral("quiz_started_at"), utcText(answer.row.quizStartedAt)},
            {QStringLiteral("multiplicand"), answer.row.fact.multiplicand},
            {QStringLiteral("multiplier"), answer.row.fact.multiplier},
            // null: the time ran out with nothing typed.
            {QStringLiteral("answer"), answer.row.given ? QJsonValue(*answer.row.given) : QJsonValue()},
            {QStringLiteral("correct"), answer.row.correct},
            {QStringLiteral("milliseconds"), answer.row.milliseconds},
            {QStringLiteral("activity"), static_cast<int>(answer.row.activity)},
            {QStringLiteral("asked_order"), static_cast<int>(answer.row.order)},
        });
    }
    if (!m_db.transaction())
        return dropAfter(m_db.lastError());
    // The only key is (device, local_id). Naming it in ON CONFLICT would need the
    // right to read those columns, which a PC's role does not have.
    QSqlQuery insert(m_db);
    // Device and class are bound once and given to each row, while the rest comes from the JSON.
    // Rows already stored are skipped: if answers 1 to 3 went in earlier and 1 to 5 are sent now,
    // only 4 and 5 are added.
    if (!insert.prepare(QStringLiteral(
            "INSERT INTO tamireso_answer (device, local_id, class, learner, answered_at, quiz_started_at,"
            " multiplicand, multiplier, answer, correct, milliseconds, activity, asked_order)"
            " SELECT ?::uuid, local_id, ?, learner, answered_at, quiz_started_at, multiplicand, multiplier, answer,"
            " correct, milliseconds, activity, asked_order"
            " FROM json_to_recordset(?::json) AS batch (local_id bigint, learner text, answered_at timestamptz,"
            " quiz_started_at timestamptz, multiplicand smallint, multiplier smallint, answer smallint,"
            " correct boolean, milliseconds integer, activity smallint, asked_order smallint)"
            " ON CONFLICT DO NOTHING")))
        return dropAfter(insert.lastError());
    insert.addBindValue(device);
    insert.addBindValue(className.isNull() ? QStringLiteral("") : className);
    insert.addBindValue(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    if (!insert.exec())
        return dropAfter(insert.lastError());
    insert.finish();
    // Until this succeeds nothing is stored for others to see; a failure is reported like any
    // other, and the caller may send the batch again.
    if (!m_db.commit())
        return dropAfter(m_db.lastError());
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
    // Splitting an empty text gives one empty item, so "{}" would otherwise yield one value
    // instead of none.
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

// PostgreSQL writes the booleans inside an array as t and f.
bool readBool(QStringView item)
{
    return item == u"t";
}

} // namespace

// Builds one ClassChild for each learner in tamireso_fact_summary from two queries. The first
// collects when each child last passed each table in a test; the second walks the facts in learner
// order, gathers one child's grid at a time, and closes it when the name changes.
std::optional<ClassProblem> ClassServer::readClassNow(const QString& className, std::vector<ClassChild>& children)
{
    children.clear();
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    // Has to be set before exec(). The rows are read once from first to last, so the driver need
    // not support stepping back through them.
    query.setForwardOnly(true);
    const QString name = className.isNull() ? QStringLiteral("") : className;
    // The start of the latest test that passed each table, by child.
    if (!query.prepare(
            QStringLiteral("SELECT learner, multiplicand, (extract(epoch FROM max(quiz_started_at)) * 1000)::bigint"
                           " FROM tamireso_table_in_test"
                           " WHERE class = ? AND all_right_and_quick AND asked_multipliers & 1022 = 1022"
                           " GROUP BY learner, multiplicand")))
        return dropAfter(query.lastError());
    query.addBindValue(name);
    if (!query.exec())
        return dropAfter(query.lastError());
    QHash<QString, std::array<qint64, 10>> lastPassed;
    while (query.next()) {
        auto found = lastPassed.find(query.value(0).toString());
        if (found == lastPassed.end()) {
            found = lastPassed.insert(query.value(0).toString(), {});
            // insert() gives an array of zeros, and 0 would pass the `>= 0` check below as a table
            // passed in 1970. Here -1 stands for never passed.
            found->fill(-1);
        }
        const int table = query.value(1).toInt();
        if (table >= 0 && table <= 9)
            found->at(static_cast<std::size_t>(table)) = query.value(2).toLongLong();
    }
    // next() returns false both at the end and on a failure midway. Without this check a broken
    // read would look like a complete, shorter result.
    if (query.lastError().isValid())
        return dropAfter(query.lastError());

    // The ORDER BY matters to the loop below: it closes a child as soon as another name appears,
    // so rows of one child that were not next to each other would produce that child twice.
    if (!query.prepare(QStringLiteral(
            "SELECT learner, multiplicand, multiplier, asked, right_answers,"
            "       (extract(epoch FROM last_answered_at) * 1000)::bigint,"
            "       (extract(epoch FROM last_slip_in_test) * 1000)::bigint, recent_correct, recent_milliseconds"
            " FROM tamireso_fact_summary WHERE class = ? ORDER BY learner, multiplicand, multiplier")))
        return dropAfter(query.lastError());
    query.addBindValue(name);
    if (!query.exec())
        return dropAfter(query.lastError());
    // Each child's facts as their own record tallies them: the latest answers decide
    // the colour, and a table passed in a test since the fact's last slip in a test
    // makes it known.
    struct FactRow {
        int asked = 0;
        int right = 0;
        qint64 lastAnsweredAt = 0;
        // -1 for no slip, which lies before any passed table's start.
        qint64 lastSlipInTest = -1;
        std::vector<RecentAnswer> recent; // newest last
    };
    std::array<std::array<FactRow, 10>, 10> facts{};
    QString learner;
    bool haveLearner = false;
    // Turns the gathered facts into a finished child and empties the grid for the next. It reads
    // `learner` and `facts` by reference, so it has to run before `learner` takes the next name,
    // and once more after the last row.
    const auto finishLearner = [&] {
        std::array<qint64, 10> passed{};
        passed.fill(-1);
        if (const auto found = lastPassed.constFind(learner); found != lastPassed.constEnd())
            passed = *found;
        ClassChild child;
        child.name = learner;
        qint64 last = 0;
        for (std::size_t a = 0; a < 10; ++a) {
            for (std::size_t b = 0; b < 10; ++b) {
                const FactRow& row = facts.at(a).at(b);
                FactFigures& figures = child.progress.facts.at(a).at(b);
                figures.asked = row.asked;
                figures.right = row.right;
                figures.lastAnsweredAt = row.lastAnsweredAt;
                // The slip must lie strictly before the start of the passed test. With a test
                // started at 5000, a slip at 4000 is made good, while one at 5000 or 7000 is not.
                // The multiplier 0 is outside the rule, as the passed test need not have asked it.
                const bool knownByTable = b >= 1 && passed.at(a) >= 0 && row.lastSlipInTest < passed.at(a);
                figures.standing = standingOf(row.recent, knownByTable);
                child.answers += row.asked;
                last = std::max(last, row.lastAnsweredAt);
            }
            // A table counts as passed when its nine facts with multipliers 1 to 9 all stand at
            // Known, so a fact that later loses that standing takes the table's mark with it.
            child.progress.tablePassed.at(a) = true;
            for (std::size_t b = 1; b < 10; ++b)
                child.progress.tablePassed.at(a) = child.progress.tablePassed.at(a) &&
                                                   child.progress.facts.at(a).at(b).standing == FactStanding::Known;
        }
        // With no answer time at all `last` is 0, and the date is left unset instead of showing
        // 1970.
        if (last > 0)
            child.lastAnswered = QDateTime::fromMSecsSinceEpoch(last, Qt::UTC);
        children.push_back(std::move(child));
        facts = {};
    };
    std::vector<bool> recentCorrect;
    std::vector<int> recentMilliseconds;
    while (query.next()) {
        const QString rowLearner = query.value(0).toString();
        // `learner` still holds the previous name here; the check on `haveLearner` keeps the first
        // row from closing a child that does not exist.
        if (haveLearner && rowLearner != learner)
            finishLearner();
        learner = rowLearner;
        haveLearner = true;
        const int a = query.value(1).toInt();
        const int b = query.value(2).toInt();
        // Facts outside the grid would make at() throw. The row is skipped after the name is
        // taken, so a child with only such rows is still listed, with an empty grid.
        if (!isInTable(Fact{a, b}))
            continue;
        FactRow& row = facts.at(static_cast<std::size_t>(a)).at(static_cast<std::size_t>(b));
        row.asked = query.value(3).toInt();
        row.right = query.value(4).toInt();
        row.lastAnsweredAt = query.value(5).toLongLong();
        row.lastSlipInTest = query.value(6).isNull() ? -1 : query.value(6).toLongLong();
        // The two arrays describe the same answers place by place, so unequal lengths cannot be
        // paired. The connection itself is sound in this case and stays open.
        if (!parseArray(query.value(7).toString(), recentCorrect, readBool) ||
            !parseArray(query.value(8).toString(), recentMilliseconds, readInt) ||
            recentCorrect.size() != recentMilliseconds.size() || recentCorrect.size() > kRecentAnswers)
            return ClassProblem{ClassProblem::Kind::Other, QStringLiteral("unreadable figures of one learner")};
        // The server keeps them newest first.
        row.recent.clear();
        // Runs from the last index down to 0, turning newest first into the newest last that
        // FactRow::recent keeps. With three entries it takes 2, 1, 0.
        for (std::size_t i = recentCorrect.size(); i-- > 0;)
            row.recent.push_back({recentCorrect.at(i), recentMilliseconds.at(i)});
    }
    if (query.lastError().isValid())
        return dropAfter(query.lastError());
    // Asks `haveLearner` and not whether the name is empty, since a child may be stored under an
    // empty name.
    if (haveLearner)
        finishLearner();
    return std::nullopt;
}

// Fetches one child's whole history as a single row of six arrays, where place i in each array
// belongs to the same answer. An unknown child is no problem: the result then carries the name and
// no answers.
std::optional<ClassProblem> ClassServer::readLearnerNow(const QString& className, const QString& learnerName,
                                                        ServerLearnerAnswers& learner)
{
    learner = ServerLearnerAnswers{};
    learner.learner = learnerName;
    if (auto problem = connect())
        return problem;
    // The index on (class, learner, answered_at) hands the rows over in order, so the
    // arrays come in order without a sort of their own (an ORDER BY inside each
    // array_agg sorted the answers once per array, three times slower). The order is
    // checked here all the same, as SQL promises nothing of it.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Each fact is packed into one number, which works because a multiplier takes one decimal
    // digit: 7 times 8 travels as 78 and is split again with / 10 and % 10.
    if (!query.prepare(QStringLiteral(
            "SELECT array_agg(multiplicand * 10 + multiplier), array_agg(correct), array_agg(milliseconds),"
            "       array_agg((extract(epoch FROM quiz_started_at) * 1000)::bigint),"
            "       array_agg((extract(epoch FROM answered_at) * 1000)::bigint), array_agg(activity)"
            " FROM (SELECT * FROM tamireso_answer WHERE class = ? AND learner = ? ORDER BY answered_at) AS answers")))
        return dropAfter(query.lastError());
    query.addBindValue(className.isNull() ? QStringLiteral("") : className);
    query.addBindValue(learnerName.isNull() ? QStringLiteral("") : learnerName);
    if (!query.exec())
        return dropAfter(query.lastError());
    if (!query.next()) {
        if (query.lastError().isValid())
            return dropAfter(query.lastError());
        return std::nullopt;
    }
    // An aggregate without GROUP BY gives one row even when nothing matched, and array_agg over
    // nothing is NULL, so this and not a missing row is the usual sign of a child without answers.
    if (query.value(0).isNull())
        return std::nullopt; // no answers
    std::vector<int> facts;
    std::vector<bool> correct;
    std::vector<int> milliseconds;
    std::vector<qint64> quizStarts;
    std::vector<qint64> answeredAt;
    std::vector<int> activities;
    const bool read = parseArray(query.value(0).toString(), facts, readInt) &&
                      parseArray(query.value(1).toString(), correct, readBool) &&
                      parseArray(query.value(2).toString(), milliseconds, readInt) &&
                      parseArray(query.value(3).toString(), quizStarts, readLong) &&
                      parseArray(query.value(4).toString(), answeredAt, readLong) &&
                      parseArray(query.value(5).toString(), activities, readInt);
    const std::size_t count = facts.size();
    // All six lengths must agree before the loop indexes the arrays with one shared i.
    if (!read || correct.size() != count || milliseconds.size() != count || quizStarts.size() != count ||
        answeredAt.size() != count || activities.size() != count)
        return ClassProblem{ClassProblem::Kind::Other, QStringLiteral("unreadable answers of one learner")};
    // Sorting a list of places leaves the six arrays alone and in step. Times of 30, 10, 20 give
    // the order 1, 2, 0. The sort is stable, so answers of the same millisecond keep the order the
    // server gave.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (!std::ranges::is_sorted(answeredAt))
        std::ranges::stable_sort(order, [&](std::size_t x, std::size_t y) { return answeredAt[x] < answeredAt[y]; });
    learner.answers.reserve(count);
    // The tests numbered as the child's own record numbers them: by their start, in the
    // order their first answers came. A table is passed in a test only.
    QHash<qint64, int> quizNumbers;
    for (const std::size_t i : order) {
        // Start times of 900, 900, 500, 900 give the numbers 0, 0, 1, 0. Answers outside a test
        // draw a number too but are stored with -1, so the numbers seen on tests may have gaps.
        int number = quizNumbers.value(quizStarts[i], -1);
        if (number < 0) {
            number = static_cast<int>(quizNumbers.size());
            quizNumbers.insert(quizStarts[i], number);
        }
        const Fact fact{facts[i] / 10, facts[i] % 10};
        const bool test = activities[i] == static_cast<int>(AnswerActivity::Test);
        learner.answers.push_back({fact, correct[i], milliseconds[i], test ? number : -1});
        if (isInTable(fact))
            learner.factLastAnswered.at(static_cast<std::size_t>(fact.multiplicand))
                .at(static_cast<std::size_t>(fact.multiplier)) = answeredAt[i];
    }
    if (count > 0)
        learner.lastAnswered = QDateTime::fromMSecsSinceEpoch(answeredAt[order.back()], Qt::UTC);
    return std::nullopt;
}

std::optional<ClassProblem> ClassServer::readClassForForecast(const QString& className,
                                                              std::vector<ServerLearnerTimes>& learners)
{
    return explained(readForForecastNow(className, learners), className, false);
}

// Like readLearnerNow() but with one row of arrays for each child of the class, and with the typed
// answer and the asking order added. The result is all or nothing: on a problem `learners` is left
// empty.
std::optional<ClassProblem> ClassServer::readForForecastNow(const QString& className,
                                                            std::vector<ServerLearnerTimes>& learners)
{
    learners.clear();
    if (auto problem = connect())
        return problem;
    // A row a child, as for one child's grid: the index on (class, learner, answered_at)
    // hands each child's answers over in order, and the arrays are a few values a row
    // rather than a row and its nine values an answer, which for a class of 80 000
    // answers is most of the time. The order is checked here all the same.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // A NULL answer means nothing was typed. Inside the array it would be read as 0, which is also
    // a real answer, so it travels as -1 and is turned back into an empty optional below.
    if (!query.prepare(QStringLiteral(
            "SELECT learner, array_agg(multiplicand * 10 + multiplier), array_agg(coalesce(answer, -1)),"
            "       array_agg(correct), array_agg(milliseconds),"
            "       array_agg((extract(epoch FROM answered_at) * 1000)::bigint), array_agg(asked_order),"
            "       array_agg(activity)"
            " FROM (SELECT learner, answered_at, multiplicand, multiplier, answer, correct, milliseconds,"
            "              asked_order, activity"
            "       FROM tamireso_answer WHERE class = ? ORDER BY learner, answered_at) AS answers"
            " GROUP BY learner ORDER BY learner")))
        return dropAfter(query.lastError());
    query.addBindValue(className.isNull() ? QStringLiteral("") : className);
    if (!query.exec())
        return dropAfter(query.lastError());
    std::vector<int> facts;
    std::vector<int> given;
    std::vector<bool> correct;
    std::vector<int> milliseconds;
    std::vector<qint64> answeredAt;
    std::vector<int> orders;
    std::vector<int> activities;
    while (query.next()) {
        const bool read = parseArray(query.value(1).toString(), facts, readInt) &&
                          parseArray(query.value(2).toString(), given, readInt) &&
                          parseArray(query.value(3).toString(), correct, readBool) &&
                          parseArray(query.value(4).toString(), milliseconds, readInt) &&
                          parseArray(query.value(5).toString(), answeredAt, readLong) &&
                          parseArray(query.value(6).toString(), orders, readInt) &&
                          parseArray(query.value(7).toString(), activities, readInt);
        const std::size_t count = facts.size();
        if (!read || given.size() != count || correct.size() != count || milliseconds.size() != count ||
            answeredAt.size() != count || orders.size() != count || activities.size() != count) {
            learners.clear();
            return ClassProblem{ClassProblem::Kind::Other, QStringLiteral("unreadable answers of the class")};
        }
        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), std::size_t{0});
        if (!std::ranges::is_sorted(answeredAt))
            std::ranges::stable_sort(order,
                                     [&](std::size_t x, std::size_t y) { return answeredAt[x] < answeredAt[y]; });
        // The reference stays valid because nothing else is added to `learners` until the next
        // round.
        ServerLearnerTimes& learner = learners.emplace_back();
        learner.learner = query.value(0).toString();
        learner.answers.reserve(count);
        for (const std::size_t i : order) {
            // Practice and HundredGrid serve as the highest known numbers. A larger number in the
            // database reads as Unknown here and as Test below, so an enumerator added above them
            // needs these bounds moved, here and in the other reading methods.
            const bool knownOrder = orders[i] >= 0 && orders[i] <= static_cast<int>(AnswerOrder::Practice);
            const bool knownActivity =
                activities[i] >= 0 && activities[i] <= static_cast<int>(AnswerActivity::HundredGrid);
            learner.answers.push_back(
                {Fact{facts[i] / 10, facts[i] % 10}, given[i] < 0 ? std::nullopt : std::optional<int>(given[i]),
                 correct[i], milliseconds[i], answeredAt[i],
                 knownOrder ? static_cast<AnswerOrder>(orders[i]) : AnswerOrder::Unknown,
                 knownActivity ? static_cast<AnswerActivity>(activities[i]) : AnswerActivity::Test});
        }
    }
    if (query.lastError().isValid()) {
        learners.clear();
        return dropAfter(query.lastError());
    }
    return std::nullopt;
}

std::optional<ClassProblem> ClassServer::readClassForCsv(const QString& className, std::vector<CsvAnswer>& answers)
{
    return explained(readCsvNow(className, nullptr, answers), className, false);
}

std::optional<ClassProblem> ClassServer::readLearnerForCsv(const QString& className, const QString& learnerName,
                                                           std::vector<CsvAnswer>& answers)
{
    return explained(readCsvNow(className, &learnerName, answers), className, false);
}

// Serves both CSV exports: a null `learnerName` pointer means the whole class, while a pointer to
// a name, even an empty one, limits the rows to that child.
std::optional<ClassProblem> ClassServer::readCsvNow(const QString& className, const QString* learnerName,
                                                    std::vector<CsvAnswer>& answers)
{
    answers.clear();
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The second placeholder exists only when a name was given, so the binding below follows the
    // same condition. Device and local_id break ties between equal times, which keeps the order of
    // rows the same from one export to the next.
    if (!query.prepare(QStringLiteral("SELECT learner, answered_at, multiplicand, multiplier, answer, correct,"
                                      " milliseconds, activity, class, device FROM tamireso_answer WHERE class = ?%1"
                                      " ORDER BY answered_at, device, local_id")
                           .arg(learnerName ? QStringLiteral(" AND learner = ?") : QString())))
        return dropAfter(query.lastError());
    query.addBindValue(className.isNull() ? QStringLiteral("") : className);
    if (learnerName)
        query.addBindValue(learnerName->isNull() ? QStringLiteral("") : *learnerName);
    if (!query.exec())
        return dropAfter(query.lastError());
    while (query.next()) {
        const int activity = query.value(7).toInt();
        const bool known = activity >= 0 && activity <= static_cast<int>(AnswerActivity::HundredGrid);
        // An activity number above the known range is written as the bare number, so the export
        // keeps what the database holds rather than guessing a name.
        answers.push_back({query.value(0).toString(),
                           utcText(query.value(1).toDateTime()),
                           Fact{query.value(2).toInt(), query.value(3).toInt()},
                           query.value(4).isNull() ? std::nullopt : std::optional<int>(query.value(4).toInt()),
                           query.value(5).toBool(),
                           query.value(6).toLongLong(),
                           {known ? csvActivityName(static_cast<AnswerActivity>(activity)) : QString::number(activity),
                            query.value(8).toString(), query.value(9).toString()}});
    }
    if (query.lastError().isValid())
        return dropAfter(query.lastError());
    return std::nullopt;
}

// Gives one child's answers in the form of StoredAnswer, oldest first, with one row fetched for
// each answer instead of arrays.
std::optional<ClassProblem> ClassServer::readLearnerAnswers(const QString& className, const QString& learnerName,
                                                            std::vector<StoredAnswer>& answers)
{
    answers.clear();
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT answered_at, quiz_started_at, multiplicand, multiplier, answer, correct,"
                                      " milliseconds, asked_order, activity FROM tamireso_answer"
                                      " WHERE class = ? AND learner = ? ORDER BY answered_at, device, local_id")))
        return explained(dropAfter(query.lastError()), className, false);
    query.addBindValue(className.isNull() ? QStringLiteral("") : className);
    query.addBindValue(learnerName.isNull() ? QStringLiteral("") : learnerName);
    if (!query.exec())
        return explained(dropAfter(query.lastError()), className, false);
    while (query.next()) {
        StoredAnswer answer;
        // A running number from 1 in the order read, not the local_id of the PC that sent the
        // answer: two devices may have used the same one.
        answer.id = static_cast<qint64>(answers.size()) + 1;
        answer.learner = learnerName;
        answer.answeredAt = utcText(query.value(0).toDateTime());
        answer.quizStartedAt = utcText(query.value(1).toDateTime());
        answer.fact = Fact{query.value(2).toInt(), query.value(3).toInt()};
        answer.given = query.value(4).isNull() ? std::nullopt : std::optional<int>(query.value(4).toInt());
        answer.correct = query.value(5).toBool();
        answer.milliseconds = query.value(6).toLongLong();
        const int order = query.value(7).toInt();
        answer.order = order >= 0 && order <= static_cast<int>(AnswerOrder::Practice) ? static_cast<AnswerOrder>(order)
                                                                                      : AnswerOrder::Unknown;
        const int activity = query.value(8).toInt();
        answer.activity = activity >= 0 && activity <= static_cast<int>(AnswerActivity::HundredGrid)
                              ? static_cast<AnswerActivity>(activity)
                              : AnswerActivity::Test;
        answers.push_back(answer);
    }
    if (query.lastError().isValid())
        return dropAfter(query.lastError());
    return std::nullopt;
}

// Answers whether the current role may read this class without trying to read it. A refusal is a
// normal result, `may` false with no problem returned, and `may` is also false when a problem is
// returned.
std::optional<ClassProblem> ClassServer::mayRead(const QString& className, bool& may)
{
    may = false;
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    // The owner's row-level security is off: the owner, and whoever may act as it,
    // reads every class without a line in the table.
    if (!query.prepare(
            QStringLiteral("SELECT has_table_privilege('tamireso_fact_summary', 'SELECT')"
                           "   AND (pg_has_role(c.relowner, 'USAGE')"
                           "        OR EXISTS (SELECT 1 FROM tamireso_class_role r"
                           "                   WHERE r.role = current_user AND r.may = 'read' AND r.class = ?))"
                           " FROM pg_class c WHERE c.oid = 'tamireso_fact_summary'::regclass")))
        return dropAfter(query.lastError());
    query.addBindValue(className.isNull() ? QStringLiteral("") : className);
    if (!query.exec() || !query.next())
        return dropAfter(query.lastError());
    may = query.value(0).toBool();
    return std::nullopt;
}

// A child or class the server does not know gives 0 and no problem. The count covers what this
// role is able to see.
std::optional<ClassProblem> ClassServer::countAnswers(const QString& className, const QString& learnerName,
                                                      qint64& count)
{
    count = 0;
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    if (!query.prepare(QStringLiteral("SELECT count(*) FROM tamireso_answer WHERE class = ? AND learner = ?")))
        return dropAfter(query.lastError());
    query.addBindValue(className.isNull() ? QStringLiteral("") : className);
    query.addBindValue(learnerName.isNull() ? QStringLiteral("") : learnerName);
    // count(*) gives a row even when nothing matches, so having no row can only come from a
    // failure.
    if (!query.exec() || !query.next())
        return dropAfter(query.lastError());
    count = query.value(0).toLongLong();
    return std::nullopt;
}

// Erases one child from a class and leaves a note of it in tamireso_erasure, all in one
// transaction, so a failure at any step leaves everything as it was. `erased` is filled before the
// commit and is to be used only when no problem is returned.
std::optional<ClassProblem> ClassServer::forget(const QString& className, const QString& learnerName, qint64& erased)
{
    erased = 0;
    if (auto problem = connect())
        return problem;
    const QString name = className.isNull() ? QStringLiteral("") : className;
    const QString learner = learnerName.isNull() ? QStringLiteral("") : learnerName;
    if (!m_db.transaction())
        return dropAfter(m_db.lastError());
    QSqlQuery query(m_db);
    // The answers and the note in one statement, so that the note counts exactly what
    // went. The server refuses the note to a role that may not read the class, and
    // with it the deletion. Its time is the transaction's, which a late PC's answers
    // are held against.
    if (!query.prepare(QStringLiteral("WITH gone AS (DELETE FROM tamireso_answer WHERE class = ? AND learner = ?"
                                      " RETURNING 1)"
                                      " INSERT INTO tamireso_erasure (class, learner, answers)"
                                      " SELECT ?, ?, count(*) FROM gone RETURNING answers")))
        return dropAfter(query.lastError());
    // Four placeholders in the order of the text: class and learner for the deletion, then the
    // same two for the note.
    for (const QString& value : {name, learner, name, learner})
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return dropAfter(query.lastError());
    // Read before finish(), which gives up the result row.
    erased = query.value(0).toLongLong();
    query.finish();
    // The child's name leaves the class's list with their answers.
    for (const char* table : {"tamireso_fact_summary", "tamireso_table_in_test", "tamireso_learner"}) {
        // A table name cannot be a bound value, so it is put into the text; it comes from the
        // fixed list above, while class and learner stay bound.
        if (!query.prepare(QStringLiteral("DELETE FROM %1 WHERE class = ? AND learner = ?").arg(QLatin1String(table))))
            return dropAfter(query.lastError());
        query.addBindValue(name);
        query.addBindValue(learner);
        if (!query.exec())
            return dropAfter(query.lastError());
    }
    if (!m_db.commit())
        return dropAfter(m_db.lastError());
    return std::nullopt;
}

// Sets how many days a class keeps its answers. A class has at most one line: 30 and then 60
// leaves one line with 60, and 0 or a negative number removes the line. Either way it is a single
// statement, so no transaction is opened.
std::optional<ClassProblem> ClassServer::setKeep(const QString& className, int days)
{
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    if (days > 0) {
        query.prepare(QStringLiteral("INSERT INTO tamireso_class (class, keep_days) VALUES (?, ?)"
                                     " ON CONFLICT (class) DO UPDATE SET keep_days = excluded.keep_days"));
        query.addBindValue(className.isNull() ? QStringLiteral("") : className);
        query.addBindValue(days);
    } else {
        query.prepare(QStringLiteral("DELETE FROM tamireso_class WHERE class = ?"));
        query.addBindValue(className.isNull() ? QStringLiteral("") : className);
    }
    if (!query.exec())
        return dropAfter(query.lastError());
    return std::nullopt;
}

// Runs the statements of classExpireStatements() in their given order within one transaction, then
// adds up what they removed. If one fails, none of them takes effect.
std::optional<ClassProblem> ClassServer::expire(qint64& removed)
{
    removed = 0;
    if (auto problem = connect())
        return problem;
    if (!m_db.transaction())
        return dropAfter(m_db.lastError());
    QSqlQuery query(m_db);
    for (const QString& statement : classExpireStatements()) {
        if (!query.exec(statement))
            return dropAfter(query.lastError());
    }
    // The sum over no rows is NULL; coalesce makes it a plain 0, so a run with nothing to expire
    // reports 0 removed.
    if (!query.exec(QStringLiteral("SELECT coalesce(sum(answers), 0) FROM tamireso_expired")) || !query.next())
        return dropAfter(query.lastError());
    removed = query.value(0).toLongLong();
    query.finish();
    if (!m_db.commit())
        return dropAfter(m_db.lastError());
    return std::nullopt;
}

// Lists the erasures noted for a class, oldest first. A child with several notes appears once for
// each, the latest last, so a caller who wants the most recent erasure of a name has to look at
// all its entries.
std::optional<ClassProblem> ClassServer::erasuresNow(const QString& className, std::vector<ClassErasure>& erased)
{
    erased.clear();
    if (auto problem = connect())
        return problem;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT learner, (extract(epoch FROM erased_at) * 1000)::bigint"
                                      " FROM tamireso_erasure WHERE class = ? ORDER BY erased_at")))
        return dropAfter(query.lastError());
    query.addBindValue(className.isNull() ? QStringLiteral("") : className);
    if (!query.exec())
        return dropAfter(query.lastError());
    while (query.next())
        erased.push_back(
            {query.value(0).toString(), QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong(), Qt::UTC)});
    if (query.lastError().isValid())
        return dropAfter(query.lastError());
    return std::nullopt;
}

} // namespace tamireso
