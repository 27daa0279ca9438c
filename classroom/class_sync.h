#pragma once

// The class sync: copies the local record's answers to the class server.
//
// Every answer is written to the local record first, by the recorder, as without a
// server. The sync then sends what the server does not have, oldest first, in batches,
// and marks a batch sent in the record only once the server has committed it; the
// server refuses a second copy of an answer, so a batch sent again after a broken
// connection counts once. While the server is down, unreachable or refusing, the
// answers wait in the record and the sync tries again after a pause that doubles up to
// a minute; statusChanged() says so once, and is cleared once a batch gets through.
//
// The sync has a thread of its own, not the recorder's writer's: a server that stalls
// (a network gone quiet, a server stopped mid-query) holds up only the sync, never the
// next answer's local write, and never the window. Closing the program never waits on
// the server: the destructor leaves a thread that is stuck in a call to the server to
// end with the process.

#include "classroom/class_address.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class QThread;
class QTimer;

namespace tamireso {

class ClassSender;

// The pause before the next try after `failures` failed tries in a row (1 or more):
// `first`, doubled at each failure, never more than `most`.
std::chrono::milliseconds retryPause(int failures, std::chrono::milliseconds first = std::chrono::seconds(1),
                                     std::chrono::milliseconds most = std::chrono::minutes(1));

struct ClassSyncSettings {
    ClassServerAddress server;
    QString className;
    int batchSize = 500;
    std::chrono::milliseconds firstPause = std::chrono::seconds(1);
    std::chrono::milliseconds longestPause = std::chrono::minutes(1);
    // A contact that takes longer is a server that has stopped answering. libpq gives
    // up connecting after its connect_timeout (10 s unless the address says), so this
    // shows mostly a server that stops in the middle of a batch.
    std::chrono::milliseconds stallAfter = std::chrono::seconds(15);
};

class ClassSync final : public QObject {
    Q_OBJECT

public:
    // Starts at once with the answers an earlier run left unsent.
    ClassSync(QString recordPath, const ClassSyncSettings& settings, QObject* parent = nullptr);
    ~ClassSync() override;

    // The record has new answers: connect the recorder's answersSaved() here.
    void answersWaiting();
    // "クラスのサーバーに　つながりません（HOST）" while the server cannot take the
    // answers, one short line for a child's screen; empty while all is well. The detail
    // says why, with what libpq or the server said, for a tooltip and the terminal.
    const QString& statusLine() const { return m_statusLine; }
    const QString& statusDetail() const { return m_statusDetail; }
    // Where the answers go and under which class: the teacher's view reads from there.
    const ClassSyncSettings& settings() const { return m_settings; }
    // The class's list of names its teacher keeps on the server, as last read; empty
    // before the first contact, and where the teacher keeps none.
    const QStringList& classList() const { return m_classList; }

signals:
    // The status line changed; empty once the server takes answers again.
    void statusChanged(const QString& line, const QString& detail);
    // Every answer of the record up to `throughId` is on the server, committed.
    void answersSent(qint64 throughId);
    // `removed` answers of `learner`, erased from the class on the server, left the
    // record: whatever was worked out from them is out of date.
    void erasedAnswersRemoved(const QString& learner, int removed);
    // `renamed` answers of `from` are `to`'s now, as the class's teacher renamed or
    // merged them on the server.
    void learnerRenamed(const QString& from, const QString& to, int renamed);
    // The class's list, read at a contact, differs from the last one read.
    void classListRead(const QStringList& names);

private:
    void setStatusLine(const QString& line, const QString& detail);

    ClassSyncSettings m_settings;
    QThread* m_thread = nullptr;
    ClassSender* m_sender = nullptr; // lives on m_thread
    QTimer* m_stalled = nullptr;
    QString m_senderLine; // the last line the sender gave, and its detail
    QString m_senderDetail;
    QString m_statusLine;
    QString m_statusDetail;
    QStringList m_classList;
};

} // namespace tamireso
