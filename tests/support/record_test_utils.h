#pragma once

// What the record's tests share: a look into a record file with a connection of the
// test's own; and a way for root to lose its power to write where the folder forbids
// it (support/read_only.h).

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariantList>

#include "support/read_only.h"

namespace tamireso {

// Every row of the record at `path`, in the order written, with a connection of the
// test's own; `sql` is the query.
inline QList<QVariantList> queryRecord(const QString& path, const QString& sql)
{
    QList<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-look"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql)) {
                while (query.next()) {
                    QVariantList row;
                    for (int i = 0; i < query.record().count(); ++i)
                        row.append(query.value(i));
                    rows.append(row);
                }
            } else {
                rows.append(QVariantList{QStringLiteral("error: ") + query.lastError().text()});
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-look"));
    return rows;
}

inline int answerCount(const QString& path)
{
    const QList<QVariantList> rows = queryRecord(path, QStringLiteral("SELECT count(*) FROM answer"));
    return rows.isEmpty() ? -1 : rows.first().value(0).toInt();
}

inline QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace tamireso
