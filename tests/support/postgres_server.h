#pragma once

// A PostgreSQL server of the test's own: initdb into a temporary folder, listening on a
// Unix socket in that folder and on 127.0.0.1 at a free port, with TLS where asked (a
// self-signed certificate made here), stopped when the object goes, also when a check
// failed. The tests never point at a server they did not start.
//
// PostgreSQL refuses to run as root, and tests run as root in CI: there, the server
// runs as `nobody` (through runuser) in a folder that user owns; otherwise as whoever
// runs the test.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantList>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace tamireso {

class PostgresServer {
public:
    PostgresServer() = default;
    ~PostgresServer() { stop(); }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Debian keeps each version's programs in /usr/lib/postgresql/<version>/bin; the
    // newest is taken. Empty where PostgreSQL is not installed.
    static QString programFolder()
    {
        QDir versions(QStringLiteral("/usr/lib/postgresql"));
        QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        for (auto version = found.crbegin(); version != found.crend(); ++version) {
            const QString bin = versions.filePath(*version + QStringLiteral("/bin"));
            if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
                return bin;
        }
        return {};
    }

    // Why the server cannot be run here, for QSKIP; empty where it can. In CI nothing
    // is skipped: a missing PostgreSQL is a fault of the set-up there.
    static QString whyNotHere()
    {
        if (!programFolder().isEmpty())
            return {};
        return QStringLiteral("PostgreSQL's programs (initdb, pg_ctl) are not in /usr/lib/postgresql/*/bin: "
                              "install the package postgresql (scripts/install-deps --test)");
    }

    // A test's server skips flushing to disk, which no test needs and which would slow
    // every one; a benchmark of the server's own speed asks for it as a real server has it.
    void setDurable(bool durable) { m_durable = durable; }

