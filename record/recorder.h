#pragma once

// The record (tamireso_record): every answer of the tests, きょうのれんしゅう and the
// grids, kept in an SQLite file on a thread of its own, and read back as each view
// needs it. No widgets. The Recorder below is the one door the windows use; the
// store (record_store.h) says the schema, the writer (record_writer.h) runs on the
// thread.

#include "practice/learner_days.h"
#include "progress/learner_report.h"
#include "progress/progress.h"
#include "record/record_store.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>
#include <optional>

namespace tamireso {

class RecordWriter;

// Keeps the answers of the tests in the record, and reads it back for the window.
//
// Every disk access happens on a thread of the recorder's own, with a database
// connection of its own: append() hands over an answer the session has stamped with the
// learner and the time, and returns at once, so that a slow or stalled disk never holds
// up the next question. What the disk says comes back as signals.
//
// An answer that cannot be written stays queued and is tried again with the next one;
// the window hears of the problem once.
class Recorder final : public QObject {
    Q_OBJECT

public:
    // `clock` names a damaged file moved aside; it must outlive the recorder, and is
    // read on the recorder's thread.
    explicit Recorder(QString path, const WallClock& clock = systemWallClock(), QObject* parent = nullptr);
    // Writes what is still queued, then ends the thread: an answer given is never
    // dropped at closing.
    ~Recorder() override;

    const QString& path() const { return m_path; }
    // The line cannotRecord() or damagedMovedAside() gave, the first of them, and its
    // detail, for a window that opens after it was told; empty while all is well.
    const QString& problemLine() const { return m_problemLine; }
    const QString& problemDetail() const { return m_problemDetail; }

    // An answer stamped by the session (session/session.h): queued for the thread as it
    // is. The record holds no state of who is answering.
    void append(const AnswerRow& row);

    // Whether the answers could be written, told before the first one as cannotRecord()
    // would tell it after; nothing is created.
    void checkWritable();

    // Questions for the thread; each answer comes back as the signal of the same name.
    void readLearners();
    void readProgress(const QString& learner);
    // The learner's state for きょうのれんしゅう, with every answer given so far.
    void readPractice(const QString& learner);
    // The learner's ひゃくます grids filled to their end, oldest first.
    void readGrids(const QString& learner);
    // Reads the learner's figures into the thread's memory without a signal, so that a
    // readProgress() soon after needs only the answers added since. readLearners()
    // does this for the most recent learner.
    void readAhead(const QString& learner);
    // The grid's figures, the weeks and the confusions together, for the chart and the
    // printed page.
    void readReport(const QString& learner);
    // `learner` nullopt: everyone's answers; an empty name is the learner without one.
    void exportCsv(const QString& csvPath, const std::optional<QString>& learner);
    // Gives `from`'s answers the name `to`; with `join`, also where `to` has answers of
    // its own (RecordStore::renameLearner). learnersRead() follows a change.
    void renameLearner(const QString& from, const QString& to, bool join);
    // Removes every answer of `learner` (RecordStore::removeLearner). learnersRead()
    // follows.
    void removeLearner(const QString& learner);
    // Answers left the record through another connection (the class sync drops an
    // erased child's): the figures kept go, and learnersRead() follows.
    void answersRemovedElsewhere();

signals:
    // Once in the recorder's life: "きろくできません：" and the reason in one short line;
    // `detail` names the file and says what the system said, for a tooltip.
    void cannotRecord(const QString& line, const QString& detail);
    // Once: a damaged record was moved aside and a new one started; `detail` names
    // where it went.
    void damagedMovedAside(const QString& line, const QString& detail);
    // The number of answers written so far by this recorder.
    void answersSaved(int count);
    void learnersRead(const QStringList& names);
    // `problem` is empty when the record was read; an absent record reads as empty.
    void progressRead(const QString& learner, const tamireso::Progress& progress, const QString& problem);
    void reportRead(const QString& learner, const tamireso::LearnerReport& report, const QString& problem);
    // `days` is never null: an absent or unreadable record gives a learner with no
    // answers, and `problem` says why.
    void practiceRead(const QString& learner, std::shared_ptr<const tamireso::LearnerDays> days,
                      const QString& problem);
    void csvExported(const QString& csvPath, const QString& problem);
    void gridsRead(const QString& learner, const std::vector<tamireso::StoredGrid>& grids, const QString& problem);
    // `to` as it is kept (its spaces at either end dropped); `problem` is empty unless
    // the record could not be changed, and nothing was then.
    void learnerRenamed(const QString& from, const QString& to, tamireso::RenameOutcome outcome,
                        const QString& problem);
    void learnerRemoved(const QString& learner, int removed, const QString& problem);

private:
    friend class RecordWriter;

    QString m_path;
    QThread m_thread;
    RecordWriter* m_writer = nullptr; // lives on m_thread, deleted there as it ends
    QString m_problemLine;
    QString m_problemDetail;
    bool m_toldCannotRecord = false;
    bool m_toldMovedAside = false;
};

} // namespace tamireso
