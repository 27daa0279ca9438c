/*
 * Drives a Session from a fake wall clock and checks the rows it hands to its callback, which each
 * test collects in a vector. One test begins a run for each activity in a data table and gives it
 * a single wrong answer; the other begins three runs while the clock stands still and compares
 * their starts.
 */
#include "session/session.h"
#include "support/quiz_fakes.h"

#include <QTest>

#include <functional>
#include <vector>

using namespace tamireso;
using namespace tamireso::testing;

// QTest keeps the cells of a data table by meta-type, so both enums need one to serve as columns.
Q_DECLARE_METATYPE(tamireso::AnswerActivity)
Q_DECLARE_METATYPE(tamireso::AnswerOrder)

namespace {

const QDateTime kNoon = QDateTime::fromString("2026-12-10T12:00:00.000Z", Qt::ISODateWithMs);

GivenAnswer given(int a, int b, int value, std::int64_t ms)
{
    // Correctness is worked out from the product: 7, 8, 54 gives false, since 7 × 8 is 56; 2, 3, 6
    // gives true.
    return {{a, b}, value, value == a * b, ms};
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT

private slots:
    // Each activity's answers reach the record with what it is and how its questions
    // came, as the record keeps them.
    void eachActivityIsStampedAsTheRecordKeepsIt_data()
    {
        // The column holds a factory because a unique_ptr cannot be copied out of a table cell;
        // the test makes the activity when it begins the run.
        QTest::addColumn<std::function<std::unique_ptr<Activity>()>>("make");
        QTest::addColumn<AnswerActivity>("activity");
        QTest::addColumn<AnswerOrder>("order");
        using Make = std::function<std::unique_ptr<Activity>()>;
        // Make turns the lambda into the column's exact type, which QTest checks for each cell.
        QTest::newRow("テスト, のぼり") << Make([] { return testActivity(QuestionOrder::Ascending); })
                                        << AnswerActivity::Test << AnswerOrder::Ascending;
        QTest::newRow("テスト, くだり") << Make([] { return testActivity(QuestionOrder::Descending); })
                                        << AnswerActivity::Test << AnswerOrder::Descending;
        QTest::newRow("テスト, バラ") << Make([] { return testActivity(QuestionOrder::Random); })
                                      << AnswerActivity::Test << AnswerOrder::Random;
        QTest::newRow("にがてなもんだい, a list") << Make([] { return testActivity(QuestionOrder::FixedList); })
                                                  << AnswerActivity::Test << AnswerOrder::FixedList;
        // Practice shares AnswerActivity::Test with the rows above, so only the order tells it
        // apart.
        QTest::newRow("きょうのれんしゅう")
            << Make([] { return practiceActivity(); }) << AnswerActivity::Test << AnswerOrder::Practice;
        QTest::newRow("じかんチェック") << Make([] { return timedCheckActivity(); }) << AnswerActivity::TimedCheck
                                        << AnswerOrder::Random;
        QTest::newRow("ひゃくます") << Make([] { return hundredGridActivity(); }) << AnswerActivity::HundredGrid
                                    << AnswerOrder::Random;
    }
    void eachActivityIsStampedAsTheRecordKeepsIt()
    {
        QFETCH(std::function<std::unique_ptr<Activity>()>, make);
        QFETCH(AnswerActivity, activity);
        QFETCH(AnswerOrder, order);
        FakeWallClock clock(kNoon.toMSecsSinceEpoch());
        // Declared before the session, whose callback holds a reference to it, so that it is
        // destroyed after it.
        std::vector<AnswerRow> rows;
        Session session(clock, [&rows](const AnswerRow& row) { rows.push_back(row); });
        session.begin(QStringLiteral("はなこ"), make());
        // 1500 differs from the answer's own 1200 ms, so a mix-up of the clock's time and the
        // answer's duration would show below.
        clock.now += 1500;
        session.answerGiven(given(7, 8, 54, 1200));
        // A failed QCOMPARE returns from the test, so front() is never reached on an empty vector.
        QCOMPARE(rows.size(), 1u);
        const AnswerRow& row = rows.front();
        QCOMPARE(row.learner, QStringLiteral("はなこ"));
        QCOMPARE(row.activity, activity);
        QCOMPARE(row.order, order);
        QCOMPARE(row.quizStartedAt, kNoon);
        QCOMPARE(row.answeredAt, kNoon.addMSecs(1500));
        // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(row.fact, (Fact{7, 8}));
        QCOMPARE(row.given, std::optional<int>(54));
        QVERIFY(!row.correct);
        QCOMPARE(row.milliseconds, 1200);
    }

    // Two runs begun in one millisecond still have starts of their own, so that the
    // record tells their answers apart.
    void runsBegunAtOneInstantStayApart()
    {
        FakeWallClock clock(kNoon.toMSecsSinceEpoch());
        std::vector<AnswerRow> rows;
        Session session(clock, [&rows](const AnswerRow& row) { rows.push_back(row); });
        for (int run = 0; run < 3; ++run) {
            session.begin(QString(), testActivity(QuestionOrder::Random));
            session.answerGiven(given(2, 3, 6, 500));
        }
        QCOMPARE(rows.size(), 3u);
        QCOMPARE(rows[0].quizStartedAt, kNoon);
        QCOMPARE(rows[1].quizStartedAt, kNoon.addMSecs(1));
        // The third start must pass the second, already moved to noon + 1 ms, and not just differ
        // from the clock.
        QCOMPARE(rows[2].quizStartedAt, kNoon.addMSecs(2));
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
