#include "record/record_writer.h"

#include "practice/session_plan.h"
#include "record/csv_export.h"
#include "record/progress_history_reader.h"
#include "record/recorder.h"

namespace tamireso {

namespace {

// A fact's place in LearnerTally::lastAnsweredAt.
std::size_t factIndex(int multiplicand, int multiplier)
{
    return static_cast<std::size_t>(multiplicand) * 10 + static_cast<std::size_t>(multiplier);
}

} // namespace

std::optional<RecordProblem> ProgressCache::catchUp(RecordStore& store, const QString& learner, LearnerTally*& found)
{
    found = nullptr;
    const QString name = learner.isNull() ? QStringLiteral("") : learner;
    qint64 newest = 0;
    if (auto problem = store.newestAnswerId(newest))
        return problem;
    // Fewer answers than read before: the file was replaced; start again.
    if (newest < m_tallies[name].lastId)
        m_tallies.clear();
    LearnerTally& tally = m_tallies[name];
    // One test's answers follow each other, so the test's number changes seldom; the
    // table of tests seen is searched only when it does.
    QString lastQuiz;
    int lastNumber = -1;
    auto problem = store.answers(name, tally.lastId, [&](const StoredAnswer& answer) {
        if (lastNumber < 0 || answer.quizStartedAt != lastQuiz) {
            lastNumber = tally.quizNumbers.value(answer.quizStartedAt, -1);
            if (lastNumber < 0) {
                lastNumber = static_cast<int>(tally.quizNumbers.size());
                tally.quizNumbers.insert(answer.quizStartedAt, lastNumber);
            }
            lastQuiz = answer.quizStartedAt;
        }
        // A table is passed in a test only: a timed check may be stopped half-way and a
        // grid asks each fact once, so neither counts as a table passed.
        const int quiz = answer.activity == AnswerActivity::Test ? lastNumber : -1;
        tally.tally.add({answer.fact, answer.correct, answer.milliseconds, quiz});
        if (isInTable(answer.fact))
            tally.lastAnsweredAt.at(factIndex(answer.fact.multiplicand, answer.fact.multiplier)) = answer.answeredAt;
        tally.practice.add({answer.fact, answer.given.value_or(-1), answer.correct, answer.milliseconds,
                            tally.clock.fromRecordText(answer.answeredAt), answer.order, answer.activity});
        tally.lastId = answer.id;
        return true;
    });
    if (problem && problem->kind != RecordProblem::Kind::NoRecord)
        return problem;
    found = &tally;
    return std::nullopt;
}

std::optional<RecordProblem> ProgressCache::progressOf(RecordStore& store, const QString& learner, Progress& progress)
{
    progress = Progress{};
    LearnerTally* tally = nullptr;
    if (auto problem = catchUp(store, learner, tally))
        return problem;
    progress = gridOf(*tally);
    return std::nullopt;
}

Progress ProgressCache::gridOf(const LearnerTally& tally)
{
    Progress progress = tally.tally.progress();
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            const QString& text = tally.lastAnsweredAt.at(factIndex(a, b));
            const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
            progress.facts.at(static_cast<std::size_t>(a)).at(static_cast<std::size_t>(b)).lastAnsweredAt =
                at.isValid() ? at.toMSecsSinceEpoch() : 0;
        }
    }
    return progress;
}

void ProgressCache::takeIn(RecordStore& store, const QString& learner)
{
    if (!m_tallies.contains(learner.isNull() ? QStringLiteral("") : learner))
        return;
    LearnerTally* tally = nullptr;
    // A problem reading shows at the next reading that asks for it.
    (void)catchUp(store, learner, tally);
}

std::optional<RecordProblem> ProgressCache::practiceOf(RecordStore& store, const QString& learner,
                                                       std::shared_ptr<const LearnerDays>& days)
{
    LearnerTally* tally = nullptr;
    auto problem = catchUp(store, learner, tally);
    auto read = std::make_shared<LearnerDays>(tally ? tally->practice : LearnerDays{});
    if (tally)
        read->setGrid(gridOf(*tally));
    days = std::move(read);
    return problem;
}

std::optional<RecordProblem> ProgressCache::reportOf(RecordStore& store, const QString& learner, LearnerReport& report)
{
    report = LearnerReport{};
    if (auto problem = progressOf(store, learner, report.progress))
        return problem;
    if (auto problem = readHistoryAndConfusions(store, learner.isNull() ? QStringLiteral("") : learner, report))
        return problem;
    std::shared_ptr<const LearnerDays> days;
    if (auto problem = practiceOf(store, learner, days))
        return problem;
    report.weakest = weakestFacts(report.progress, &days->now());
    return std::nullopt;
}

RecordWriter::RecordWriter(Recorder& recorder, QString path, const WallClock& clock)
    : m_recorder(recorder), m_path(std::move(path)), m_clock(clock)
{}

RecordWriter::~RecordWriter() = default;

void RecordWriter::append(const AnswerRow& row)
{
    m_pending.push_back(row);
    while (!m_pending.empty()) {
        const std::optional<RecordProblem> problem = store().append(m_pending.front());
        const QString moved = store().movedAside();
        if (!moved.isEmpty()) {
            m_progress.clear();
            tell([moved](Recorder& recorder) {
                if (recorder.m_toldMovedAside)
                    return;
                recorder.m_toldMovedAside = true;
                const QString line = QStringLiteral("きろくがこわれていたので うつして、あたらしくはじめました");
                const QString detail = QStringLiteral("こわれていた きろくは %1 です").arg(moved);
                if (recorder.m_problemLine.isEmpty()) {
                    recorder.m_problemLine = line;
                    recorder.m_problemDetail = detail;
                }
                emit recorder.damagedMovedAside(line, detail);
            });
        }
        if (problem) {
            // Kept for the next answer: a full disk may have room again by then.
            tellCannotRecord(*problem);
            return;
        }
        const QString learner = m_pending.front().learner;
        m_pending.pop_front();
        m_progress.takeIn(store(), learner);
        tell([count = ++m_saved](Recorder& recorder) { emit recorder.answersSaved(count); });
    }
}

