#include "support/postgres_server.h"
#include "support/record_test_utils.h"
#include "support/private_home.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

using namespace tamireso;

// A class recording into one server while the server goes away under it: nothing lost,
// nothing twice.
class TestClassProcesses : public QObject {
    Q_OBJECT

private slots:
    void classOfPcsThroughRestartsAndAStop()
    {
        if (const QString why = PostgresServer::whyNotHere(); !why.isEmpty()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL(qPrintable(why));
            QSKIP(qPrintable(why));
        }
        // Thirty PCs, a hundred answers each over about a minute.
        constexpr int kPcs = 30;
        constexpr int kAnswers = 100;
        constexpr int kIntervalMs = 600;
        PostgresServer server;
        QString error;
        QVERIFY2(server.start(error), qPrintable(error));
        QVERIFY2(server.execute("CREATE DATABASE kuku", error), qPrintable(error));

        QTemporaryDir dir;
        std::vector<std::unique_ptr<QProcess>> pcs;
        for (int pc = 0; pc < kPcs; ++pc) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::SeparateChannels);
            process->start(CLASS_COPY,
                           {dir.filePath(QStringLiteral("pc%1.sqlite").arg(pc)), QStringLiteral("せいと%1").arg(pc),
                            QString::number(kAnswers), QString::number(kIntervalMs), server.uri("kuku"), "3ねん1くみ"});
            pcs.push_back(std::move(process));
        }
        for (const auto& pc : pcs)
            QVERIFY(pc->waitForStarted());

        // The server restarted twice and stopped for ten seconds once, while they answer.
        QElapsedTimer clock;
        clock.start();
        const auto until = [&clock](qint64 ms) {
            while (clock.elapsed() < ms)
                QTest::qWait(static_cast<int>(std::min<qint64>(200, ms - clock.elapsed())));
        };
        until(8000);
        QVERIFY2(server.restart(error), qPrintable(error));
        until(20000);
        server.stop();
        until(30000);
        QVERIFY2(server.startAgain(error), qPrintable(error));
        until(42000);
        QVERIFY2(server.restart(error), qPrintable(error));

        for (const auto& pc : pcs) {
            // Most have ended while the server was stopped and started above.
            QVERIFY2(pc->state() == QProcess::NotRunning || pc->waitForFinished(180000),
                     "a PC did not get all its answers onto the server");
            QCOMPARE(pc->exitStatus(), QProcess::NormalExit);
            QVERIFY2(pc->exitCode() == 0, pc->readAllStandardError().constData());
        }
        QCOMPARE(server.query("SELECT count(*), count(DISTINCT (device, local_id)), count(DISTINCT device),"
                              " count(DISTINCT learner) FROM tamireso_answer",
                              "kuku"),
                 (QList<QVariantList>{{kPcs * kAnswers, kPcs * kAnswers, kPcs, kPcs}}));
        // Each PC's answers are its own, ids 1 to 100, and its record holds the same.
        QCOMPARE(server.query("SELECT count(*) FROM (SELECT device FROM tamireso_answer GROUP BY device, learner"
                              " HAVING count(*) = 100 AND min(local_id) = 1 AND max(local_id) = 100) AS whole",
                              "kuku"),
                 (QList<QVariantList>{{kPcs}}));
        for (int pc = 0; pc < kPcs; ++pc)
            QCOMPARE(answerCount(dir.filePath(QStringLiteral("pc%1.sqlite").arg(pc))), kAnswers);
    }
};

int main(int argc, char* argv[])
{
    tamireso::testing::privateHome();
    QCoreApplication app(argc, argv);
    TestClassProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_class_processes.moc"
