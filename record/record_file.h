#pragma once

// The record's file: found or created, checked, and moved aside when damaged. The
// record is an SQLite file that the sqlite3 shell can read; every value goes in
// through a bound parameter, never through the text of a query.
//
// The schema, version 4 (`PRAGMA user_version`):
//
//   CREATE TABLE answer (
//       id              INTEGER PRIMARY KEY AUTOINCREMENT, -- the order the answers were written in; never reused
//       learner         TEXT    NOT NULL,     -- the name chosen on the start page; '' for none
//       answered_at     TEXT    NOT NULL,     -- UTC, ISO 8601 with ms: 2026-12-17T01:02:03.456Z
//       quiz_started_at TEXT    NOT NULL,     -- when its test started (UTC, as above): one test's answers share it
//       multiplicand    INTEGER NOT NULL CHECK (multiplicand BETWEEN 0 AND 9),
//       multiplier      INTEGER NOT NULL CHECK (multiplier BETWEEN 0 AND 9),
//       answer          INTEGER CHECK (answer BETWEEN 0 AND 99),  -- what the child gave; NULL: unanswered
//       correct         INTEGER NOT NULL CHECK (correct IN (0, 1)),
//       milliseconds    INTEGER NOT NULL CHECK (milliseconds >= 0), -- from the question's first paint to the press
//       asked_order     INTEGER NOT NULL DEFAULT 0 CHECK (asked_order BETWEEN 0 AND 5), -- AnswerOrder; 0 before
//                                                                                        -- version 2
//       activity        INTEGER NOT NULL DEFAULT 0 CHECK (activity BETWEEN 0 AND 2), -- AnswerActivity; 0 before
//                                                                                  -- version 4
//       CHECK (answer IS NOT NULL OR correct = 0)  -- an unanswered question is wrong
//   );
//   CREATE INDEX answer_by_learner ON answer (learner, id);
//   CREATE TABLE record_origin (device TEXT NOT NULL);  -- one row: the file's random id
//   CREATE TABLE class_sent (                           -- what each class server holds
//       server     TEXT    PRIMARY KEY,                 -- its address, as set (never a password)
//       through_id INTEGER NOT NULL                     -- every answer up to this id is there
//   );
//
// The schema is built by a list of steps, each taking a file from one version to the
// next (record_file.cpp, kSchemaSteps): a new file runs them all, an older file the
// ones it lacks, all in one transaction, so that a file is either wholly migrated or
// left as it was. An older file is migrated when it is first opened for writing;
// reading never migrates, and reads an older file as it stands (schemaVersion()).
//
// A file whose user_version is higher comes from a newer program, and one without
// SQLite's header (not empty) is someone else's: both are refused and never altered.
// A database file that fails to open or to check is damaged: it is moved aside whole
// (its -wal and -shm with it), with the time in its name, and a new one is started.
//
// Nothing is created until the file is opened for writing, which the first answer
// does. The file is in WAL mode with a busy timeout, so that two programs recording
// into one file wait for each other instead of failing. On a network filesystem it
// keeps the rollback journal instead (record/network_filesystem.h).
//
// A file belongs to the thread that opened it (Qt's database connections do).

#include "drill/wall_clock.h"
#include "record/record_problem.h"
#include "record/sqlite_header.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

class QSqlError;

namespace tamireso {

inline constexpr int kRecordSchemaVersion = 4;

// The file the record is kept in unless --record names another: in the user's data
// folder (on Linux $XDG_DATA_HOME/Tamireso, by default ~/.local/share/Tamireso).
QString defaultRecordPath();

// Whether this program may write `path`: with its effective rights, as the write itself
// will be made (QFileInfo asks with the real ones, which for a process that started as
// root and gave up its rights say yes where the write fails).
bool mayWrite(const QString& path);

class RecordFile {
public:
    enum class Access { Read, Write };

    // `clock` names a damaged file by when it was moved aside; it must outlive the file.
    explicit RecordFile(QString path, const WallClock& clock = systemWallClock());
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const QString& path() const { return m_path; }

    // Opens the file, unless it is open already as far as `access` needs. Reading never
    // creates, alters or moves anything, and finds NoRecord where there is no file;
    // writing creates the folder, the file and its schema as needed.
    std::optional<RecordProblem> open(Access access);
    void close();
    // Whether open(Access::Write) could write, as far as can be told without creating
    // or opening anything: the test window says so before the first answer.
    std::optional<RecordProblem> checkWritable() const;
    // Moves a damaged file aside, with its log; movedAside() then names where it went.
    std::optional<RecordProblem> moveAside();
    const QString& movedAside() const { return m_movedAside; }
    void forgetMovedAside() { m_movedAside.clear(); }

    // The open connection.
    QSqlDatabase& database() { return m_db; }
    // Whether the schema's table is there: an empty file opened for reading has none.
    bool hasAnswers() const;
    // The open file's version: an older one is read as it stands.
    int schemaVersion() const;
    RecordProblem problemOf(const QSqlError& error) const;

private:
    std::optional<RecordProblem> checkOpened(Access access);
    std::optional<RecordProblem> createSchema();

    QString m_path;
    const WallClock& m_clock;
    QString m_connectionName;
    // Held while m_db may be open; ended only once it has closed.
    std::optional<SqliteConnectionClaim> m_claim;
    QSqlDatabase m_db;
    bool m_writable = false;
    QString m_movedAside;
};

} // namespace tamireso
