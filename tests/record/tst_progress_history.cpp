// The learner's progress day by day: the すらすら rule checked against the grid's own
// green, the days and their gaps, the local calendar day of a UTC time across summer
// time, the wrong numbers given again and again, the ひゃくます grids' times day by
// day, and the history read back from a small record in a private folder.

#include "progress/learner_report.h"
#include "progress/progress_history.h"
#include "record/progress_history_reader.h"
#include "record/record_store.h"
#include "support/record_fixtures.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace tamireso;
using namespace std::chrono;

namespace {

sys_days dayFrom(const QString& isoDate)
{
    const QDate date = QDate::fromString(isoDate, Qt::ISODate);
    if (!date.isValid())
        throw std::invalid_argument("bad fixture date: " + isoDate.toStdString());
    return sys_days{year{date.year()} / date.month() / date.day()};
}

QString dateText(sys_days day)
{
    const year_month_day date{day};
    return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))).toString(Qt::ISODate);
}

// "2026-12-01: 7x8 +500, 7x8 -900 / 2026-12-03: 3x4 +800": each day's answers in the
// fixture text of record_fixtures.h, the days in the order the answers were given.
std::vector<DatedAnswer> datedAnswers(const QString& text)
{
    std::vector<DatedAnswer> dated;
    for (const QString& part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString date = part.section(QLatin1Char(':'), 0, 0).trimmed();
        for (const RecordedAnswer& answer : answersFrom(part.section(QLatin1Char(':'), 1)))
            dated.push_back({dayFrom(date), answer});
    }
    return dated;
}

// Each day as "2026-12-01 answers right median fluent", separated by " / ".
QString historyText(const std::vector<DayFigures>& history)
{
    QStringList days;
    for (const DayFigures& figures : history)
        days.append(QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(dateText(figures.day))
                        .arg(figures.answers)
                        .arg(figures.right)
                        .arg(figures.medianMilliseconds)
                        .arg(figures.fluentFacts));
    return days.join(QStringLiteral(" / "));
}

// Each grid as "2026-12-15 83000", separated by " / ".
QString gridTimesText(const std::vector<GridTime>& grids)
{
    QStringList parts;
    for (const GridTime& grid : grids)
        parts.append(QStringLiteral("%1 %2").arg(dateText(grid.day)).arg(grid.milliseconds));
    return parts.join(QStringLiteral(" / "));
}

int greenFacts(const Progress& progress)
{
    int green = 0;
    for (const auto& row : progress.facts)
        green += int(std::ranges::count(row, FactStanding::Known, &FactFigures::standing));
    return green;
}

} // namespace

class TestProgressHistory : public QObject {
    Q_OBJECT

private slots:
    // All on one day, so the day's count is the rule's verdict on 7×8 (and 8×7).
    void fluentRule_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("fluent");

