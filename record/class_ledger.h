#pragma once

// What a class server needs of the local record: which file the answers came from, and
// which of them a server already holds. The local record is the truth on each PC; a
// server gets a copy, answer by answer in the order they were written.
//
// Two tables are added to the record, and the answer table's ids are made never to be
// used twice:
//
//   CREATE TABLE record_origin (
//       device TEXT NOT NULL  -- a random id (a UUID) made once for this file
//   );                        -- one row
//   CREATE TABLE class_sent (
//       server     TEXT    PRIMARY KEY,  -- the server's address, as set (never a password)
//       through_id INTEGER NOT NULL      -- every answer up to this id is on that server
//   );
//   answer.id becomes INTEGER PRIMARY KEY AUTOINCREMENT
//
// An answer is known everywhere as (device, id). Without AUTOINCREMENT, SQLite gives a
// new row the largest id plus one, so a last row deleted by hand would give its id to
// the next answer, which a server that had the deleted one would then refuse as a
// second copy. With it, an id is never handed out twice in the file's life.
//
// addClassLedger() is the migration step that makes these; it runs inside a
// transaction its caller opened, and leaves alone what is already there.

#include "record/record_store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <optional>
#include <vector>

namespace tamireso {

// Adds the tables above and AUTOINCREMENT to the record's answer table, where they are
// missing. Returns the error of the statement that failed.
std::optional<QSqlError> addClassLedger(QSqlDatabase& db);

// One answer as the record holds it, with its id in the file.
struct LedgerAnswer {
    qint64 id = 0;
    AnswerRow row;
};

// The record's side of the sync, on the thread that created it. It never creates the
// record: a file that does not exist yet, or has no answers, has nothing to send.
class ClassLedger {
public:
    explicit ClassLedger(QString recordPath);
    ~ClassLedger();
    ClassLedger(const ClassLedger&) = delete;
    ClassLedger& operator=(const ClassLedger&) = delete;

    // The record's random id; empty while there is no record to send from.
    std::optional<RecordProblem> device(QString& id);
    // At most `most` answers that `server` does not have yet, oldest first.
    std::optional<RecordProblem> unsent(const QString& server, int most, std::vector<LedgerAnswer>& answers);
    // Every answer up to `throughId` is on `server`, committed there.
    std::optional<RecordProblem> markSent(const QString& server, qint64 throughId);

private:
    // Opens the file and adds the ledger once; false while there is nothing to send.
    std::optional<RecordProblem> open(bool& ready);
    RecordProblem problemOf(const QSqlError& error) const;
    void close();

    QString m_path;
    QString m_connectionName;
    QSqlDatabase m_db;
    QString m_device;
};

} // namespace tamireso