void RecordWriter::checkWritable()
{
    if (const std::optional<RecordProblem> problem = store().checkWritable())
        tellCannotRecord(*problem);
}

void RecordWriter::tellCannotRecord(const RecordProblem& problem)
{
    // The window's line is short; the file and what the system said go to its tooltip.
    const QString detail = problem.kind == RecordProblem::Kind::Other
                               ? problem.forWindow() + QLatin1Char('\n') + problem.forCommandLine()
                               : problem.forWindow();
    tell([line = QStringLiteral("きろくできません：") + problem.forStatusLine(), detail](Recorder& recorder) {
        if (recorder.m_toldCannotRecord)
            return;
        recorder.m_toldCannotRecord = true;
        if (recorder.m_problemLine.isEmpty()) {
            recorder.m_problemLine = line;
            recorder.m_problemDetail = detail;
        }
        emit recorder.cannotRecord(line, detail);
    });
}

void RecordWriter::readLearners()
{
    QStringList names;
    store().learners(names);
    tell([names](Recorder& recorder) { emit recorder.learnersRead(names); });
    // The last learner is the one chosen first: their figures are read now, while
    // the start page is looked at, so that "きろく" opens at once.
    if (!names.isEmpty())
        readAhead(names.first());
}

void RecordWriter::readAhead(const QString& learner)
{
    Progress unused;
    m_progress.progressOf(store(), learner, unused);
}

void RecordWriter::readProgress(const QString& learner)
{
    Progress progress;
    const std::optional<RecordProblem> problem = m_progress.progressOf(store(), learner, progress);
    tell([learner, progress, text = problem ? problem->forWindow() : QString()](Recorder& recorder) {
        emit recorder.progressRead(learner, progress, text);
    });
}

void RecordWriter::readReport(const QString& learner)
{
    LearnerReport report;
    const std::optional<RecordProblem> problem = m_progress.reportOf(store(), learner, report);
    tell([learner, report = std::move(report), text = problem ? problem->forWindow() : QString()](Recorder& recorder) {
        emit recorder.reportRead(learner, report, text);
    });
}

void RecordWriter::readPractice(const QString& learner)
{
    std::shared_ptr<const LearnerDays> days;
    const std::optional<RecordProblem> problem = m_progress.practiceOf(store(), learner, days);
    tell([learner, days, text = problem ? problem->forWindow() : QString()](Recorder& recorder) {
        emit recorder.practiceRead(learner, days, text);
    });
}

void RecordWriter::readGrids(const QString& learner)
{
    GridCollector collector;
    std::optional<RecordProblem> problem = store().answers(learner, 0, [&collector](const StoredAnswer& answer) {
        collector.add(answer);
        return true;
    });
    if (problem && problem->kind == RecordProblem::Kind::NoRecord)
        problem.reset();
    tell([learner, grids = collector.grids(), text = problem ? problem->forWindow() : QString()](Recorder& recorder) {
        emit recorder.gridsRead(learner, grids, text);
    });
}

void RecordWriter::exportCsv(const QString& csvPath, const std::optional<QString>& learner)
{
    const std::optional<RecordProblem> problem = tamireso::exportCsv(store(), csvPath, learner);
    tell([csvPath, text = problem ? problem->forWindow() : QString()](Recorder& recorder) {
        emit recorder.csvExported(csvPath, text);
    });
}

void RecordWriter::renameLearner(const QString& from, const QString& to, bool join)
{
    RenameOutcome outcome = RenameOutcome::Renamed;
    const std::optional<RecordProblem> problem = store().renameLearner(from, to, join, outcome);
    const bool changed = !problem && (outcome == RenameOutcome::Renamed || outcome == RenameOutcome::Joined);
    tell([from, to = to.trimmed(), outcome, text = problem ? problem->forWindow() : QString()](Recorder& recorder) {
        emit recorder.learnerRenamed(from, to, outcome, text);
    });
    if (changed)
        learnersChanged();
}

void RecordWriter::removeLearner(const QString& learner)
{
    int removed = 0;
    const std::optional<RecordProblem> problem = store().removeLearner(learner, removed);
    tell([learner, removed, text = problem ? problem->forWindow() : QString()](Recorder& recorder) {
        emit recorder.learnerRemoved(learner, removed, text);
    });
    if (!problem)
        learnersChanged();
}

void RecordWriter::learnersChanged()
{
    // The figures kept were worked out under the old names.
    m_progress.clear();
    readLearners();
}

// Created on the writer's thread at its first use, as its connection must be.
RecordStore& RecordWriter::store()
{
    if (!m_store)
        m_store = std::make_unique<RecordStore>(m_path, m_clock);
    return *m_store;
}

template <typename Report> void RecordWriter::tell(Report report)
{
    QMetaObject::invokeMethod(
        &m_recorder, [recorder = &m_recorder, report = std::move(report)] { report(*recorder); }, Qt::QueuedConnection);
}

} // namespace tamireso