        QTest::newRow("three right and quick") << "7x8 +500, 7x8 +900, 7x8 +1200" << 1;
        QTest::newRow("exactly 3 s is still quick") << "7x8 +3000, 7x8 +3000, 7x8 +3000" << 1;
        QTest::newRow("two right and one slow") << "7x8 +500, 7x8 +3001, 7x8 +500" << 0;
        QTest::newRow("right, right, wrong") << "7x8 +500, 7x8 +500, 7x8 -500" << 0;
        QTest::newRow("fewer than three answers") << "7x8 +500, 7x8 +500" << 0;
        QTest::newRow("an old wrong answer before three good ones") << "7x8 -500, 7x8 +500, 7x8 +500, 7x8 +500" << 1;
        QTest::newRow("an old slow answer before three good ones") << "7x8 +4000, 7x8 +500, 7x8 +500, 7x8 +500" << 1;
        QTest::newRow("fluent, then a wrong answer takes it away") << "7x8 +500, 7x8 +500, 7x8 +500, 7x8 -500" << 0;
        QTest::newRow("the answers of the turned-round fact do not count for it")
            << "7x8 +500, 7x8 +500, 8x7 +500" << 0;
        QTest::newRow("both ways round, each fluent")
            << "7x8 +500, 8x7 +500, 7x8 +500, 8x7 +500, 7x8 +500, 8x7 +500" << 2;
        QTest::newRow("×0 is a fact of the grid too") << "0x4 +500, 0x4 +500, 0x4 +500" << 1;
    }
    void fluentRule()
    {
        QFETCH(QString, answers);
        QFETCH(int, fluent);
        const std::vector<DatedAnswer> dated = datedAnswers(QStringLiteral("2026-12-01: ") + answers);
        const std::vector<DayFigures> history = progressHistory(dated);
        QCOMPARE(history.size(), 1u);
        QCOMPARE(history.front().fluentFacts, fluent);
        // The count is the number of green cells the きろく view shows for the same answers.
        QCOMPARE(greenFacts(summarise(answersFrom(answers))), fluent);
    }

    void days_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("history");

        QTest::newRow("no answers: no days") << ""
                                             << "";
        QTest::newRow("one day: answers, right, the middle time") << "2026-12-01: 7x8 +500, 7x8 -900, 3x4 +1500"
                                                                  << "2026-12-01 3 2 900 0";
        QTest::newRow("an even count: the mean of the middle two")
            << "2026-12-01: 7x8 +500, 7x8 +900, 3x4 +1500, 3x4 -4000"
            << "2026-12-01 4 3 1200 0";
        QTest::newRow("a day without answers is left out, not a day of nothing")
            << "2026-12-01: 7x8 +500 / 2026-12-04: 7x8 -700"
            << "2026-12-01 1 1 500 0 / 2026-12-04 1 0 700 0";
        QTest::newRow("すらすら built up over days, and kept on a day that adds nothing to it")
            << "2026-12-01: 7x8 +500 / 2026-12-02: 7x8 +600 / 2026-12-03: 7x8 +700 / 2026-12-05: 2x2 -800"
            << "2026-12-01 1 1 500 0 / 2026-12-02 1 1 600 0 / 2026-12-03 1 1 700 1 / 2026-12-05 1 0 800 1";
        QTest::newRow("lost on the day of a slow answer")
            << "2026-12-01: 7x8 +500, 7x8 +500, 7x8 +500 / 2026-12-02: 7x8 +5000"
            << "2026-12-01 3 3 500 1 / 2026-12-02 1 1 5000 0";
        QTest::newRow("answers outside the grid are left out, and leave no day")
            << "2026-12-01: 7x8 +500, 12x3 -900 / 2026-12-02: 10x1 +500"
            << "2026-12-01 1 1 500 0";
        QTest::newRow("a clock set back: the earlier day in its place, in its own order")
            << "2026-12-02: 7x8 +500, 7x8 +500 / 2026-12-01: 7x8 -900 / 2026-12-02: 7x8 +500"
            << "2026-12-01 1 0 900 0 / 2026-12-02 3 3 500 1";
    }
    void days()
    {
        QFETCH(QString, answers);
        QFETCH(QString, history);
        QCOMPARE(historyText(progressHistory(datedAnswers(answers))), history);
    }

    // Seeded: on every day, the count is the grid's green for the answers up to that day.
    void fluentMatchesTheGridDayByDay()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        std::vector<DatedAnswer> dated;
        sys_days day = dayFrom(QStringLiteral("2026-09-01"));
        for (int i = 0; i < 3000; ++i) {
            if (random.bounded(40) == 0)
                day += std::chrono::days{1 + random.bounded(3)};
            // A few facts, often right and quick, so facts come and go from すらすら.
            dated.push_back(
                {day,
                 {{random.bounded(2, 4), random.bounded(2, 4)}, random.bounded(6) != 0, random.bounded(200, 3400)}});
        }
        const std::vector<DayFigures> history = progressHistory(dated);
        std::vector<RecordedAnswer> upTo;
        auto next = dated.begin();
        for (const DayFigures& figures : history) {
            for (; next != dated.end() && next->day <= figures.day; ++next)
                upTo.push_back(next->answer);
            if (figures.fluentFacts != greenFacts(summarise(upTo)))
                QFAIL(qPrintable(QStringLiteral("seed %1, day %2: %3 すらすら, the grid has %4 green")
                                     .arg(seed)
                                     .arg(dateText(figures.day))
                                     .arg(figures.fluentFacts)
                                     .arg(greenFacts(summarise(upTo)))));
        }
        QVERIFY(history.size() > 50);
    }

    void localDay_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QStringList>("times"); // as the record writes them, in this order
        QTest::addColumn<QStringList>("days");  // empty: left out

        const QString lateInUtc = QStringLiteral("2026-12-16T23:30:00.000Z");
        QTest::newRow("Tokyo: 08:30 in the morning of the next day")
            << "Asia/Tokyo" << QStringList{lateInUtc} << QStringList{"2026-12-17"};
        QTest::newRow("Los Angeles: 15:30 the same day")
            << "America/Los_Angeles" << QStringList{lateInUtc} << QStringList{"2026-12-16"};
        QTest::newRow("UTC") << "UTC" << QStringList{lateInUtc} << QStringList{"2026-12-16"};
        QTest::newRow("Los Angeles, summer time begins between two answers")
            << "America/Los_Angeles" << QStringList{"2026-03-07T12:00:00.000Z", "2026-03-09T07:30:00.000Z"}
            << QStringList{"2026-03-07", "2026-03-09"};
        QTest::newRow("Los Angeles, summer time ends between two answers")
            << "America/Los_Angeles" << QStringList{"2026-10-31T20:00:00.000Z", "2026-11-02T07:30:00.000Z"}
            << QStringList{"2026-10-31", "2026-11-01"};
        QTest::newRow("a clock set back across the change")
            << "America/Los_Angeles" << QStringList{"2026-11-02T07:30:00.000Z", "2026-10-31T07:30:00.000Z"}
            << QStringList{"2026-11-01", "2026-10-31"};
        QTest::newRow("without milliseconds, as an older or a hand-made file may hold")
            << "Asia/Tokyo" << QStringList{"2026-12-16T23:30:00Z"} << QStringList{"2026-12-17"};
        QTest::newRow("a day no calendar has is left out")
            << "Asia/Tokyo" << QStringList{"2026-02-30T10:00:00.000Z", "2026-02-28T23:59:59.999Z"}
            << QStringList{"", "2026-03-01"};
        QTest::newRow("a time the record never writes is left out")
            << "Asia/Tokyo" << QStringList{"yesterday", lateInUtc} << QStringList{"", "2026-12-17"};
    }
    void localDay()
    {
        QFETCH(QString, zone);
        QFETCH(QStringList, times);
        QFETCH(QStringList, days);
        const QTimeZone timeZone(zone.toLatin1());
        QVERIFY(timeZone.isValid());
        LocalDays localDays(timeZone);
        QStringList found;
        for (const QString& time : times) {
            const auto day = localDays.dayOf(time);
            found.append(day ? dateText(*day) : QString());
        }
        QCOMPARE(found, days);
    }

    // A private record of two learners; one learner's answers, on Tokyo's days.
    void readsOneLearnersDaysFromTheRecord()
    {
        QTemporaryDir dir;
        RecordStore store(dir.filePath(QStringLiteral("record.sqlite")));
        const auto answer = [&store](const QString& learner, const char* utc, Fact fact, bool correct, qint64 ms) {
            const QDateTime at = QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODateWithMs);
            QVERIFY(!store.append({learner, at, at, fact, correct ? fact.product() : 0, correct, ms}));
        };
        const QString hanako = QStringLiteral("はなこ");
        answer(hanako, "2026-12-15T14:59:00.000Z", {7, 8}, true, 800); // 23:59 on the 15th in Tokyo
        answer(hanako, "2026-12-15T15:01:00.000Z", {7, 8}, true, 900); // 00:01 on the 16th
        answer(QStringLiteral("たろう"), "2026-12-15T15:02:00.000Z", {7, 8}, false, 100);
        answer(hanako, "2026-12-15T23:00:00.000Z", {7, 8}, true, 1000); // 08:00 on the 16th
        answer(hanako, "2026-12-17T01:00:00.000Z", {2, 3}, false, 4000);

        std::vector<DayFigures> history;
        QVERIFY(!readProgressHistory(store, hanako, history, QTimeZone("Asia/Tokyo")));
        QCOMPARE(historyText(history), "2026-12-15 1 1 800 0 / 2026-12-16 2 2 950 1 / 2026-12-17 1 0 4000 1");

        QVERIFY(!readProgressHistory(store, QStringLiteral("じろう"), history, QTimeZone("Asia/Tokyo")));
        QVERIFY(history.empty());
    }

    // The wrong numbers a child gives again and again, as the parent's page lists them.
    void confusions_data()
    {
        QTest::addColumn<QString>("wrong"); // "7x8=54 7x8=54 6x9=56", one a wrong answer
        QTest::addColumn<int>("most");
        QTest::addColumn<QString>("expected"); // "7x8=54 2" a confusion and its times
        QTest::newRow("a slip made once is no habit") << "7x8=54 6x9=56 3x4=13" << 8 << "";
        QTest::newRow("the same number twice is one") << "7x8=54 3x4=13 7x8=54" << 8 << "7x8=54 2";
        QTest::newRow("two numbers for one fact are two")
            << "7x8=54 7x8=48 7x8=54 7x8=48 7x8=48" << 8 << "7x8=48 3, 7x8=54 2";
        QTest::newRow("the most often first, then by fact")
            << "9x6=56 9x6=56 2x8=18 2x8=18 6x7=48 6x7=48 6x7=48" << 8 << "6x7=48 3, 2x8=18 2, 9x6=56 2";
        QTest::newRow("at most `most`") << "2x8=18 2x8=18 6x7=48 6x7=48 6x7=48" << 1 << "6x7=48 3";
        QTest::newRow("outside the grid is left out") << "12x3=35 12x3=35" << 8 << "";
    }
    void confusions()
    {
        QFETCH(QString, wrong);
        QFETCH(int, most);
        QFETCH(QString, expected);
        static const QRegularExpression answer(QStringLiteral("^(\\d+)x(\\d+)=(\\d+)$"));
        std::vector<WrongAnswer> answers;
        for (const QString& part : wrong.split(u' ', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = answer.match(part);
            QVERIFY2(match.hasMatch(), qPrintable(part));
            answers.push_back({{match.captured(1).toInt(), match.captured(2).toInt()}, match.captured(3).toInt()});
        }
        QStringList found;
        for (const RepeatedMistake& confusion : repeatedMistakesOf(answers, most))
            found << QStringLiteral("%1x%2=%3 %4")
                         .arg(confusion.fact.multiplicand)
                         .arg(confusion.fact.multiplier)
                         .arg(confusion.given)
                         .arg(confusion.times);
        QCOMPARE(found.join(QStringLiteral(", ")), expected);
    }

    // The history and the confusions in one reading, of the learner's answers only.
    void readsHistoryAndConfusionsTogether()
    {
        QTemporaryDir dir;
        RecordStore store(dir.filePath(QStringLiteral("record.sqlite")));
        const auto answer = [&store](const QString& learner, const char* utc, Fact fact, int given) {
            const QDateTime at = QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODateWithMs);
            QVERIFY(!store.append({learner, at, at, fact, given, given == fact.product(), 1000}));
        };
        const QString hanako = QStringLiteral("はなこ");
        answer(hanako, "2026-12-15T01:00:00.000Z", {7, 8}, 54);
        answer(QStringLiteral("たろう"), "2026-12-15T02:00:00.000Z", {7, 8}, 54);
        answer(hanako, "2026-12-16T01:00:00.000Z", {7, 8}, 54);
        answer(hanako, "2026-12-16T01:01:00.000Z", {7, 8}, 56);

        LearnerReport report;
        QVERIFY(!readHistoryAndConfusions(store, hanako, report, QTimeZone("Asia/Tokyo")));
        QCOMPARE(historyText(report.history), "2026-12-15 1 0 1000 0 / 2026-12-16 2 1 1000 0");
        QCOMPARE(report.confusions, (std::vector<RepeatedMistake>{{{7, 8}, 54, 2}}));
    }

    // Grids as the grid's window writes them: every cell of a grid at once, at its end,
    // under the grid's start. Tokyo's days, so that a grid can finish after midnight.
    void gridTimesFromTheRecord_data()
    {
        // "learner activity startedUtc finishedUtc cells msPerCell", one a grid, " / " between.
        QTest::addColumn<QString>("grids");
        QTest::addColumn<QString>("expected");

        QTest::newRow("two grids one day, one the next")
            << "はなこ grid 2026-12-15T01:00:00Z 2026-12-15T01:02:00Z 100 1200 / "
               "はなこ grid 2026-12-15T02:00:00Z 2026-12-15T02:01:40Z 100 1000 / "
               "はなこ grid 2026-12-16T01:00:00Z 2026-12-16T01:01:30Z 100 900"
            << "2026-12-15 120000 / 2026-12-15 100000 / 2026-12-16 90000";
        QTest::newRow("an unfinished grid is ignored")
            << "はなこ grid 2026-12-15T01:00:00Z 2026-12-15T01:01:00Z 99 500 / "
               "はなこ grid 2026-12-15T02:00:00Z 2026-12-15T02:02:00Z 100 1100"
            << "2026-12-15 110000";
        QTest::newRow("a grid past midnight goes on the day it was finished")
            << "はなこ grid 2026-12-15T14:58:00Z 2026-12-15T15:01:00Z 100 1800"
            << "2026-12-16 180000";
        QTest::newRow("a test of a hundred answers is no grid")
            << "はなこ test 2026-12-15T01:00:00Z 2026-12-15T01:05:00Z 100 1000"
            << "";
        QTest::newRow("another learner's grid is not hers")
            << "たろう grid 2026-12-15T01:00:00Z 2026-12-15T01:02:00Z 100 1000 / "
               "はなこ grid 2026-12-15T03:00:00Z 2026-12-15T03:02:00Z 100 1300"
            << "2026-12-15 130000";
    }
    void gridTimesFromTheRecord()
    {
        QFETCH(QString, grids);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        RecordStore store(dir.filePath(QStringLiteral("record.sqlite")));
        for (const QString& grid : grids.split(QStringLiteral(" / "))) {
            const QStringList field = grid.split(u' ');
            QCOMPARE(field.size(), 6);
            AnswerRow row;
            row.learner = field[0];
            row.activity = field[1] == u"grid" ? AnswerActivity::HundredGrid : AnswerActivity::Test;
            row.quizStartedAt = QDateTime::fromString(field[2], Qt::ISODate);
            row.answeredAt = QDateTime::fromString(field[3], Qt::ISODate);
            row.milliseconds = field[5].toLongLong();
            row.correct = true;
            for (int cell = 0; cell < field[4].toInt(); ++cell) {
                row.fact = {cell / 10, cell % 10};
                row.given = row.fact.product();
                QVERIFY(!store.append(row));
            }
        }
        LearnerReport report;
        QVERIFY(!readHistoryAndConfusions(store, QStringLiteral("はなこ"), report, QTimeZone("Asia/Tokyo")));
        QCOMPARE(gridTimesText(report.gridTimes), expected);
    }

    void bestGridOfEachDay_data()
    {
        QTest::addColumn<QString>("grids"); // "2026-12-15 83000", one a grid, in the record's order
        QTest::addColumn<QString>("best");

        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("the quickest of a day, whichever came first")
            << "2026-12-15 120000 / 2026-12-15 90000 / 2026-12-15 100000 / 2026-12-16 95000"
            << "2026-12-15 90000 / 2026-12-16 95000";
        QTest::newRow("days out of order (a clock set back) come out oldest first")
            << "2026-12-16 95000 / 2026-12-15 120000"
            << "2026-12-15 120000 / 2026-12-16 95000";
    }
    void bestGridOfEachDay()
    {
        QFETCH(QString, grids);
        QFETCH(QString, best);
        std::vector<GridTime> times;
        for (const QString& grid : grids.split(QStringLiteral(" / "), Qt::SkipEmptyParts))
            times.push_back({dayFrom(grid.section(u' ', 0, 0)), grid.section(u' ', 1, 1).toLongLong()});
        QCOMPARE(gridTimesText(bestGridTimes(times)), best);
    }

    void noRecordYetIsAnEmptyHistory()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record.sqlite"));
        RecordStore store(path);
        std::vector<DayFigures> history{DayFigures{}};
        QVERIFY(!readProgressHistory(store, QStringLiteral("はなこ"), history));
        QVERIFY(history.empty());
        QVERIFY(!QFile::exists(path)); // reading creates nothing
    }
};

QTEST_GUILESS_MAIN(TestProgressHistory)
#include "tst_progress_history.moc"
