#pragma once

// The record: every answer given in a test, kept in an SQLite file that the sqlite3
// shell can read. This class is the only place that speaks SQL; every value goes in
// through a bound parameter, never through the text of a query.
//
// The schema, version 1 (`PRAGMA user_version`):
//
//   CREATE TABLE answer (
//       id              INTEGER PRIMARY KEY,  -- the order the answers were written in
//       learner         TEXT    NOT NULL,     -- the name chosen on the start page; '' for none
//       answered_at     TEXT    NOT NULL,     -- UTC, ISO 8601 with ms: 2026-12-17T01:02:03.456Z
//       quiz_started_at TEXT    NOT NULL,     -- when its test started (UTC, as above): one test's answers share it
//       multiplicand    INTEGER NOT NULL CHECK (multiplicand BETWEEN 0 AND 9),
//       multiplier      INTEGER NOT NULL CHECK (multiplier BETWEEN 0 AND 9),
//       answer          INTEGER NOT NULL CHECK (answer BETWEEN 0 AND 99),  -- what the child gave
//       correct         INTEGER NOT NULL CHECK (correct IN (0, 1)),
//       milliseconds    INTEGER NOT NULL CHECK (milliseconds >= 0)  -- from the question's first paint to the press
//   );
//   CREATE INDEX answer_by_learner ON answer (learner, id);
//
// A file whose user_version is higher comes from a newer program, and one without
// SQLite's header (not empty) is someone else's: both are refused and never altered.
// A database file that fails to open or to check is damaged: it is moved aside whole
// (its -wal and -shm with it), with the time in its name, and a new one is started.
//
// Nothing is created until the first answer is appended. The file is in WAL mode with a
// busy timeout, so that two programs recording into one file wait for each other
// instead of failing, and each answer is committed in its own transaction.
//
// A store belongs to the thread that created it (Qt's database connections do).

#include "record/progress.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

class QIODevice;

namespace tamireso {

inline constexpr int kRecordSchemaVersion = 1;

// The file the record is kept in unless --record names another: in the user's data
// folder (on Linux $XDG_DATA_HOME/Tamireso, by default ~/.local/share/Tamireso).
QString defaultRecordPath();

// Why the record cannot be used, with the file or folder concerned.
struct RecordProblem {
    enum class Kind {
        FolderNotCreatable, // a folder on the way cannot be made
        ThroughAFile,       // a part of the path is a file, not a folder
        IsAFolder,          // the record's or the CSV's own path is a folder
        NoFolder,           // the CSV's folder is not there
        NameTooLong,        // the CSV's name is longer than a file system takes
        ReadOnly,           // the folder or the file may not be written
        DiskFull,
        NewerProgram, // user_version above kRecordSchemaVersion
        NotARecord,   // a database of some other program
        NotSQLite,    // a file that is not a database at all: someone else's, left alone
        Damaged,      // only when reading: a writer moves a damaged file aside
        NoRecord,     // only when reading: there is no file yet
        Other,        // anything else SQLite or the system says, in `detail`
    };
    Kind kind = Kind::Other;
    QString path;
    QString detail;

    // One line for the window, in its Japanese, after "きろくできません".
    QString forWindow() const;
    // One line for the command line, in English like its other messages.
    QString forCommandLine() const;
};

// One answer as it is written.
struct AnswerRow {
    QString learner;
    QDateTime answeredAt; // UTC
    QDateTime quizStartedAt;
    int multiplicand = 0;
    int multiplier = 0;
    int given = 0;
    bool correct = false;
    qint64 milliseconds = 0;
};

class RecordStore {
public:
    explicit RecordStore(QString path);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    const QString& path() const { return m_path; }

    // Writes one answer in a transaction of its own, creating the folder, the file and
    // its schema at the first. A damaged file is moved aside first; movedAside() then
    // names where it went.
    std::optional<RecordProblem> append(const AnswerRow& row);
    // Whether append() could write, as far as can be told without creating or
    // opening anything: the test window says so before the first answer.
    std::optional<RecordProblem> checkWritable() const;
    // Where a damaged file was moved by the last append, or empty.
    QString movedAside() const { return m_movedAside; }

    // Reading never creates, alters or moves anything; an absent file reads as empty
    // (or as NoRecord where the caller asked for a file).
    std::optional<RecordProblem> learners(QStringList& names); // the most recent first
    // What the learner's answers say. The figures are kept, so that the next call reads
    // only the answers added since, by this program or another.
    std::optional<RecordProblem> progressOf(const QString& learner, Progress& progress);
    // Every answer of `learner`, or of every learner, as CSV (UTF-8, RFC 4180 quoting,
    // CRLF line ends) with the header
    // learner,answered_at,multiplicand,multiplier,answer,correct,milliseconds.
    std::optional<RecordProblem> writeCsv(QIODevice& out, const std::optional<QString>& learner);

private:
    enum class Access { Read, Write };
    std::optional<RecordProblem> open(Access access);
    std::optional<RecordProblem> checkOpened(Access access);
    std::optional<RecordProblem> createSchema();
    std::optional<RecordProblem> moveAside();
    void close();
    RecordProblem problemOf(const class QSqlError& error) const;

    QString m_path;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_writable = false;
    QString m_movedAside;

    struct LearnerTally {
        ProgressTally tally;
        QHash<QString, int> quizNumbers; // quiz_started_at → RecordedAnswer::quiz
        qint64 lastId = 0;               // the last answer added to the tally
    };
    std::map<QString, LearnerTally> m_tallies;
};

// The CSV of `learner`'s answers, or everyone's, into `csvPath`, whole or not at all,
// replacing a file of that name.
std::optional<RecordProblem> exportCsv(RecordStore& store, const QString& csvPath,
                                       const std::optional<QString>& learner);

// The CSV of the record at `recordPath` (every learner's answers) into `csvPath`, whole
// or not at all, replacing a file of that name; "-" is standard output.
std::optional<RecordProblem> exportRecord(const QString& recordPath, const QString& csvPath);

} // namespace tamireso
