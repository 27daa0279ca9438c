#include "classroom/class_sync.h"

#include "classroom/class_list.h"
#include "classroom/class_server.h"
#include "record/class_ledger.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace tamireso {

namespace {

QString serverAwayLine(const ClassServerAddress& server)
{
    return QStringLiteral("クラスのサーバーに　つながりません（%1）").arg(serverForPeople(server));
}

// Long enough for a sync between two tries to end its thread; far shorter than anything
// a person notices at closing.
constexpr unsigned long kLongestWaitAtClosingMs = 200;

} // namespace

std::chrono::milliseconds retryPause(int failures, std::chrono::milliseconds first, std::chrono::milliseconds most)
{
    std::chrono::milliseconds pause = first;
    for (int i = 1; i < failures && pause < most; ++i)
        pause *= 2;
    return std::min(pause, most);
}

// The sync's half on its thread: the record's ledger, the server's connection and the
// timer of the next try.
//
// It reports by its own signals, which Qt delivers on the sync's thread and drops
// safely once the sync has gone, even while the sync is being destroyed.
class ClassSender : public QObject {
    Q_OBJECT

public:
    ClassSender(QString recordPath, ClassSyncSettings settings)
        : m_recordPath(std::move(recordPath)), m_settings(std::move(settings))
    {}

    void start()
    {
        m_retry = new QTimer(this);
        m_retry->setSingleShot(true);
        connect(m_retry, &QTimer::timeout, this, &ClassSender::sendAll);
        m_ledger = std::make_unique<ClassLedger>(m_recordPath);
        m_server = std::make_unique<ClassServer>(m_settings.server);
        sendAll();
    }

    void answersWaiting()
    {
        // While a try is due, new answers wait for it: the pause keeps growing.
        if (m_retry->isActive())
            return;
        sendAll();
    }

    void stop()
    {
        m_retry->stop();
        m_server.reset();
        m_ledger.reset();
    }

signals:
    // Unnamed, as moc's definitions of them are.
    void statusChanged(const QString&, const QString&);
    void answersSent(qint64);
    void erasedAnswersRemoved(const QString&, int);
    void learnerRenamed(const QString&, const QString&, int);
    void classListRead(const QStringList&);
    // Around every contact with the record and the server: the sync's side watches
    // for a server that stopped answering.
    void contacting(bool);

private:
    void sendAll()
    {
        if (!m_server)
            return;
        emit contacting(true);
        sendEverythingWaiting();
        emit contacting(false);
    }

    void sendEverythingWaiting()
    {
        QString device;
        if (auto problem = m_ledger->device(device))
            return failed(problem->forWindow());
        if (device.isEmpty()) {
            // No answer written yet, nothing to send; the class's names all the same,
            // for a child's first start page.
            if (auto problem = readClassList())
                return failed(*problem);
            m_failures = 0;
            setStatus({}, {});
            return;
        }
        if (auto problem = followTheClass())
            return failed(*problem);
        if (auto problem = readClassList())
            return failed(*problem);
        for (;;) {
            std::vector<LedgerAnswer> answers;
            if (auto problem = m_ledger->unsent(m_settings.server.uri, m_settings.batchSize, answers))
                return failed(problem->forWindow());
            if (auto problem = m_server->send(device, m_settings.className, answers))
                return failed(problem->forWindow());
            if (answers.empty())
                break;
            const qint64 through = answers.back().id;
            if (auto problem = m_ledger->markSent(m_settings.server.uri, through))
                return failed(problem->forWindow());
            emit answersSent(through);
        }
        m_failures = 0;
        setStatus({}, {});
    }

    // What the class's teacher did on the server reaches this record before anything
    // more is sent: the children erased leave it, the names renamed or merged follow,
    // in the order they were done (a child renamed and then erased goes under either
    // name); a late answer the server would drop or rename anyway.
    std::optional<QString> followTheClass()
    {
        std::vector<ClassErasure> erased;
        if (auto problem = m_server->erasures(m_settings.className, erased))
            return problem->forWindow();
        std::vector<ClassRename> renamed;
        if (auto problem = m_server->renames(m_settings.className, renamed))
            return problem->forWindow();
        std::size_t e = 0;
        std::size_t r = 0;
        while (e < erased.size() || r < renamed.size()) {
            const bool erasureFirst =
                r == renamed.size() || (e < erased.size() && erased.at(e).erasedAt <= renamed.at(r).renamedAt);
            if (erasureFirst) {
                const ClassErasure& erasure = erased.at(e++);
                // Each once a run: what a note removed stays removed.
                if (m_erasuresDone.isValid() && erasure.erasedAt <= m_erasuresDone)
                    continue;
                int removed = 0;
                if (auto problem = m_ledger->forget(erasure.learner, erasure.erasedAt, removed))
                    return problem->forWindow();
                if (removed > 0)
                    emit erasedAnswersRemoved(erasure.learner, removed);
                m_erasuresDone = erasure.erasedAt;
            } else {
                const ClassRename& rename = renamed.at(r++);
                if (m_renamesDone.isValid() && rename.renamedAt <= m_renamesDone)
                    continue;
                int changed = 0;
                if (auto problem = m_ledger->rename(rename.from, rename.to, rename.renamedAt, changed))
                    return problem->forWindow();
                if (changed > 0)
                    emit learnerRenamed(rename.from, rename.to, changed);
                m_renamesDone = rename.renamedAt;
            }
        }
        return std::nullopt;
    }

