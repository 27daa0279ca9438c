#include "record/recorder.h"

#include "record/record_writer.h"

namespace tamireso {

Recorder::Recorder(QString path, const WallClock& clock, QObject* parent) : QObject(parent), m_path(std::move(path))
{
    qRegisterMetaType<tamireso::Progress>();
    m_thread.setObjectName(QStringLiteral("record"));
    m_writer = new RecordWriter(*this, m_path, clock);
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

void Recorder::append(const AnswerRow& row)
{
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

void Recorder::readReport(const QString& learner)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, learner] { writer->readReport(learner); }, Qt::QueuedConnection);
}

void Recorder::readPractice(const QString& learner)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, learner] { writer->readPractice(learner); }, Qt::QueuedConnection);
}

void Recorder::readGrids(const QString& learner)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, learner] { writer->readGrids(learner); }, Qt::QueuedConnection);
}

void Recorder::exportCsv(const QString& csvPath, const std::optional<QString>& learner)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, csvPath, learner] { writer->exportCsv(csvPath, learner); }, Qt::QueuedConnection);
}

void Recorder::renameLearner(const QString& from, const QString& to, bool join)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, from, to, join] { writer->renameLearner(from, to, join); }, Qt::QueuedConnection);
}

void Recorder::removeLearner(const QString& learner)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, learner] { writer->removeLearner(learner); }, Qt::QueuedConnection);
}

void Recorder::answersRemovedElsewhere()
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer] { writer->learnersChanged(); }, Qt::QueuedConnection);
}

} // namespace tamireso
