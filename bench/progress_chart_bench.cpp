// The learner's weeks over a long record, in process: 100 000 answers (about three
// years at a hundred a day) turned into their local days and the history, and the
// chart and its table given that history and drawn into an image, as a parent opening
// it would first see it. The first run, which loads the fonts and Qt Charts' own
// items, is shown apart. For comparison, the same history read from a record file.
//
// progress_chart_bench [--answers N] [--runs N] [--image FILE]

#include "bench/filled_record.h"
#include "bench/median.h"
#include "record/progress_history_reader.h"
#include "ui/progress_chart/progress_chart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

using namespace tamireso;
using bench::median;

namespace {

// A hundred answers a day, one every 864 s, ending now; every 17th wrong and the
// times from 0.5 s to 4.5 s, so that facts come into and fall out of すらすら.
constexpr qint64 kSecondsBetween = 864;

struct TextAnswer {
    QString answeredAt;
    RecordedAnswer answer;
};

std::vector<TextAnswer> makeAnswers(int count, const QDateTime& end)
{
    std::vector<TextAnswer> answers;
    answers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QDateTime at = end.addSecs(-(count - 1 - i) * kSecondsBetween);
        answers.push_back(
            {at.toString(Qt::ISODateWithMs), {{i % 10, i / 10 % 10}, i % 17 != 0, 500 + (i * 7919) % 4000}});
    }
    return answers;
}

// The same answers in a record file.
void fill(const QString& path, int count)
{
    bench::fillRecord(
        path,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                       " INSERT INTO answer (learner, answered_at, quiz_started_at, multiplicand, multiplier, answer,"
                       " correct, milliseconds)"
                       " SELECT 'はなこ', strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || ((%1 - i) * %2) || ' seconds'),"
                       " strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), i % 10, i / 10 % 10, (i % 10) * (i / 10 % 10),"
                       " i % 17 != 0, 500 + (i * 7919) % 4000 FROM n")
            .arg(count - 2)
            .arg(kSecondsBetween));
}

double msSince(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption answersOption(QStringLiteral("answers"), QString(), QStringLiteral("N"), "100000");
    const QCommandLineOption runsOption(QStringLiteral("runs"), QString(), QStringLiteral("N"), "11");
    const QCommandLineOption imageOption(QStringLiteral("image"), QString(), QStringLiteral("FILE"));
    parser.addOptions({answersOption, runsOption, imageOption});
    parser.process(app);
    const int count = parser.value(answersOption).toInt();
    const int runs = parser.value(runsOption).toInt();

    const std::vector<TextAnswer> answers = makeAnswers(count, QDateTime::currentDateTimeUtc());
    ProgressChart chart;
    chart.resize(900, 640);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);

    // Each run: the answers' local days, the history, the chart and table given it, and
    // the whole drawn into an image.
    std::array<std::vector<double>, 5> figures;
    std::size_t days = 0;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        LocalDays localDays;
        std::vector<DatedAnswer> dated;
        dated.reserve(answers.size());
        for (const TextAnswer& answer : answers)
            if (const auto day = localDays.dayOf(answer.answeredAt))
                dated.push_back({*day, answer.answer});
        const double dayed = msSince(clock);
        std::vector<DayFigures> history = progressHistory(dated);
        const double built = msSince(clock);
        days = history.size();
        // Another learner first, so that each run builds its charts anew.
        chart.setHistory({});
        const double before = msSince(clock);
        chart.setHistory(std::move(history));
        const double given = msSince(clock);
        image.fill(Qt::white);
        chart.render(&image);
        const double drawn = msSince(clock);
        const std::array<double, 5> run_figures{dayed, built - dayed, given - before, drawn - given,
                                                drawn - (before - built)};
        if (run == 0) {
            std::printf("first run (fonts and Qt Charts loaded): %.1f ms in all: days %.1f, history %.1f, "
                        "chart given it %.1f, drawn %.1f\n",
                        run_figures[4], run_figures[0], run_figures[1], run_figures[2], run_figures[3]);
            continue;
        }
        for (std::size_t i = 0; i < figures.size(); ++i)
            figures.at(i).push_back(run_figures.at(i));
    }
    std::printf("%d answers over %zu days, %d runs\n", count, days, runs);
    const std::array<const char*, 5> names{"the answers' local days", "the history worked out",
                                           "the chart and table given it", "drawn into an image",
                                           "in all (target 100 ms)"};
    for (std::size_t i = 0; i < figures.size(); ++i)
        std::printf("%-30s median %6.1f ms, max %6.1f ms\n", names.at(i), median(figures.at(i)),
                    *std::max_element(figures.at(i).begin(), figures.at(i).end()));
    if (parser.isSet(imageOption))
        image.save(parser.value(imageOption));

    // The same figures as the table a screen reader reads, one row a day: "ひょうで　みる".
    {
        QElapsedTimer clock;
        clock.start();
        chart.switchButton()->click();
        image.fill(Qt::white);
        chart.render(&image);
        std::printf("the table of %zu days shown and drawn, once: %.1f ms\n", days, msSince(clock));
        chart.switchButton()->click();
    }

    const QString path = home.path() + "/record.sqlite";
    fill(path, count);
    RecordStore store(path);
    std::vector<DayFigures> fromFile;
    QElapsedTimer clock;
    clock.start();
    const auto problem = readProgressHistory(store, QStringLiteral("はなこ"), fromFile);
    std::printf("for comparison, read from a record file of %d answers: %.1f ms (%zu days)%s\n", count, msSince(clock),
                fromFile.size(), problem ? " — could not read it" : "");
    return 0;
}
