#pragma once

// The record's questions and its one kind of write: an answer appended in a
// transaction of its own, the learners' names, and the answers read back in the order
// they were written. The file itself (its schema, its checks, moving it aside) is
// RecordFile's; what the answers say (Progress) is worked out elsewhere.
//
// A store belongs to the thread that created it (Qt's database connections do).

#include "drill/fact.h"
#include "record/progress.h"
#include "record/record_file.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tamireso {

// One answer as it is written.
struct AnswerRow {
    QString learner;
    QDateTime answeredAt; // UTC
    QDateTime quizStartedAt;
    Fact fact;
    int given = 0;
    bool correct = false;
    qint64 milliseconds = 0;
    AnswerOrder order = AnswerOrder::Unknown;
};

// One answer as it is read back, its times as the file holds them.
struct StoredAnswer {
    qint64 id = 0; // rises with every answer written
    QString learner;
    QString answeredAt;
    QString quizStartedAt;
    Fact fact;
    int given = 0;
    bool correct = false;
    qint64 milliseconds = 0;
    AnswerOrder order = AnswerOrder::Unknown; // always Unknown from a file of version 1
};

class RecordStore {
public:
    explicit RecordStore(QString path);

    const QString& path() const { return m_file.path(); }

    // Writes one answer in a transaction of its own, creating the folder, the file and
    // its schema at the first. A damaged file is moved aside first; movedAside() then
    // names where it went.
    std::optional<RecordProblem> append(const AnswerRow& row);
    // Whether append() could write, as far as can be told without creating or opening
    // anything.
    std::optional<RecordProblem> checkWritable() const { return m_file.checkWritable(); }
    // Where a damaged file was moved by the last append, or empty.
    QString movedAside() const { return m_file.movedAside(); }

    // Reading never creates, alters or moves anything; an absent file reads as empty,
    // or as NoRecord where the caller asked for the answers themselves.
    std::optional<RecordProblem> learners(QStringList& names); // the most recent first
    // The highest id in the file, 0 when it holds no answer: fewer than before means
    // the file was replaced.
    std::optional<RecordProblem> newestAnswerId(qint64& id);
    // The answers of `learner` (nullopt: of everyone) written after `afterId`, oldest
    // first, each handed to `take` until it returns false.
    std::optional<RecordProblem> answers(const std::optional<QString>& learner, qint64 afterId,
                                         const std::function<bool(const StoredAnswer&)>& take);

private:
    RecordFile m_file;
};

} // namespace tamireso
