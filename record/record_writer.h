#pragma once

// The recorder's half on its own thread: the store, the answers not yet written, and
// each learner's figures kept between readings. Only the Recorder makes one.

#include "practice/learner_days.h"
#include "progress/learner_report.h"
#include "record/learner_clock.h"
#include "progress/progress.h"
#include "record/record_store.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace tamireso {

class Recorder;

// Each learner's figures, kept so that the next reading takes in only the answers
// added since, by this program or another.
class ProgressCache {
public:
    // What the learner's answers say; an absent record says nothing yet.
    std::optional<RecordProblem> progressOf(RecordStore& store, const QString& learner, Progress& progress);
    // The learner's state for きょうのれんしゅう, brought up to date the same way: a copy,
    // for the window's thread to plan from while this one goes on.
    // The learner's page: the grid, the days, the confusions and the weak facts, all from
    // the one tally, so that the page says what the きろく view and にがてなもんだい say.
    std::optional<RecordProblem> reportOf(RecordStore& store, const QString& learner, LearnerReport& report);
    std::optional<RecordProblem> practiceOf(RecordStore& store, const QString& learner,
                                            std::shared_ptr<const LearnerDays>& days);
    // An answer was written: a learner whose figures are kept takes it in now, so the
    // next reading has nothing left to read.
    void takeIn(RecordStore& store, const QString& learner);
    // The file was replaced: what was kept belongs to the old one.
    void clear() { m_tallies.clear(); }

private:
    struct LearnerTally {
        ProgressTally tally;
        QHash<QString, int> quizNumbers; // quiz_started_at → RecordedAnswer::quiz
        qint64 lastId = 0;               // the last answer added to the tally
        // Each fact's latest answered_at as the file holds it ([multiplicand * 10 +
        // multiplier]): only these hundred are read as times, not every answer.
        std::array<QString, 100> lastAnsweredAt;
        LearnerDays practice;
        LearnerClock clock;
    };
    // The learner's tally with every answer written so far taken in.
    std::optional<RecordProblem> catchUp(RecordStore& store, const QString& learner, LearnerTally*& found);
    static Progress gridOf(const LearnerTally& tally);
    std::map<QString, LearnerTally> m_tallies;
};

class RecordWriter : public QObject {
public:
    RecordWriter(Recorder& recorder, QString path, const WallClock& clock);
    ~RecordWriter() override;

    void append(const AnswerRow& row);
    void checkWritable();
    void readLearners();
    void readAhead(const QString& learner);
    void readProgress(const QString& learner);
    void readReport(const QString& learner);
    void readPractice(const QString& learner);
    void readGrids(const QString& learner);
    void exportCsv(const QString& csvPath, const std::optional<QString>& learner);
    void renameLearner(const QString& from, const QString& to, bool join);
    void removeLearner(const QString& learner);
    // Names were changed, here or by another connection to the file: the figures kept
    // go, and the window hears the names anew.
    void learnersChanged();

private:
    RecordStore& store();
    // Runs `report` on the recorder's thread; dropped if the recorder has gone.
    template <typename Report> void tell(Report report);
    void tellCannotRecord(const RecordProblem& problem);

    Recorder& m_recorder;
    QString m_path;
    const WallClock& m_clock;
    std::unique_ptr<RecordStore> m_store;
    ProgressCache m_progress;
    std::deque<AnswerRow> m_pending;
    int m_saved = 0;
};

} // namespace tamireso
