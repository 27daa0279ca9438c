// The record's answer times read on the learner's clock: the quick reading of the
// store's own form, and the class server's milliseconds, agree with QDateTime's for
// every date, across a change of zone offset, and any other form still reads as
// QDateTime reads it.

#include "record/learner_clock.h"

#include <QTest>

using namespace tamireso;

class TestLearnerClock : public QObject {
    Q_OBJECT

private slots:
    void agreesWithQDateTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("an afternoon") << "2026-12-18T07:06:07.123Z";
        QTest::newRow("the first moment of 1970") << "1970-01-01T00:00:00.000Z";
        QTest::newRow("before 1970: a clock set wrong") << "1969-12-31T23:59:59.999Z";
        QTest::newRow("a leap day") << "2024-02-29T12:00:00.500Z";
        QTest::newRow("a century that is no leap year") << "2100-03-01T00:00:00.000Z";
        QTest::newRow("summer, where the zone has one") << "2026-07-01T15:30:00.000Z";
        QTest::newRow("no milliseconds: QDateTime reads it") << "2026-12-18T07:06:07Z";
        QTest::newRow("an offset: QDateTime reads it") << "2026-12-18T16:06:07.000+09:00";
    }
    void agreesWithQDateTime()
    {
        QFETCH(QString, text);
        const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
        QVERIFY(time.isValid());
        LearnerClock clock;
        QCOMPARE(clock.fromRecordText(text), learnerClockMs(time));
        // The zone's offset is kept an hour: a second reading in another hour asks again.
        QCOMPARE(clock.fromRecordText(text), learnerClockMs(time));
        const QDateTime later = time.addMonths(6);
        QCOMPARE(clock.fromRecordText(later.toUTC().toString(Qt::ISODateWithMs)), learnerClockMs(later));
        // The class server hands the same time over as milliseconds since 1970.
        LearnerClock server;
        QCOMPARE(server.fromUtcMs(time.toMSecsSinceEpoch()), learnerClockMs(time));
        QCOMPARE(server.fromUtcMs(later.toMSecsSinceEpoch()), learnerClockMs(later));
    }

    void aLearnersDayEndsAtLocalMidnight()
    {
        qputenv("TZ", "Asia/Tokyo");
        LearnerClock clock;
        // 15:00 UTC is midnight in Tokyo: the next day on the learner's clock.
        const std::int64_t before = clock.fromRecordText("2026-12-18T14:59:59.999Z");
        const std::int64_t after = clock.fromRecordText("2026-12-18T15:00:00.000Z");
        constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
        QCOMPARE(after / kDayMs, before / kDayMs + 1);
        QCOMPARE(after % kDayMs, 0);
        qunsetenv("TZ");
    }
};

QTEST_GUILESS_MAIN(TestLearnerClock)
#include "tst_learner_clock.moc"
