// クラスのきろく over a real PostgreSQL of the test's own, read as each class's teacher's
// role: each row's forecast of a week away is the one the child's own grid shows,
// worked out from the same class's answers alone, and the server away leaves the rows
// without one.

#include "ui/class_view/class_view.h"
#include "ui/common/fact_cell.h"

#include "support/quiz_fakes.h"
#include "support/school_server.h"
#include "support/window_test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

using namespace tamireso;
using testing::FakeWallClock;

namespace {

// A child's weeks: on each of `days` days, `every` days apart, the facts of `tables`;
// some slow, some wrong, a few from a timed check and one with the time run out, so
// that every column the forecast reads has more than one value.
std::vector<LedgerAnswer> weeksOf(const QString& learner, const std::vector<int>& tables, int days, int every,
                                  const QDateTime& last, qint64& id)
{
    std::vector<LedgerAnswer> answers;
    for (int day = days - 1; day >= 0; --day) {
        const QDateTime started = last.addDays(-qint64{day} * every);
        int asked = 0;
        for (const int table : tables) {
            for (int b = 1; b <= 9; ++b, ++asked) {
                AnswerRow row;
                row.learner = learner;
                row.quizStartedAt = started;
                row.answeredAt = started.addMSecs(qint64{asked} * 4321);
                row.fact = Fact{table, b};
                const bool check = day % 3 == 1;
                row.activity = check ? AnswerActivity::TimedCheck : AnswerActivity::Test;
                row.order = check ? AnswerOrder::Random : AnswerOrder::Ascending;
                row.correct = (b + day) % 7 != 0;
                row.given = row.correct ? row.fact.product() : row.fact.product() + 1;
                row.milliseconds = (b + table) % 4 == 0 ? 4200 : 1100 + 37 * b;
                if (day == 0 && b == 9 && table == tables.back()) {
                    row.given.reset();
                    row.correct = false;
                    row.milliseconds = 6000;
                }
                answers.push_back({++id, row});
            }
        }
    }
    return answers;
}

QString device(int n)
{
    return QStringLiteral("c0ffee00-0000-4000-8000-%1").arg(n, 12, 10, QChar('0'));
}

} // namespace

class TestClassViewServer : public QObject {
    Q_OBJECT

private:
    SchoolServer m_server{QStringLiteral("view")};
    const QString m_database = QStringLiteral("school");
    // Both classes' forecasts are of a week from here: noon in Tokyo, where the test
    // sets the zone, and still the day before in UTC for the answers of the morning.
    FakeWallClock m_now{QDateTime(QDate(2027, 1, 5), QTime(3, 0), Qt::UTC).toMSecsSinceEpoch()};

    ClassServerAddress addressOf(const QString& role) const
    {
        QString problem;
        ClassServerAddress address = parseClassServer(m_server.uri(m_database, role), problem);
        if (!problem.isEmpty())
            qFatal("%s", qPrintable(problem));
        return address;
    }

    // The class's view as `role` sees it, shown, with its rows' forecasts read.
    std::unique_ptr<ClassView> shownView(const QString& role, const QString& className)
    {
        auto view = std::make_unique<ClassView>(addressOf(role), className);
        view->setAttribute(Qt::WA_DeleteOnClose, false);
        view->setWallClock(m_now);
        QSignalSpy foretold(view.get(), &ClassView::forecastsRead);
        view->show();
        if (!foretold.wait(20000))
            qWarning("the forecasts were never read");
        return view;
    }

