#pragma once

// A record file with many answers for a bench: made by the program's own store, so it
// has the program's schema, then filled by one INSERT … SELECT through a connection of
// the bench's own in one transaction (one transaction per answer would take minutes).

#include "record/record_store.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace tamireso::bench {

// `insertAnswers` is the bench's own INSERT INTO answer (…) SELECT …; the store's
// first answer, はなこ's 1×1, stays before them.
inline void fillRecord(const QString& path, const QString& insertAnswers)
{
    {
        RecordStore store(path);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        store.append({QStringLiteral("はなこ"), now, now, {1, 1}, 1, true, 900});
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(insertAnswers);
        query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

} // namespace tamireso::bench
