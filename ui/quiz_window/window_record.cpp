#include "ui/quiz_window/window_record.h"

#include "record/recorder.h"
#include "ui/quiz_window/grid_page.h"
#include "ui/quiz_window/quiz_window.h"

#include <memory>

namespace tamireso {

void recordWindow(QuizWindow& window, Recorder& recorder, const std::function<QString()>& learner,
                  const WallClock& clock)
{
    window.activities().recordThrough(
        clock, [&recorder](const AnswerRow& row) { recorder.append(row); }, learner);
    // A grid done: the learner's times, read after its answers are written.
    auto gridLearner = std::make_shared<QString>();
    QObject::connect(&window, &QuizWindow::gridFinished, &window, [&recorder, learner, gridLearner] {
        *gridLearner = learner();
        recorder.readGrids(*gridLearner);
    });
    QObject::connect(
        &recorder, &Recorder::gridsRead, &window,
        [&window, gridLearner](const QString& name, const std::vector<StoredGrid>& grids, const QString& problem) {
            if (name != *gridLearner || !problem.isEmpty())
                return;
            std::vector<PastGridTime> past;
            past.reserve(grids.size());
            for (const StoredGrid& grid : grids)
                past.push_back({grid.milliseconds, grid.mistakes});
            window.gridPage().showTimes(summarizeGridTimes(past));
        });
    // The record's problem stays in view until the window closes; the recorder tells
    // each one once, so a window opened later is told what an earlier one was.
    const auto showProblem = [&window](const QString& line, const QString& detail) {
        window.setStatusText(line, QuizWindow::StatusPart::Record, detail);
    };
    if (!recorder.problemLine().isEmpty())
        showProblem(recorder.problemLine(), recorder.problemDetail());
    QObject::connect(&recorder, &Recorder::cannotRecord, &window, showProblem);
    QObject::connect(&recorder, &Recorder::damagedMovedAside, &window, showProblem);
    // A read-only folder is said on the start page, before a child answers in vain.
    recorder.checkWritable();
}

} // namespace tamireso
