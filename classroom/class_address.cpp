#include "classroom/class_address.h"

#include <QLibrary>
#include <QStringList>

#include <libpq-fe.h>

#include <algorithm>
#include <memory>

namespace tamireso {

namespace {

// libpq's conninfo quoting: a value in single quotes, its quotes and backslashes escaped.
QString quoted(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// libpq's parser, loaded when an address is first read rather than linked: linked, libpq
// and the twenty libraries it needs (TLS, Kerberos, LDAP) would be loaded at every start
// of the program, which only a class PC needs, and that took a measurable part of the
// window's start-up. Where a class server is used, Qt's PostgreSQL driver needs libpq
// anyway.
struct Libpq {
    decltype(&PQconninfoParse) parse = nullptr;
    decltype(&PQconninfoFree) free = nullptr;
    decltype(&PQfreemem) freeMemory = nullptr;
    QString problem;
};

const Libpq& libpq()
{
    static const Libpq loaded = [] {
        Libpq functions;
#ifdef Q_OS_WIN
        QLibrary library(QStringLiteral("libpq"));
#else
        QLibrary library(QStringLiteral("pq"), 5);
#endif
        // Resolved once and kept for the program's life: the library is never unloaded.
        functions.parse = reinterpret_cast<decltype(&PQconninfoParse)>(library.resolve("PQconninfoParse"));
        functions.free = reinterpret_cast<decltype(&PQconninfoFree)>(library.resolve("PQconninfoFree"));
        functions.freeMemory = reinterpret_cast<decltype(&PQfreemem)>(library.resolve("PQfreemem"));
        if (!functions.parse || !functions.free || !functions.freeMemory)
            functions.problem = QStringLiteral("a class server needs PostgreSQL's client library, libpq "
                                               "(Debian: libpq5, which comes with libqt6sql6-psql): %1")
                                    .arg(library.errorString());
        return functions;
    }();
    return loaded;
}

// Without a limit, a server that never answers the connection would keep the sync
// waiting as long as the system's TCP does (minutes); answers wait locally meanwhile.
constexpr int kDefaultConnectTimeoutSeconds = 10;

} // namespace

ClassServerAddress parseClassServer(const QString& uri, QString& problem)
{
    problem.clear();
    ClassServerAddress address;
    address.uri = uri;
    if (uri.trimmed().isEmpty()) {
        problem = QStringLiteral("the class server's address is empty");
        return address;
    }
    const Libpq& pq = libpq();
    if (!pq.problem.isEmpty()) {
        problem = pq.problem;
        return address;
    }
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        pq.parse(uri.toUtf8().constData(), &error), pq.free);
    if (!options) {
        problem = QStringLiteral("'%1' is not a PostgreSQL address: %2")
                      .arg(uri, error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory"));
        pq.freeMemory(error);
        return address;
    }
    QStringList rest;
    bool timeoutGiven = false;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (!option->val)
            continue;
        const QString keyword = QString::fromLatin1(option->keyword);
        const QString value = QString::fromUtf8(option->val);
        if (keyword == QLatin1String("password")) {
            problem = QStringLiteral("the class server's address holds a password, which anyone on this PC could "
                                     "read; put it in ~/.pgpass (or the file PGPASSFILE names) or in the "
                                     "service file, and leave it out of the address");
            return address;
        }
        if (keyword == QLatin1String("sslmode"))
            address.sslMode = value;
        if (keyword == QLatin1String("host")) {
            address.host = value;
        } else if (keyword == QLatin1String("dbname")) {
            address.database = value;
        } else if (keyword == QLatin1String("user")) {
            address.user = value;
        } else if (keyword == QLatin1String("port") && !value.contains(QLatin1Char(','))) {
            bool isNumber = false;
            address.port = value.toInt(&isNumber);
            if (!isNumber) {
                problem = QStringLiteral("the class server's port '%1' is not a number").arg(value);
                return address;
            }
        } else {
            // Qt's driver joins its options with ';' and turns each into a space, so a
            // ';' inside a value would split it.
            if (value.contains(QLatin1Char(';'))) {
                problem = QStringLiteral("the class server's setting %1 holds a ';', which Qt's PostgreSQL driver "
                                         "cannot pass on")
                              .arg(keyword);
                return address;
            }
            timeoutGiven = timeoutGiven || keyword == QLatin1String("connect_timeout");
            rest.append(keyword + QLatin1Char('=') + quoted(value));
        }
    }
    if (!timeoutGiven)
        rest.append(QStringLiteral("connect_timeout=%1").arg(kDefaultConnectTimeoutSeconds));
    address.connectOptions = rest.join(QLatin1Char(';'));
    return address;
}

QString serverForPeople(const ClassServerAddress& address)
{
    // libpq takes a socket folder where a host name goes, and no host at all for the
    // default socket.
    if (address.host.isEmpty() || address.host.startsWith(QLatin1Char('/')) ||
        address.host.startsWith(QLatin1Char('@')))
        return QStringLiteral("このパソコン");
    return address.host;
}

TransportRisk transportRisk(const ClassServerAddress& address)
{
    const QStringList hosts = address.host.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool elsewhere = std::ranges::any_of(hosts, [](const QString& host) {
        const QString name = host.trimmed();
        return !name.startsWith(QLatin1Char('/')) && !name.startsWith(QLatin1Char('@')) &&
               name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0 &&
               name != QLatin1String("127.0.0.1") && name != QLatin1String("::1");
    });
    if (!elsewhere)
        return TransportRisk::None;
    const QString mode = address.sslMode.isEmpty() ? qEnvironmentVariable("PGSSLMODE") : address.sslMode;
    if (mode == QLatin1String("verify-full"))
        return TransportRisk::None;
    if (mode == QLatin1String("require") || mode == QLatin1String("verify-ca"))
        return TransportRisk::Unchecked;
    return TransportRisk::Unencrypted;
}

QString unprotectedWarning(const ClassServerAddress& address)
{
    const QString mode = address.sslMode.isEmpty() ? qEnvironmentVariable("PGSSLMODE") : address.sslMode;
    const QString how = QStringLiteral("add sslmode=verify-full to the address, with the school's certificate "
                                       "authority in ~/.postgresql/root.crt");
    switch (transportRisk(address)) {
    case TransportRisk::None: return {};
    case TransportRisk::Unchecked:
        return QStringLiteral("the answers go to %1 encrypted, but whether the server is %1 is not checked "
                              "(sslmode=%2): %3")
            .arg(address.host, mode, how);
    case TransportRisk::Unencrypted: break;
    }
    return QStringLiteral("the answers travel to %1 unencrypted unless sslmode=require or sslmode=verify-full is "
                          "set (the address has %2): %3")
        .arg(address.host, mode.isEmpty() ? QStringLiteral("no sslmode") : QStringLiteral("sslmode=") + mode, how);
}

} // namespace tamireso
