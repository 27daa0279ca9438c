#include "record/recorder.h"

#include <deque>
#include <memory>

namespace tamireso {

// The recorder's half on its thread: the store and the answers not yet written.
class RecordWriter : public QObject {
public:
    RecordWriter(Recorder& recorder, QString path) : m_recorder(recorder), m_path(std::move(path)) {}

    void append(const AnswerRow& row)
    {
        m_pending.push_back(row);
        while (!m_pending.empty()) {
            const std::optional<RecordProblem> problem = store().append(m_pending.front());
            const QString moved = store().movedAside();
            if (!moved.isEmpty())
                tell([moved](Recorder& recorder) {
                    if (recorder.m_toldMovedAside)
                        return;
                    recorder.m_toldMovedAside = true;
                    const QString line =
                        QStringLiteral("きろくがこわれていたので %1 にうつして、あたらしくはじめました").arg(moved);
                    if (recorder.m_problemLine.isEmpty())
                        recorder.m_problemLine = line;
                    emit recorder.damagedMovedAside(line);
                });
            if (problem) {
                // Kept for the next answer: a full disk may have room again by then.
                tellCannotRecord(*problem);
                return;
            }
            m_pending.pop_front();
            tell([count = ++m_saved](Recorder& recorder) { emit recorder.answersSaved(count); });
        }
    }

    void checkWritable()
    {
        if (const std::optional<RecordProblem> problem = store().checkWritable())
            tellCannotRecord(*problem);
    }

    void readLearners()
    {
        QStringList names;
        store().learners(names);
        tell([names](Recorder& recorder) { emit recorder.learnersRead(names); });
        // The last learner is the one chosen first: their figures are read now, while
        // the start page is looked at, so that "きろく" opens at once.
        if (!names.isEmpty())
            readAhead(names.first());
    }

    void readAhead(const QString& learner)
    {
        Progress unused;
        store().progressOf(learner, unused);
    }

    void readProgress(const QString& learner)
    {
        Progress progress;
        const std::optional<RecordProblem> problem = store().progressOf(learner, progress);
        tell([learner, progress, text = problem ? problem->forWindow() : QString()](Recorder& recorder) {
            emit recorder.progressRead(learner, progress, text);
        });
    }

    void exportCsv(const QString& csvPath, const std::optional<QString>& learner)
    {
        const std::optional<RecordProblem> problem = tamireso::exportCsv(store(), csvPath, learner);
        tell([csvPath, text = problem ? problem->forWindow() : QString()](Recorder& recorder) {
            emit recorder.csvExported(csvPath, text);
        });
    }

private:
    // Created on the writer's thread at its first use, as its connection must be.
    RecordStore& store()
    {
        if (!m_store)
            m_store = std::make_unique<RecordStore>(m_path);
        return *m_store;
    }

    void tellCannotRecord(const RecordProblem& problem)
    {
        tell([line = QStringLiteral("きろくできません：") + problem.forWindow()](Recorder& recorder) {
            if (recorder.m_toldCannotRecord)
                return;
            recorder.m_toldCannotRecord = true;
            if (recorder.m_problemLine.isEmpty())
                recorder.m_problemLine = line;
            emit recorder.cannotRecord(line);
        });
    }

    // Runs `report` on the recorder's thread; dropped if the recorder has gone.
    template <typename Report> void tell(Report report)
    {
        QMetaObject::invokeMethod(
            &m_recorder, [recorder = &m_recorder, report = std::move(report)] { report(*recorder); },
            Qt::QueuedConnection);
    }

    Recorder& m_recorder;
    QString m_path;
    std::unique_ptr<RecordStore> m_store;
    std::deque<AnswerRow> m_pending;
    int m_saved = 0;
};

Recorder::Recorder(QString path, QObject* parent) : QObject(parent), m_path(std::move(path))
{
    qRegisterMetaType<tamireso::Progress>();
    m_thread.setObjectName(QStringLiteral("record"));
    m_writer = new RecordWriter(*this, m_path);
    m_writer->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_writer, &QObject::deleteLater);
    m_thread.start();
}

Recorder::~Recorder()
{
    // Queued after every answer handed over so far, so those are written first.
    QMetaObject::invokeMethod(
        m_writer, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
}

void Recorder::startQuiz(const QString& learner)
{
    m_learner = learner;
    // The start time tells one test from the next, so two never share it.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_quizStartedAt = m_quizStartedAt.isValid() && now <= m_quizStartedAt ? m_quizStartedAt.addMSecs(1) : now;
}

void Recorder::answerGiven(const GivenAnswer& answer)
{
    AnswerRow row;
    row.answeredAt = QDateTime::currentDateTimeUtc();
    if (!m_quizStartedAt.isValid())
        m_quizStartedAt = row.answeredAt;
    row.learner = m_learner;
    row.quizStartedAt = m_quizStartedAt;
    row.multiplicand = answer.multiplicand;
    row.multiplier = answer.multiplier;
    row.given = answer.given;
    row.correct = answer.correct;
    row.milliseconds = answer.milliseconds;
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, row] { writer->append(row); }, Qt::QueuedConnection);
}

void Recorder::checkWritable()
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer] { writer->checkWritable(); }, Qt::QueuedConnection);
}

void Recorder::readLearners()
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer] { writer->readLearners(); }, Qt::QueuedConnection);
}

void Recorder::readAhead(const QString& learner)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, learner] { writer->readAhead(learner); }, Qt::QueuedConnection);
}

void Recorder::readProgress(const QString& learner)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, learner] { writer->readProgress(learner); }, Qt::QueuedConnection);
}

void Recorder::exportCsv(const QString& csvPath, const std::optional<QString>& learner)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, csvPath, learner] { writer->exportCsv(csvPath, learner); }, Qt::QueuedConnection);
}

} // namespace tamireso
