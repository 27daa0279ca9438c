#pragma once

// The record's questions and its writes: an answer appended in a transaction of its
// own, a learner renamed or removed in one transaction, the learners' names, and the
// answers read back in the order they were written. The file itself (its schema, its checks, moving it aside) is
// RecordFile's; what the answers say (Progress) is worked out elsewhere.
//
// A store belongs to the thread that created it (Qt's database connections do).

#include "drill/fact.h"
#include "progress/progress.h"
#include "record/record_file.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tamireso {

// One answer as it is written.
struct AnswerRow {
    QString learner;
    QDateTime answeredAt; // UTC
    QDateTime quizStartedAt;
    Fact fact;
    std::optional<int> given; // none: the time ran out with nothing typed
    bool correct = false;
    qint64 milliseconds = 0;
    AnswerOrder order = AnswerOrder::Unknown;
    AnswerActivity activity = AnswerActivity::Test;
};

// One answer as it is read back, its times as the file holds them.
struct StoredAnswer {
    qint64 id = 0; // rises with every answer written
    QString learner;
    QString answeredAt;
    QString quizStartedAt;
    Fact fact;
    std::optional<int> given; // none: unanswered
    bool correct = false;
    qint64 milliseconds = 0;
    AnswerOrder order = AnswerOrder::Unknown;       // always Unknown from a file of version 1
    AnswerActivity activity = AnswerActivity::Test; // always Test from a file before version 4
};

// One ひゃくます grid filled to its end, as the record holds it: its hundred cells'
// times added up, which is the grid's time, and how many cells were wrong.
struct StoredGrid {
    qint64 milliseconds = 0;
    int mistakes = 0;

    bool operator==(const StoredGrid&) const = default;
};

// A finished grid with the times the record gives it: when it was started, and when
// its last cell was written (UTC, as the record writes them).
struct FinishedGrid {
    QString startedAt;
    QString finishedAt;
    StoredGrid figures;
};

// The grids of `answers` that were filled to their end, oldest first: those of the
// answers given in ひゃくます that share a start and number a hundred.
class GridCollector {
public:
    void add(const StoredAnswer& answer);
    std::vector<StoredGrid> grids() const;
    std::vector<FinishedGrid> finishedGrids() const;

private:
    struct Grid {
        int cells = 0;
        FinishedGrid finished;
    };
    std::vector<Grid> m_grids;
};

// What renaming a learner came to.
enum class RenameOutcome {
    Renamed,     // every answer of the old name has the new one (none to rename is no error)
    Joined,      // the old name's answers joined those already under the new name
    NameTaken,   // the new name has answers of its own and joining was not asked: nothing changed
    EmptyName,   // the new name is empty or only spaces: refused, nothing changed
    SentToClass, // a class server holds answers under the old name: refused, nothing changed
};

class RecordStore {
public:
    // `clock` must outlive the store (RecordFile).
    explicit RecordStore(QString path, const WallClock& clock = systemWallClock());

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

    // Gives `from`'s answers the name `to` (its spaces at either end dropped), in one
    // transaction. A class server keeps what it was sent under the name it was sent
    // with, so a learner with answers already sent to one keeps that name here too:
    // renaming is refused then, rather than leave the server and this record telling
    // two names for one child. A record that does not exist yet is not created.
    std::optional<RecordProblem> renameLearner(const QString& from, const QString& to, bool join,
                                               RenameOutcome& outcome);
    // Removes every answer of `learner` in one transaction; `removed` says how many.
    // Answers already sent to a class server stay there; those still waiting to be
    // sent go with the rest, and the ledger of what was sent stays true, as answer ids
    // are never handed out again.
    std::optional<RecordProblem> removeLearner(const QString& learner, int& removed);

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
    // Opens the existing file for writing and runs `change` in one IMMEDIATE
    // transaction, committed when it returns no problem and rolled back otherwise.
    // Where there is no file yet, nothing is created and there is nothing to change.
    std::optional<RecordProblem>
    inOneTransaction(const std::function<std::optional<RecordProblem>(QSqlQuery&)>& change);

    RecordFile m_file;
};

} // namespace tamireso
