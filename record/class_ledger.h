#pragma once

// What a class server needs of the local record: which file the answers came from, and
// which of them a server already holds. The local record is the truth on each PC; a
// server gets a copy, answer by answer in the order they were written.
//
// The record's schema (record/record_file.h, version 3) has what this needs: the
// file's random id in record_origin, what each server holds in class_sent, and answer
// ids that AUTOINCREMENT never hands out twice. An answer is known everywhere as
// (device, id): without AUTOINCREMENT, SQLite would give a new row the largest id plus
// one, so a last row deleted by hand would give its id to the next answer, which a
// server that had the deleted one would then refuse as a second copy.

#include "record/record_store.h"
#include "record/sqlite_header.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace tamireso {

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
    // The learner was erased from the class server at `erasedAt`: their answers given
    // until then leave this record too, so that they are never sent again. `removed`:
    // how many went (0 once they have gone).
    std::optional<RecordProblem> forget(const QString& learner, const QDateTime& erasedAt, int& removed);
    // The learner was renamed, or merged into another, on the class server at
    // `renamedAt`: their answers given until then are `to`'s here too. `renamed`: how
    // many changed (0 once they have).
    std::optional<RecordProblem> rename(const QString& from, const QString& to, const QDateTime& renamedAt,
                                        int& renamed);

private:
    // Opens the file and adds the ledger once; false while there is nothing to send.
    std::optional<RecordProblem> open(bool& ready);
    RecordProblem problemOf(const QSqlError& error) const;
    void close();

    QString m_path;
    QString m_connectionName;
    // Held while m_db may be open (record/sqlite_header.h says why).
    std::optional<SqliteConnectionClaim> m_claim;
    QSqlDatabase m_db;
    QString m_device;
};

} // namespace tamireso
