// The record's costs, in process, with a private data folder: reading a record of
// 100 000 answers (a few years of daily use) and working out its picture, and what an
// answer costs the window's thread (the hand-over to the writer), also while the
// writer is stuck on a locked file.
//
// record_bench [--answers N] [--runs N]

#include "bench/filled_record.h"
#include "bench/median.h"
#include "record/recorder.h"
#include "session/session.h"
#include "ui/quiz_window/quiz_window.h"
#include "ui/quiz_window/practice_panel.h"
#include "ui/quiz_window/record_panel.h"
#include "ui/quiz_window/window_record.h"
#include "ui/record_view/record_view.h"

#include <QCommandLineParser>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tamireso;
using bench::median;

namespace {

// `count` answers of one learner, in tests of 81.
void fill(const QString& path, int count)
{
    bench::fillRecord(
        path,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                       " INSERT INTO answer (learner, answered_at, quiz_started_at, multiplicand, multiplier, answer,"
                       " correct, milliseconds)"
                       " SELECT 'はなこ', strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (%1 - i) || ' minutes'),"
                       " strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || ((%1 - i) / 81) || ' days'),"
                       " i % 10, i / 10 % 10, (i % 10) * (i / 10 % 10) + (i % 17 = 0), i % 17 != 0,"
                       " 500 + abs(random() % 4000) FROM n")
            .arg(count - 1));
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption answersOption(QStringLiteral("answers"), QString(), QStringLiteral("N"), "100000");
    const QCommandLineOption runsOption(QStringLiteral("runs"), QString(), QStringLiteral("N"), "11");
    parser.addOptions({answersOption, runsOption});
    parser.process(app);
    const int answers = parser.value(answersOption).toInt();
    const int runs = parser.value(runsOption).toInt();

    const QString path = home.path() + "/record.sqlite";
    fill(path, answers);
    std::printf("record of %d answers\n", answers);

    // Reading the learner's answers and working out the grid, as the きろく view asks
    // for it: from the request to the answer's arrival on the asking thread.
    std::vector<double> reads;
    for (int run = 0; run < runs; ++run) {
        Recorder recorder(path);
        QSignalSpy read(&recorder, &Recorder::progressRead);
        QElapsedTimer clock;
        clock.start();
        recorder.readProgress(QStringLiteral("はなこ"));
        read.wait(10000);
        reads.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("cold: read and summarise, new recorder each time: median %.1f ms, max %.1f ms (%d runs)\n",
                median(reads), *std::max_element(reads.begin(), reads.end()), runs);

    // As the program does it: the learner list is read when the test window opens,
    // which reads the last learner's figures ahead; "きろく" then asks for them, after
    // a test has added answers.
    {
        Recorder recorder(path);
        QSignalSpy names(&recorder, &Recorder::learnersRead);
        QSignalSpy saved(&recorder, &Recorder::answersSaved);
        QSignalSpy read(&recorder, &Recorder::progressRead);
        recorder.readLearners();
        names.wait(10000);
        Session session(systemWallClock(), [&recorder](const AnswerRow& row) { recorder.append(row); });
        session.begin(QStringLiteral("はなこ"), testActivity(QuestionOrder::Ascending));
        for (int i = 0; i < 9; ++i)
            session.answerGiven({{7, i + 1}, 7 * (i + 1), true, 1500});
        while (saved.count() < 9)
            saved.wait(10000);
        std::vector<double> warm;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            recorder.readProgress(QStringLiteral("はなこ"));
            read.wait(10000);
            warm.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("read ahead at the start page, then asked: median %.1f ms, max %.1f ms (%d runs)\n", median(warm),
                    *std::max_element(warm.begin(), warm.end()), runs);
    }

    // The きろく view as the start page opens it: the last learner read ahead when the
    // test window opened; from the press to the grid drawn with the figures.
    {
        Recorder recorder(path);
        QSignalSpy names(&recorder, &Recorder::learnersRead);
        QSignalSpy read(&recorder, &Recorder::progressRead);
        recorder.readLearners();
        names.wait(10000);
        // Queued behind the reading ahead: by its answer, that is done, as it is by the
        // time a child has looked at the start page.
        recorder.readProgress(QStringLiteral("はなこ"));
        read.wait(10000);
        std::vector<double> opens;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            auto* view = new RecordView(recorder, QStringLiteral("はなこ"), nullptr);
            QSignalSpy loaded(view, &RecordView::loaded);
            view->show();
            if (!view->isLoaded())
                loaded.wait(10000);
            view->repaint();
            opens.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            delete view;
        }
        std::printf("the きろく view opened, loaded and drawn: median %.1f ms, max %.1f ms (%d runs)\n", median(opens),
                    *std::max_element(opens.begin(), opens.end()), runs);
    }

