#include "classroom/class_address.h"
#include "classroom/class_sync.h"

#include <QTest>

using namespace tamireso;
using namespace std::chrono_literals;

// What the class server's address gives Qt's driver, what it refuses, and how the
// pause between tries grows; no server is needed.
Q_DECLARE_METATYPE(tamireso::TransportRisk)

class TestClassAddress : public QObject {
    Q_OBJECT

private slots:
    void addressIsReadAsLibpqReadsIt_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("options");

        QTest::newRow("a URI with TLS required") << "postgresql://tamireso@school-server/kuku?sslmode=require"
                                                 << "school-server"
                                                 << "kuku"
                                                 << "tamireso" << -1 << "sslmode='require';connect_timeout=10";
        QTest::newRow("a port") << "postgresql://school-server:5433/kuku"
                                << "school-server"
                                << "kuku"
                                << "" << 5433 << "connect_timeout=10";
        QTest::newRow("a socket folder, percent-encoded") << "postgresql://t@/kuku?host=%2Fvar%2Frun%2Fpostgresql"
                                                          << "/var/run/postgresql"
                                                          << "kuku"
                                                          << "t" << -1 << "connect_timeout=10";
        QTest::newRow("key=value form with a quoted name")
            << "host=h dbname='my class' user=t application_name='it\\'s'"
            << "h"
            << "my class"
            << "t" << -1 << "application_name='it\\'s';connect_timeout=10";
        QTest::newRow("a service, everything else from the service file")
            << "service=kuku"
            << ""
            << ""
            << "" << -1 << "service='kuku';connect_timeout=10";
        QTest::newRow("the connection timeout as given") << "postgresql://h/kuku?connect_timeout=3"
                                                         << "h"
                                                         << "kuku"
                                                         << "" << -1 << "connect_timeout='3'";
        QTest::newRow("two hosts, two ports") << "postgresql://a:1,b:2/kuku"
                                              << "a,b"
                                              << "kuku"
                                              << "" << -1 << "port='1,2';connect_timeout=10";
    }
    void addressIsReadAsLibpqReadsIt()
    {
        QFETCH(QString, uri);
        QString problem;
        const ClassServerAddress address = parseClassServer(uri, problem);
        QCOMPARE(problem, QString());
        QCOMPARE(address.uri, uri);
        QTEST(address.host, "host");
        QTEST(address.database, "database");
        QTEST(address.user, "user");
        QTEST(address.port, "port");
        QTEST(address.connectOptions, "options");
    }

    void badAddressIsRefusedSayingWhy_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("says");

        const QString passwordFile = QStringLiteral("~/.pgpass");
        QTest::newRow("a password in the URI") << "postgresql://tamireso:secret@school/kuku" << passwordFile;
        QTest::newRow("a password in the URI's query") << "postgresql://school/kuku?password=secret" << passwordFile;
        QTest::newRow("a password in key=value form") << "host=school dbname=kuku password=secret" << passwordFile;
        QTest::newRow("an unknown setting") << "postgresql://school/kuku?colour=red"
                                            << "not a PostgreSQL address";
        QTest::newRow("not an address") << "school server"
                                        << "not a PostgreSQL address";
        QTest::newRow("a port that is not a number") << "host=school port=five"
                                                     << "not a number";
        QTest::newRow("a ';' the driver would split") << "host=school application_name='a;b'"
                                                      << "';'";
        QTest::newRow("nothing") << "  "
                                 << "empty";
    }
    void badAddressIsRefusedSayingWhy()
    {
        QFETCH(QString, uri);
        QFETCH(QString, says);
        QString problem;
        parseClassServer(uri, problem);
        QVERIFY2(problem.contains(says), qPrintable(problem));
        // The refusal never repeats the password it found.
        QVERIFY2(!problem.contains(QLatin1String("secret")), qPrintable(problem));
    }

    // Answers to another machine are warned of unless the address checks the server.
    void answersToAnotherMachineWithoutTlsAreWarnedOf_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("warning");    // a part of it; empty for none
        QTest::addColumn<TransportRisk>("risk"); // what the teacher's view says

        QTest::newRow("another host, no sslmode")
            << "postgresql://t@school-server/kuku"
            << "travel to school-server unencrypted unless sslmode=require" << TransportRisk::Unencrypted;
        QTest::newRow("another host, sslmode=prefer")
            << "postgresql://t@school-server/kuku?sslmode=prefer"
            << "(the address has sslmode=prefer)" << TransportRisk::Unencrypted;
        QTest::newRow("TLS without checking the server")
            << "postgresql://t@school-server/kuku?sslmode=require"
            << "whether the server is school-server is not" << TransportRisk::Unchecked;
        QTest::newRow("checked: verify-full") << "postgresql://t@school-server/kuku?sslmode=verify-full"
                                              << "" << TransportRisk::None;
        QTest::newRow("a primary and a standby, one elsewhere") << "postgresql://t@localhost,10.0.0.2/kuku"
                                                                << "unencrypted" << TransportRisk::Unencrypted;
        QTest::newRow("this machine by name") << "postgresql://t@localhost/kuku"
                                              << "" << TransportRisk::None;
        QTest::newRow("this machine by address") << "postgresql://t@127.0.0.1:5433/kuku"
                                                 << "" << TransportRisk::None;
        QTest::newRow("a Unix socket") << "postgresql://t@/kuku?host=/var/run/postgresql"
                                       << "" << TransportRisk::None;
        QTest::newRow("the default socket") << "dbname=kuku"
                                            << "" << TransportRisk::None;
    }
    void answersToAnotherMachineWithoutTlsAreWarnedOf()
    {
        QFETCH(QString, uri);
        QFETCH(QString, warning);
        QFETCH(TransportRisk, risk);
        qunsetenv("PGSSLMODE");
        QString problem;
        const ClassServerAddress address = parseClassServer(uri, problem);
        QCOMPARE(problem, QString());
        const QString said = unprotectedWarning(address);
        QVERIFY2(warning.isEmpty() ? said.isEmpty() : said.contains(warning), qPrintable(said));
        QVERIFY(!said.contains('\n'));
        QCOMPARE(transportRisk(address), risk);
    }

    void pauseDoublesUpToAMinute_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("first failure") << 1 << qint64{1};
        QTest::newRow("second") << 2 << qint64{2};
        QTest::newRow("sixth") << 6 << qint64{32};
        QTest::newRow("seventh reaches the minute") << 7 << qint64{60};
        QTest::newRow("a day of failures stays at the minute") << 1440 << qint64{60};
    }
    void pauseDoublesUpToAMinute()
    {
        QFETCH(int, failures);
        QFETCH(qint64, seconds);
        QCOMPARE(retryPause(failures).count(), seconds * 1000);
    }
};

QTEST_GUILESS_MAIN(TestClassAddress)

#include "tst_class_address.moc"
