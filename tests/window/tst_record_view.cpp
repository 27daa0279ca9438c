// The きろく view over a record made for the case in a private folder: the grid's
// colours, what a screen reader hears of each fact, the tables' marks and かきだす.

#include "record/record_store.h"
#include "record/recorder.h"
#include "ui/record_view/record_view.h"
#include "support/window_test_main.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace tamireso;

namespace {

// `learner` answered a×b in `ms`, right or not, in the test started `quiz` minutes past
// a fixed hour.
void write(const QString& path, const QString& learner, int a, int b, bool correct, qint64 ms, int quiz = 0)
{
    RecordStore store(path);
    const QDateTime started = QDateTime::fromString("2026-12-01T10:00:00.000Z", Qt::ISODateWithMs).addSecs(60LL * quiz);
    QVERIFY(!store.append(
        {learner, QDateTime::currentDateTimeUtc(), started, {a, b}, correct ? a * b : a * b + 1, correct, ms}));
}

int lineCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<int>(file.readAll().count("\r\n"));
}

} // namespace

class TestRecordView : public QObject {
    Q_OBJECT

private slots:
    void theRecordView()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        for (int b = 1; b <= 9; ++b)
            write(path, "はなこ", 7, b, true, 1000, 1);
        write(path, "はなこ", 7, 8, true, 1000, 2);
        write(path, "はなこ", 7, 8, true, 2000, 3);
        write(path, "はなこ", 6, 6, false, 4000, 3);
        write(path, "たろう", 1, 1, true, 100, 4);
        Recorder recorder(path);
        auto* view = new RecordView(recorder, "はなこ", nullptr);
        std::unique_ptr<RecordView> owned(view);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_VERIFY(view->isLoaded());
        QCOMPARE(view->windowTitle(), "きろく");

        QCOMPARE(view->cell(7, 8)->accessibleName(), "７×８");
        QCOMPARE(view->cell(7, 8)->standing(), FactStanding::Known);
        QCOMPARE(view->cell(7, 8)->accessibleDescription(),
                 "おぼえた　こたえた　３かい、せいかい　３かい、じかん（まんなか）　１．０びょう");
        // The pointer on a cell shows what a screen reader hears (a click shows the
        // same tooltip, which Qt's offscreen platform does not draw).
        QCOMPARE(view->cell(7, 8)->toolTip(),
                 "７×８　おぼえた　こたえた　３かい、せいかい　３かい、じかん（まんなか）　１．０びょう");
        QVERIFY(view->everyoneBox()->toolTip().contains("かきだす"));
        QCOMPARE(view->cell(7, 1)->standing(), FactStanding::Shaky);
        QCOMPARE(view->cell(6, 6)->standing(), FactStanding::Missed);
        QCOMPARE(view->cell(1, 1)->standing(), FactStanding::NotAsked); // たろう's
        QCOMPARE(view->cell(0, 0)->accessibleDescription(), "まだ　こたえていません");
        QVERIFY(!view->passedMark(7)->text().isEmpty());
        QCOMPARE(view->passedMark(7)->accessibleName(), "７のだん　できた");
        for (int n : {0, 1, 6, 9})
            QVERIFY(view->passedMark(n)->text().isEmpty());

        // かきだす: the learner's answers, then everyone's.
        QSignalSpy exported(&recorder, &Recorder::csvExported);
        const QString csvPath = dir.path() + "/はなこ.csv";
        view->setFileChooser([csvPath](const QString&) { return QString(csvPath); });
        QTest::mouseClick(view->exportButton(), Qt::LeftButton);
        QTRY_COMPARE(exported.count(), 1);
        QCOMPARE(lineCount(csvPath), 1 + 12);
        view->everyoneBox()->setChecked(true);
        QTest::mouseClick(view->exportButton(), Qt::LeftButton);
        QTRY_COMPARE(exported.count(), 2);
        QCOMPARE(lineCount(csvPath), 1 + 13);
        QVERIFY(view->statusLine()->text().contains(csvPath));

        // Esc closes it from any of its controls, and a closed view is gone.
        const QPointer<RecordView> alive(view);
        view->activateWindow();
        view->exportButton()->setFocus();
        QTest::keyClick(view->exportButton(), Qt::Key_Escape);
        QTRY_VERIFY(alive.isNull());
        (void)owned.release(); // deleted by its closing
    }

    // A name of any length leaves the view the size of its grid: shortened where it is
    // shown, whole in the tooltip and for a screen reader.
    void longNamesAreShortenedWhereShown_data()
    {
        QTest::addColumn<QString>("learner");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("a usual name, whole") << "やまだ　はなこ" << false;
        QTest::newRow("157 kana") << QString(157, u'あ') << true;
    }
    void longNamesAreShortenedWhereShown()
    {
        QFETCH(QString, learner);
        QFETCH(bool, shortened);
        QTemporaryDir dir;
        Recorder recorder(dir.path() + "/record.sqlite");
        RecordView view(recorder, learner, nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY2(view.width() < 800, qPrintable(QString::number(view.width())));
        QCOMPARE(view.nameLine()->toolTip(), "なまえ：" + learner);
        QCOMPARE(view.nameLine()->accessibleName(), "なまえ：" + learner);
        QCOMPARE(view.nameLine()->text() == "なまえ：" + learner, !shortened);
        QCOMPARE(view.nameLine()->text().endsWith("…"), shortened);
    }

    void suggestedFileNameFitsAFileSystem_data()
    {
        QTest::addColumn<QString>("learner");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("a short name, whole") << "はなこ"
                                             << "tamireso-はなこ.csv";
        QTest::newRow("no name") << ""
                                 << "tamireso-なし.csv";
        QTest::newRow("a slash cannot be in a name") << "a/b"
                                                     << "tamireso-a_b.csv";
        QTest::newRow("157 kana, shortened") << QString(157, u'あ') << "tamireso-" + QString(40, u'あ') + "….csv";
        QTest::newRow("a pair of surrogates is not cut") << QString(39, u'あ') + "😀😀"
                                                         << "tamireso-" + QString(39, u'あ') + "….csv";
    }
    void suggestedFileNameFitsAFileSystem()
    {
        QFETCH(QString, learner);
        QTEST(suggestedCsvName(learner), "suggested");
        QVERIFY(suggestedCsvName(learner).toUtf8().size() <= 255);
    }

    void aLearnerWithoutANameIsShownAsNashi()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "", 3, 3, true, 500);
        Recorder recorder(path);
        RecordView view(recorder, QString(), nullptr);
        QTRY_VERIFY(view.isLoaded());
        QCOMPARE(view.cell(3, 3)->standing(), FactStanding::Shaky);
        QCOMPARE(learnerCaption(QString()), "なし");
    }
};

TAMIRESO_WINDOW_TEST_MAIN_WITH_PRIVATE_HOME(TestRecordView)

#include "tst_record_view.moc"