    // "きょうのれんしゅう" pressed on the test window's start page, as the program opens
    // it (the last learner read ahead meanwhile): from the press to the session's first
    // step drawn. The learner's state is the writer's, brought up to date there; the
    // window's thread only plans from its copy.
    {
        RecitationTable table;
        fillRecitationTable(table);
        TableChoices choices;
        choices.singleTable[2] = true;
        choices.ascending = true;
        std::vector<double> presses;
        for (int run = 0; run < runs; ++run) {
            Recorder recorder(path);
            QuizWindow window(QuizSet::fromChoices(choices), table, nullptr);
            auto* panel = new RecordPanel(window, recorder);
            recordWindow(window, recorder, [panel] { return panel->learner(); });
            QSignalSpy names(&recorder, &Recorder::learnersRead);
            QSignalSpy read(&recorder, &Recorder::progressRead);
            window.show();
            names.wait(10000);
            panel->nameBox()->setEditText(QStringLiteral("はなこ"));
            // Queued behind the reading ahead, as a child looks at the start page first.
            recorder.readProgress(QStringLiteral("はなこ"));
            read.wait(10000);
            QSignalSpy page(&window, &QuizWindow::pageChanged);
            QElapsedTimer clock;
            clock.start();
            panel->practice().practiceButton()->click();
            while (window.page() != QuizWindow::Page::Question && clock.elapsed() < 10000)
                page.wait(10000);
            window.repaint();
            presses.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("きょうのれんしゅう pressed, its first step drawn: median %.1f ms, max %.1f ms (%d runs)\n",
                    median(presses), *std::max_element(presses.begin(), presses.end()), runs);
    }

    // What an answer costs the window's thread: the hand-over only, measured while
    // another connection holds the file locked, so the writer is stuck meanwhile.
    {
        Recorder recorder(path);
        QSignalSpy saved(&recorder, &Recorder::answersSaved);
        QSqlDatabase lockDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock"));
        lockDb.setDatabaseName(path);
        lockDb.open();
        QSqlQuery lock(lockDb);
        Session session(systemWallClock(), [&recorder](const AnswerRow& row) { recorder.append(row); });
        session.answerGiven({{2, 3}, 6, true, 700}); // opens the file first
        saved.wait(10000);
        lock.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        std::vector<double> handOvers;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer clock;
            clock.start();
            session.answerGiven({{i % 10, i / 10 % 10}, 0, false, 700});
            handOvers.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
        }
        std::printf("an answer handed to the writer, file locked: median %.1f µs, max %.1f µs\n", median(handOvers),
                    *std::max_element(handOvers.begin(), handOvers.end()));
        lock.exec(QStringLiteral("COMMIT"));
        lock = QSqlQuery();
        lockDb.close();
        lockDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("lock"));
        QElapsedTimer clock;
        clock.start();
        while (saved.count() < 201 && clock.elapsed() < 60000)
            saved.wait(1000);
        std::printf("the 200 written once the lock went: %lld ms\n", static_cast<long long>(clock.elapsed()));
    }
    return 0;
}