    // The class's list, for the start page: told when it differs from the last.
    std::optional<QString> readClassList()
    {
        QStringList names;
        if (auto problem = m_server->readClassList(m_settings.className, names))
            return problem->forWindow();
        if (!m_listRead || names != m_names) {
            m_listRead = true;
            m_names = names;
            emit classListRead(names);
        }
        return std::nullopt;
    }

    // The line says what a teacher can act on; the reason, with libpq's own words, is
    // the detail.
    void failed(const QString& reason)
    {
        ++m_failures;
        setStatus(serverAwayLine(m_settings.server), reason);
        m_retry->start(retryPause(m_failures, m_settings.firstPause, m_settings.longestPause));
    }

    void setStatus(const QString& line, const QString& detail)
    {
        if (line == m_status && detail == m_detail)
            return;
        m_status = line;
        m_detail = detail;
        emit statusChanged(line, detail);
    }

    QString m_recordPath;
    ClassSyncSettings m_settings;
    std::unique_ptr<ClassLedger> m_ledger;
    std::unique_ptr<ClassServer> m_server;
    QTimer* m_retry = nullptr;
    int m_failures = 0;
    QString m_status;
    QString m_detail;
    QDateTime m_erasuresDone; // the latest erasure this run has carried out
    QDateTime m_renamesDone;  // and rename
    bool m_listRead = false;
    QStringList m_names; // the class's list as last read
};

ClassSync::ClassSync(QString recordPath, const ClassSyncSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("class sync"));
    m_sender = new ClassSender(std::move(recordPath), settings);
    m_sender->moveToThread(m_thread);
    QObject::connect(m_sender, &ClassSender::statusChanged, this, [this](const QString& line, const QString& detail) {
        m_senderLine = line;
        m_senderDetail = detail;
        setStatusLine(line, detail);
    });
    // A server that stopped answering (its machine gone quiet, its process stopped)
    // holds the sender in a call that may not return for minutes: the line says so
    // meanwhile, and goes back to what the sender says once the call returns.
    m_stalled = new QTimer(this);
    m_stalled->setSingleShot(true);
    m_stalled->setInterval(settings.stallAfter);
    QObject::connect(m_stalled, &QTimer::timeout, this, [this] {
        setStatusLine(serverAwayLine(m_settings.server), QStringLiteral("サーバーがこたえません"));
    });
    QObject::connect(m_sender, &ClassSender::contacting, this, [this](bool contacting) {
        if (contacting) {
            m_stalled->start();
        } else {
            m_stalled->stop();
            setStatusLine(m_senderLine, m_senderDetail);
        }
    });
    QObject::connect(m_sender, &ClassSender::answersSent, this, &ClassSync::answersSent);
    QObject::connect(m_sender, &ClassSender::erasedAnswersRemoved, this, &ClassSync::erasedAnswersRemoved);
    QObject::connect(m_sender, &ClassSender::learnerRenamed, this, &ClassSync::learnerRenamed);
    QObject::connect(m_sender, &ClassSender::classListRead, this, [this](const QStringList& names) {
        m_classList = names;
        emit classListRead(names);
    });
    QObject::connect(m_thread, &QThread::finished, m_sender, &QObject::deleteLater);
    QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
    QMetaObject::invokeMethod(
        m_sender, [sender = m_sender] { sender->start(); }, Qt::QueuedConnection);
}

ClassSync::~ClassSync()
{
    QMetaObject::invokeMethod(
        m_sender,
        [sender = m_sender] {
            sender->stop();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // A sync between two tries ends at once. One waiting on a stalled server is left
    // to end with the process: the thread deletes itself if it ever returns, and what
    // it was sending is still unmarked in the record, so it is sent again next time.
    if (m_thread->wait(kLongestWaitAtClosingMs))
        delete m_thread;
}

void ClassSync::setStatusLine(const QString& line, const QString& detail)
{
    if (line == m_statusLine && detail == m_statusDetail)
        return;
    m_statusLine = line;
    m_statusDetail = detail;
    emit statusChanged(line, detail);
}

void ClassSync::answersWaiting()
{
    QMetaObject::invokeMethod(
        m_sender, [sender = m_sender] { sender->answersWaiting(); }, Qt::QueuedConnection);
}

} // namespace tamireso

#include "class_sync.moc"