    // Makes the cluster and starts it; false with `error` set where it could not.
    bool start(QString& error, bool withTls = false)
    {
        m_bin = programFolder();
        if (m_bin.isEmpty() || !m_folder.isValid()) {
            error = m_bin.isEmpty() ? whyNotHere() : QStringLiteral("no temporary folder");
            return false;
        }
        m_port = freePort();
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody) {
                error = QStringLiteral("running as root, and there is no user 'nobody' to run the server as");
                return false;
            }
            m_runAs = QStringLiteral("nobody");
            if (::chown(QFile::encodeName(m_folder.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
                error = QStringLiteral("cannot give %1 to nobody").arg(m_folder.path());
                return false;
            }
        }
        // The socket is reached through this folder by the test, whoever owns it.
        QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                   QFile::ExeOther);
        if (!run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), dataFolder(), QStringLiteral("-U"), QStringLiteral("postgres"),
                  QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--no-locale"), QStringLiteral("--no-sync")},
                 error))
            return false;
        QString settings = QStringLiteral("listen_addresses = '127.0.0.1'\n"
                                          "port = %1\n"
                                          "unix_socket_directories = '%2'\n"
                                          "fsync = %3\n"
                                          "max_connections = 100\n")
                               .arg(m_port)
                               .arg(m_folder.path())
                               .arg(m_durable ? QStringLiteral("on") : QStringLiteral("off"));
        if (withTls) {
            if (!makeCertificate(error))
                return false;
            settings += QStringLiteral("ssl = on\nssl_cert_file = '%1'\nssl_key_file = '%2'\n")
                            .arg(certificate(), m_folder.filePath(QStringLiteral("server.key")));
        }
        // One role needs a password, to show what a wrong one does; everyone else is
        // trusted, as on a test machine nobody else reaches.
        const QString access = QStringLiteral("local all guarded scram-sha-256\n"
                                              "host all guarded 127.0.0.1/32 scram-sha-256\n"
                                              "local all all trust\n"
                                              "host all all 127.0.0.1/32 trust\n");
        if (!append(dataFolder() + QStringLiteral("/postgresql.conf"), settings, error) ||
            !write(dataFolder() + QStringLiteral("/pg_hba.conf"), access, error))
            return false;
        return startAgain(error);
    }

    // pg_ctl start on the cluster made by start(), after stop().
    bool startAgain(QString& error)
    {
        if (!run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-D"), dataFolder(),
                  QStringLiteral("-l"), m_folder.filePath(QStringLiteral("server.log"))},
                 error))
            return false;
        m_running = true;
        watchOverTheTest();
        return true;
    }

    // pg_ctl restart -m fast: every connection is cut, the answers committed stay.
    bool restart(QString& error)
    {
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("restart"), QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("fast"),
                    QStringLiteral("-D"), dataFolder(), QStringLiteral("-l"),
                    m_folder.filePath(QStringLiteral("server.log"))},
                   error);
    }

    void stop()
    {
        if (!m_running)
            return;
        QString ignored;
        run(QStringLiteral("pg_ctl"),
            {QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("fast"),
             QStringLiteral("-D"), dataFolder()},
            ignored);
        m_running = false;
    }

    // The postmaster's process id, for stopping it with SIGSTOP as a stalled server.
    qint64 postmasterPid() const
    {
        QFile file(dataFolder() + QStringLiteral("/postmaster.pid"));
        return file.open(QIODevice::ReadOnly) ? file.readLine().trimmed().toLongLong() : 0;
    }

    // What the server answers `sql` run as `role` in `database`, in a transaction
    // rolled back after: "permission denied" (42501, also a row a policy refuses),
    // "refused" (a constraint), "no rows" (none read, none changed) or "done".
    QString answerAsRole(const QString& role, const QString& database, const QString& sql) const
    {
        static std::atomic<int> counter = 0;
        const QString name = QStringLiteral("as-role-%1").arg(++counter);
        QString outcome;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(socketFolder());
            db.setPort(port());
            db.setUserName(role);
            db.setDatabaseName(database);
            if (!db.open()) {
                outcome = QStringLiteral("no connection: ") + db.lastError().text();
            } else {
                db.transaction();
                QSqlQuery query(db);
                if (!query.exec(sql)) {
                    const QString state = query.lastError().nativeErrorCode();
                    outcome = state == QLatin1String("42501") ? QStringLiteral("permission denied")
                              : state.startsWith(QLatin1String("23"))
                                  ? QStringLiteral("refused")
                                  : QStringLiteral("error: ") + query.lastError().text();
                } else if (query.isSelect()) {
                    outcome = query.next() ? QStringLiteral("done") : QStringLiteral("no rows");
                } else {
                    outcome = query.numRowsAffected() > 0 ? QStringLiteral("done") : QStringLiteral("no rows");
                }
                query.finish();
                db.rollback();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return outcome;
    }

    QString socketFolder() const { return m_folder.path(); }
    int port() const { return m_port; }
    QString certificate() const { return m_folder.filePath(QStringLiteral("server.crt")); }
    QString log() const
    {
        QFile file(m_folder.filePath(QStringLiteral("server.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // A libpq URI to `database` as `user` through the Unix socket; `extra` is added
    // to its query ("sslmode=require").
    QString uri(const QString& database, const QString& user = QStringLiteral("postgres"),
                const QString& extra = {}) const
    {
        QString uri = QStringLiteral("postgresql://") + user + QStringLiteral("@/") + database +
                      QStringLiteral("?host=") + QString::fromLatin1(QUrl::toPercentEncoding(m_folder.path())) +
                      QStringLiteral("&port=") + QString::number(m_port);
        return extra.isEmpty() ? uri : uri + QLatin1Char('&') + extra;
    }
    // The same over TCP to 127.0.0.1.
    QString tcpUri(const QString& database, const QString& user, const QString& extra = {}) const
    {
        QString uri = QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(user).arg(m_port).arg(database);
        return extra.isEmpty() ? uri : uri + QLatin1Char('?') + extra;
    }

    // Runs `sql` in `database` as the superuser; false with `error` where it failed.
    bool execute(const QString& sql, QString& error, const QString& database = QStringLiteral("postgres")) const
    {
        const QList<QVariantList> rows = query(sql, database, &error);
        return error.isEmpty();
    }

    // Every row `sql` gives in `database`, read as the superuser.
    QList<QVariantList> query(const QString& sql, const QString& database = QStringLiteral("postgres"),
                              QString* error = nullptr) const
    {
        static std::atomic<int> counter{0};
        const QString name = QStringLiteral("test-postgres-%1").arg(++counter);
        QList<QVariantList> rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(m_folder.path());
            db.setPort(m_port);
            db.setUserName(QStringLiteral("postgres"));
            db.setDatabaseName(database);
            QString problem;
            if (!db.open()) {
                problem = db.lastError().text();
            } else {
                QSqlQuery query(db);
                if (!query.exec(sql))
                    problem = query.lastError().text();
                while (query.isSelect() && query.next()) {
                    QVariantList row;
                    for (int i = 0; i < query.record().count(); ++i)
                        row.append(query.value(i));
                    rows.append(row);
                }
            }
            if (error)
                *error = problem;
            else if (!problem.isEmpty())
                rows.append(QVariantList{QStringLiteral("error: ") + problem});
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    // A port on 127.0.0.1 that nothing listened on a moment ago.
    static int freePort()
    {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(socket);
        return port;
    }

private:
    QString dataFolder() const { return m_folder.filePath(QStringLiteral("data")); }

    // A test killed from outside (a timeout, a crash) runs no destructor: a small
    // watcher stops the server once the test's process has gone. A server the test
    // left stopped (SIGSTOP, as a stalled one) is woken first, or it would never take
    // the stop.
    void watchOverTheTest() const
    {
        const QString stop =
            QStringLiteral("%1 stop -m immediate -D '%2'").arg(m_bin + QStringLiteral("/pg_ctl"), dataFolder());
        const QString asUser = m_runAs.isEmpty() ? stop : QStringLiteral("runuser -u %1 -- %2").arg(m_runAs, stop);
        QProcess::startDetached(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                                                  "[ -f '%2/postmaster.pid' ] || exit 0; "
                                                  "kill -CONT $(head -n 1 '%2/postmaster.pid') 2>/dev/null; "
                                                  "%3 >/dev/null 2>&1")
                                       .arg(QString::number(::getpid()), dataFolder(), asUser)});
    }

    // One of PostgreSQL's programs, as the server's user.
    bool run(const QString& program, QStringList arguments, QString& error) const
    {
        QString path = m_bin + QLatin1Char('/') + program;
        if (!m_runAs.isEmpty()) {
            arguments = QStringList{QStringLiteral("-u"), m_runAs, QStringLiteral("--"), path} + arguments;
            path = QStringLiteral("runuser");
        }
        return runProgram(path, arguments, error);
    }

    bool runProgram(const QString& program, const QStringList& arguments, QString& error) const
    {
        QProcess process;
        process.setWorkingDirectory(m_folder.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            error = QStringLiteral("%1 %2 failed: %3%4")
                        .arg(program, arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()),
                             process.errorString());
            return false;
        }
        return true;
    }

    bool makeCertificate(QString& error) const
    {
        const QString key = m_folder.filePath(QStringLiteral("server.key"));
        if (!runProgram(QStringLiteral("openssl"),
                        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                         QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                         QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate()},
                        error))
            return false;
        // The server takes a key only its own user may read.
        QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
        if (!m_runAs.isEmpty()) {
            const passwd* nobody = getpwnam("nobody");
            for (const QString& file : {key, certificate()}) {
                if (::chown(QFile::encodeName(file).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
                    error = QStringLiteral("cannot give %1 to nobody").arg(file);
                    return false;
                }
            }
        }
        return true;
    }

    // Written as root where the server runs as nobody: the files keep their owner.
    static bool append(const QString& path, const QString& text, QString& error)
    {
        QFile file(path);
        if (!file.open(QIODevice::Append) || file.write(text.toUtf8()) < 0) {
            error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
            return false;
        }
        return true;
    }
    static bool write(const QString& path, const QString& text, QString& error)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
            error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
            return false;
        }
        return true;
    }

    QTemporaryDir m_folder;
    QString m_bin;
    QString m_runAs;
    int m_port = 0;
    bool m_running = false;
    bool m_durable = false;
};

} // namespace tamireso
