// What a finished session says: facts that became すらすら today (since the day's first
// answer, not only in this session), and praise for a perfect session, a new すらすら
// fact and a table whose nine facts all became すらすら. The learner's day start is a
// copy taken at the first answer of each new day.

#include "practice/learner_days.h"
#include "practice/practice_fixtures.h"
#include "practice/session_words.h"
#include "ui/common/qt_text.h"

#include <QTest>

using namespace tamireso;

namespace {

LearnerState stateOf(const QString& text)
{
    LearnerState state;
    for (const PracticeAnswer& answer : practiceAnswers(text))
        state.add(answer);
    return state;
}

// Three quick right answers to each fact of `table`, on `day`.
QString tableQuick(int table, int day)
{
    QStringList items;
    for (int round = 0; round < 3; ++round)
        for (int multiplier = 1; multiplier <= 9; ++multiplier)
            items.append(QStringLiteral("%1x%2 +900 @%3").arg(table).arg(multiplier).arg(day));
    return items.join(',');
}

QStringList praiseOf(const SessionOutcome& outcome)
{
    QStringList lines;
    for (const std::u16string& line : praiseLines(outcome))
        lines.append(toQString(line));
    return lines;
}

} // namespace

class TestSessionWords : public QObject {
    Q_OBJECT

private slots:
    // The day's start moves at the first answer of a new day only: answers later that
    // day, or dated back by a clock set wrong, leave it where it was.
    void theDayStartsAtItsFirstAnswer()
    {
        LearnerDays days;
        for (const PracticeAnswer& answer : practiceAnswers("7x8 +900 @0, 7x8 +900 @0.5, 7x8 +900 @0.6,"
                                                            "6x6 +900 @1.1, 6x6 +900 @1.2, 6x6 +900 @0.3"))
            days.add(answer);
        QCOMPARE(days.now().at({7, 8}).fluency(), Fluency::Automatic);
        QCOMPARE(days.now().at({6, 6}).fluency(), Fluency::Automatic);
        const LearnerState& dayOne = days.startOfDay(atDay(1.9));
        QCOMPARE(dayOne.at({7, 8}).fluency(), Fluency::Automatic);
        QVERIFY(!dayOne.at({6, 6}).met());
        // A day with no answers yet starts where the learner stands now.
        QCOMPARE(days.startOfDay(atDay(2.5)).at({6, 6}).fluency(), Fluency::Automatic);
        QCOMPARE(LearnerDays().startOfDay(atDay(0)).answerCount(), 0);
    }

    void outcome_data()
    {
        QTest::addColumn<QString>("dayStart");
        QTest::addColumn<QString>("beforeSession");
        QTest::addColumn<QString>("session");
        QTest::addColumn<int>("today");
        QTest::addColumn<QStringList>("praise");

        QTest::newRow("one miss, nothing new: no praise") << "7x8 +900 @0"
                                                          << "7x8 +900 @1"
                                                          << "7x8 -900 @1, 7x8 +900 @1" << 0 << QStringList{};
        QTest::newRow("all right, nothing new: praise for the session")
            << "7x8 +5000 @0"
            << ""
            << "7x8 +5000 @1, 6x6 +5000 @1" << 0 << QStringList{"ぜんぶ　せいかい！　よく　がんばったね"};
        QTest::newRow("a fact became すらすら with one miss elsewhere")
            << "7x8 +900 @0, 7x8 +900 @0"
            << ""
            << "7x8 +900 @1, 6x6 -900 @1" << 1 << QStringList{"すらすらの　もんだいが　ふえたね！"};
        QTest::newRow("earlier today counts today, not as this session's") << "7x8 +900 @0"
                                                                           << "7x8 +900 @1, 7x8 +900 @1"
                                                                           << "6x6 -900 @1" << 1 << QStringList{};
        QTest::newRow("the ５ table all すらすら, perfect")
            << ""
            << "" << tableQuick(5, 1) << 9
            << QStringList{"ぜんぶ　せいかい！　よく　がんばったね", "５のだんが　ぜんぶ　すらすらに　なったね！"};
        QTest::newRow("a slow answer takes すらすら away: not counted")
            << "7x8 +900 @0, 7x8 +900 @0, 7x8 +900 @0"
            << ""
            << "7x8 +4000 @1" << 0 << QStringList{"ぜんぶ　せいかい！　よく　がんばったね"};
    }
    void outcome()
    {
        QFETCH(QString, dayStart);
        QFETCH(QString, beforeSession);
        QFETCH(QString, session);
        QFETCH(int, today);
        QFETCH(QStringList, praise);
        const LearnerState start = stateOf(dayStart);
        const LearnerState before = stateOf(dayStart + ',' + beforeSession);
        const LearnerState after = stateOf(dayStart + ',' + beforeSession + ',' + session);
        int right = 0;
        const std::vector<PracticeAnswer> answers = practiceAnswers(session);
        for (const PracticeAnswer& answer : answers)
            right += answer.correct ? 1 : 0;
        const SessionOutcome outcome = outcomeOf(start, before, after, static_cast<int>(answers.size()), right);
        QCOMPARE(outcome.automaticToday, today);
        QCOMPARE(praiseOf(outcome), praise);
    }

    void automaticTodayText()
    {
        QCOMPARE(toQString(tamireso::automaticTodayText(0)), "きょう　すらすらに　なった　もんだい：０こ");
        QCOMPARE(toQString(tamireso::automaticTodayText(12)), "きょう　すらすらに　なった　もんだい：１２こ");
    }
};

QTEST_GUILESS_MAIN(TestSessionWords)
#include "tst_session_words.moc"