    // The line the class's own server read for one child foretells, as the child's
    // own grid works it out.
    QString ownLine(const QString& className, const QString& learner) const
    {
        ClassServer owner = m_server.serverAs("postgres", m_database);
        std::vector<StoredAnswer> answers;
        if (const auto problem = owner.readLearnerAnswers(className, learner, answers))
            qWarning("%s", qPrintable(problem->forWindow()));
        return forecastLineOf(answers, QDateTime::fromMSecsSinceEpoch(m_now.now));
    }

private slots:
    void initTestCase()
    {
        if (const QString why = PostgresServer::whyNotHere(); !why.isEmpty()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL(qPrintable(why));
            QSKIP(qPrintable(why));
        }
        // A zone nine hours from UTC, as a school's: the class's answers come as UTC
        // milliseconds, the child's own as the record's text, and both are put on the
        // child's clock.
        qputenv("TZ", "Asia/Tokyo");
        QString error;
        QVERIFY2(m_server.start(error), qPrintable(error));
        QVERIFY2(m_server.execute("CREATE DATABASE school", error), qPrintable(error));
        QVERIFY2(m_server.execute(classSchemaSql(), error, m_database), qPrintable(error));
        m_server.grantTwoClasses(m_database);
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_now.now, Qt::UTC);
        qint64 id = 0;
        // はなこ in both classes, each a different child with a different history.
        std::vector<LedgerAnswer> class21 = weeksOf("はなこ", {2, 3}, 8, 3, now.addSecs(-7LL * 3600), id);
        for (LedgerAnswer& answer : weeksOf("たろう", {5}, 1, 1, now.addSecs(-600), id))
            class21.push_back(answer);
        std::vector<LedgerAnswer> class22 = weeksOf("はなこ", {6, 7, 8, 9}, 20, 1, now.addDays(-1), id);
        for (LedgerAnswer& answer : weeksOf("じろう", {4}, 3, 10, now.addDays(-2), id))
            class22.push_back(answer);
        ClassServer pc21 = m_server.serverAs("pc21", m_database);
        ClassServer pc22 = m_server.serverAs("pc22", m_database);
        const auto sent21 = pc21.send(device(1), "2-1", class21);
        QVERIFY2(!sent21, sent21 ? qPrintable(sent21->forWindow()) : "");
        const auto sent22 = pc22.send(device(2), "2-2", class22);
        QVERIFY2(!sent22, sent22 ? qPrintable(sent22->forWindow()) : "");
    }

    // Each row says what the child's own grid, opened from it, says of a week away:
    // the forecast of every child read in one go comes out as each child's read alone.
    void eachRowForetellsWhatTheChildsGridForetells_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("2-1 by its teacher") << "sensei21"
                                            << "2-1" << QStringList{"たろう", "はなこ"};
        QTest::newRow("2-2 by its teacher") << "sensei22"
                                            << "2-2" << QStringList{"じろう", "はなこ"};
    }
    void eachRowForetellsWhatTheChildsGridForetells()
    {
        QFETCH(QString, role);
        QFETCH(QString, className);
        QFETCH(QStringList, names);
        const std::unique_ptr<ClassView> view = shownView(role, className);
        QTableWidget* grid = view->grid();
        QCOMPARE(grid->rowCount(), names.size());
        for (int row = 0; row < grid->rowCount(); ++row) {
            QCOMPARE(grid->item(row, 0)->text(), names.at(row));
            QSignalSpy opened(view.get(), &ClassView::childOpened);
            QSignalSpy foretold(view.get(), &ClassView::childForecastRead);
            view->openChild(row);
            QVERIFY(opened.wait(10000));
            QVERIFY(!foretold.isEmpty() || foretold.wait(10000));
            auto* window = opened.constFirst().value(0).value<QWidget*>();
            QVERIFY(window);
            const auto* ownForecast = window->findChild<QLabel*>("ClassChildForecast");
            QVERIFY(ownForecast);
            const QString line = ownForecast->text();
            if (names.at(row) == "はなこ") // fitted from her weeks of answers, not the defaults
                QVERIFY2(line.contains("かいから）"), qPrintable(line));
            QCOMPARE(grid->item(row, 0)->data(Qt::AccessibleTextRole).toString(), names.at(row) + "　" + line);
            const int first = view->forecastColumn();
            QVERIFY2(line.contains("すらすら　" + grid->item(row, first)->text() + "、"), qPrintable(line));
            QVERIFY2(line.contains("じかんチェック　" + grid->item(row, first + 1)->text() + "（"), qPrintable(line));
            window->close();
        }
    }

    // The teacher's role reads its own class's answers only: はなこ of 2-1 is foretold
    // from 2-1's answers, not from those of はなこ of 2-2, and the other class shows
    // neither a row nor a forecast. A PC's role reads no answer at all.
    void aTeacherSeesNoForecastOfAnotherClass()
    {
        const QString own = ownLine("2-1", "はなこ");
        const QString others = ownLine("2-2", "はなこ");
        QVERIFY2(own != others, qPrintable(own)); // the two はなこ are told apart by their lines
        const std::unique_ptr<ClassView> view = shownView("sensei21", "2-1");
        QCOMPARE(view->grid()->item(1, 0)->data(Qt::AccessibleTextRole).toString(), "はなこ　" + own);

        const std::unique_ptr<ClassView> another = shownView("sensei21", "2-2");
        QCOMPARE(another->grid()->rowCount(), 0);
        QCOMPARE(another->statusLine()->text(), "このクラスには　まだ　こたえが　ありません");

        ClassServer sensei = m_server.serverAs("sensei21", m_database);
        std::vector<ServerLearnerTimes> learners;
        QCOMPARE(sensei.readClassForForecast("2-2", learners), std::nullopt);
        QVERIFY(learners.empty());
        QCOMPARE(sensei.readClassForForecast("2-1", learners), std::nullopt);
        QCOMPARE(learners.size(), std::size_t{2});
        QCOMPARE(learners.at(1).learner, "はなこ");
        QCOMPARE(learners.at(1).answers.size(), std::size_t{144}); // 8 days of the 2s and the 3s
        ClassServer pc = m_server.serverAs("pc21", m_database);
        QVERIFY(pc.readClassForForecast("2-1", learners));
        QVERIFY(learners.empty());
    }

    // The server gone: the rows stay as they were, without their forecasts, which are of
    // a week from now, and the status line says why.
    void theServerAwayLeavesNoForecast()
    {
        const std::unique_ptr<ClassView> view = shownView("sensei21", "2-1");
        QTableWidget* grid = view->grid();
        const int first = view->forecastColumn();
        QVERIFY(!grid->item(1, first)->text().isEmpty());
        QString error;
        m_server.stop();
        QSignalSpy loaded(view.get(), &ClassView::loaded);
        view->reloadButton()->click();
        QVERIFY(loaded.wait(10000));
        QVERIFY2(view->statusLine()->text().startsWith("クラスのサーバーに　つながりません（"),
                 qPrintable(view->statusLine()->text()));
        QCOMPARE(grid->rowCount(), 2);
        for (int row = 0; row < grid->rowCount(); ++row) {
            QCOMPARE(grid->item(row, first)->text(), QString());
            QCOMPARE(grid->item(row, first + 1)->text(), QString());
            QCOMPARE(grid->item(row, 0)->data(Qt::AccessibleTextRole).toString(), grid->item(row, 0)->text());
        }
        QVERIFY2(m_server.startAgain(error), qPrintable(error));
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestClassViewServer)
#include "tst_class_view_server.moc"
