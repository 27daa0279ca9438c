#pragma once

// Where a class's answers go: a PostgreSQL server named by a libpq connection URI
// (postgresql://tamireso@school-server/kuku?sslmode=require) or its key=value form, and
// the class's name on it. libpq's own parser reads the address, so every form libpq
// takes is taken, and nothing else.
//
// A password never goes on a command line, where every user of the PC can read it, nor
// into the settings file: libpq finds it in ~/.pgpass (or the file PGPASSFILE names) or
// in the service file, so an address with a password in it is refused.

#include <QString>

namespace tamireso {

struct ClassServerAddress {
    QString uri; // as given, for the user and as the key of what was sent
    // What Qt's PostgreSQL driver is given: the host, database and user in its own
    // fields, the rest of libpq's settings as its connect options.
    QString host;
    QString database;
    QString user;
    int port = -1;
    QString connectOptions;
    QString sslMode; // as the address gives it; empty where it does not
};

// How the answers travel: to this machine or checked (a Unix socket, localhost, or
// sslmode=verify-full), to another machine in the clear, or encrypted to a server whose
// certificate is not checked against its name. libpq's PGSSLMODE counts where the
// address sets no sslmode.
enum class TransportRisk { None, Unencrypted, Unchecked };
TransportRisk transportRisk(const ClassServerAddress& address);

// One line for the terminal where the answers would go to another machine without TLS,
// or with TLS that does not check the server's certificate; empty where they go to this
// machine (a Unix socket, localhost) or are checked (sslmode=verify-full). libpq's
// PGSSLMODE counts where the address sets no sslmode.
QString unprotectedWarning(const ClassServerAddress& address);

// The address, or in `problem` (English, for the command line) why it cannot be used.
ClassServerAddress parseClassServer(const QString& uri, QString& problem);

// The server as a teacher knows it, for a status line: its host's name, or このパソコン
// for a server reached through this machine's own socket.
QString serverForPeople(const ClassServerAddress& address);

} // namespace tamireso
