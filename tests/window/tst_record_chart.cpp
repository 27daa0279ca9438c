// "グラフ" and "いんさつ" on the きろく view, and the sheets' "いんさつ" on the test
// window's start page. The program starts without Qt Charts or Qt Print Support mapped;
// the chart's plug-in comes with the きろく view, beside this test as beside the
// program, and its table is reached by the keys. The learner's page and the sheets go
// into a PDF through the save dialog's stand-in, and a file that cannot be written says
// so and leaves the window usable.

#include "support/pdf_text.h"
#include "record/record_store.h"
#include "record/recorder.h"
#include "support/program_rig.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"
#include "ui/on_demand/print_button.h"

#include <QAction>
#include <QMenu>
#include "ui/quiz_window/quiz_sheets.h"
#include "ui/record_view/record_report.h"
#include "ui/record_view/record_view.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(library);
}

// はなこ's answers on two days: 7×8 answered 54 twice, then right.
void writeHanako(const QString& path)
{
    RecordStore store(path);
    const QDateTime first = QDateTime::fromString("2026-12-14T01:00:00.000Z", Qt::ISODateWithMs);
    const auto answer = [&](const QDateTime& at, int given) {
        QVERIFY(!store.append({"はなこ", at, at, {7, 8}, given, given == 56, 1500}));
    };
    answer(first, 54);
    answer(first.addSecs(60), 54);
    answer(first.addDays(1), 56);
}

// A ひゃくます grid filled on はなこ's second day, a second a cell.
void writeHanakosGrid(const QString& path)
{
    RecordStore store(path);
    AnswerRow row;
    row.learner = "はなこ";
    row.quizStartedAt = QDateTime::fromString("2026-12-15T02:00:00.000Z", Qt::ISODateWithMs);
    row.answeredAt = row.quizStartedAt.addSecs(100);
    row.activity = AnswerActivity::HundredGrid;
    row.correct = true;
    row.milliseconds = 1000;
    for (int cell = 0; cell < 100; ++cell) {
        row.fact = {cell / 10, cell % 10};
        row.given = row.fact.product();
        QVERIFY(!store.append(row));
    }
}

} // namespace

class TestRecordChart : public QObject {
    Q_OBJECT

private slots:
    // The program as main() makes it, with its window shown and nothing opened.
    void theStartMapsNeitherChartsNorPrinting()
    {
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            QSKIP("no /proc/self/maps here");
        ProgramRig rig;
        showActive(rig.form);
        QVERIFY(!mapped("libQt6Charts"));
        QVERIFY(!mapped("libQt6PrintSupport"));
        QVERIFY(!mapped("tamireso_chart"));
    }

    void theChartAndItsTableByTheKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        writeHanako(path);
        writeHanakosGrid(path);
        Recorder recorder(path);
        QVERIFY(!mapped("libQt6Charts"));
        auto* view = new RecordView(recorder, "はなこ", nullptr);
        showActive(*view);
        QTRY_VERIFY(view->isLoaded());

        QPushButton* chartButton = view->report()->chartButton();
        QCOMPARE(chartButton->accessibleName(), "ひごとの　グラフ");
        chartButton->setFocus();
        QTest::keyClick(chartButton, Qt::Key_Space);
        QTRY_VERIFY(view->report()->chartWindow());
        QWidget* chart = view->report()->chartWindow();
        QCOMPARE(chart->windowTitle(), "グラフ：はなこ");
        QVERIFY(mapped("libQt6Charts"));
        QVERIFY(!mapped("libQt6PrintSupport"));
        QVERIFY(QTest::qWaitForWindowActive(chart));

        // Tab from the window's first control reaches "ひょうで　みる"; Space shows the
        // table, a row a day, which a screen reader reads by its name. The keys go to
        // the chart's own focus: on a loaded machine a late activation of the view can
        // take the application's focus away from a chart that was already active.
        QPushButton* switchButton = nullptr;
        for (int i = 0; i < 6 && !switchButton; ++i) {
            auto* focused = qobject_cast<QPushButton*>(chart->focusWidget());
            if (focused != nullptr && focused->text() == "ひょうで　みる")
                switchButton = focused;
            else
                QTest::keyClick(chart->focusWidget() != nullptr ? chart->focusWidget() : chart, Qt::Key_Tab);
        }
        QVERIFY(switchButton);
        QTest::keyClick(switchButton, Qt::Key_Space);
        QTest::keyClick(switchButton, Qt::Key_Tab);
        auto* table = qobject_cast<QTableView*>(chart->focusWidget());
        QVERIFY(table);
        QCOMPARE(table->accessibleName(), "ひごとの　きろく");
        QCOMPARE(table->model()->rowCount(), 2);
        // The grid's time came through the plug-in, on the day it was filled.
        QCOMPARE(table->model()->headerData(5, Qt::Horizontal).toString(), "ひゃくます");
        QCOMPARE(table->model()->index(0, 5).data().toString(), "");
        QCOMPARE(table->model()->index(1, 5).data().toString(), "１００．０びょう");

        // Esc, pressed in the chart's window, closes the chart and leaves the view. The
        // window is made the active one here: on a loaded machine the offscreen
        // platform's activation of the chart can be lost, and qWaitForWindowActive()
        // counts a window as active while its parent, the view, is.
        QApplication::setActiveWindow(chart);
        QTest::keyClick(table, Qt::Key_Escape);
        QTRY_VERIFY(!view->report()->chartWindow());
        QVERIFY(view->isVisible());
        view->close();
    }

    // A new learner, and one whose answers were removed after the view had read them
    // ahead: the chart says there is nothing yet.
    void aChartWithNothingYet_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("a new learner") << false;
        QTest::newRow("a learner removed while the view is open") << true;
    }
    void aChartWithNothingYet()
    {
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        if (removed)
            writeHanako(path);
        Recorder recorder(path);
        QSignalSpy read(&recorder, &Recorder::reportRead);
        auto* view = new RecordView(recorder, "はなこ", nullptr);
        showActive(*view);
        QTRY_VERIFY(view->isLoaded());
        if (removed) {
            // The report read ahead first, then the answers gone.
            QTRY_COMPARE(read.size(), 1);
            QSignalSpy gone(&recorder, &Recorder::learnerRemoved);
            recorder.removeLearner("はなこ");
            QTRY_COMPARE(gone.size(), 1);
        }
        view->report()->chartButton()->click();
        QTRY_VERIFY(view->report()->chartWindow());
        bool saysSo = false;
        for (const QLabel* label : view->report()->chartWindow()->findChildren<QLabel*>())
            saysSo = saysSo || (label->isVisible() && label->text().startsWith("まだ　きろくが　ありません。"));
        QVERIFY(saysSo);
        view->close();
    }

    void theLearnersPageAsPdf_data()
    {
        QTest::addColumn<QString>("file"); // below the test's folder
        QTest::addColumn<QString>("says");
        QTest::newRow("written") << "はなこ.pdf"
                                 << "ＰＤＦに　しました：";
        QTest::newRow("a folder that is not there") << "no/such/はなこ.pdf"
                                                    << "ＰＤＦに　できません：cannot write";
    }
    void theLearnersPageAsPdf()
    {
        QFETCH(QString, file);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        writeHanako(path);
        Recorder recorder(path);
        auto* view = new RecordView(recorder, "はなこ", nullptr);
        showActive(*view);
        QTRY_VERIFY(view->isLoaded());
        PrintButton* print = view->report()->printButton();
        QString suggested;
        print->setFileChooser([&](const QString& offered) {
            suggested = offered;
            return dir.filePath(file);
        });
        print->pdfAction()->trigger();
        QTRY_VERIFY(view->statusLine()->text().startsWith(says));
        QVERIFY2(suggested.endsWith("/tamireso-はなこ.pdf"), qPrintable(suggested));
        const bool written = QFile::exists(dir.filePath(file));
        QCOMPARE(written, !file.contains('/'));
        if (written) {
            const QString page = squeezed(pagesOf(dir.filePath(file)).value(0));
            QVERIFY2(page.contains("はなこのきろく"), qPrintable(page));
            QVERIFY2(page.contains("７×８を５４とこたえた（２かい）。ただしくは５６"), qPrintable(page));
        }
        // Usable as before.
        QVERIFY(view->exportButton()->isEnabled());
        QVERIFY(!mapped("libQt6PrintSupport"));
        view->close();
    }

    void theStartPagesSheetsAsPdf()
    {
        ProgramRig rig;
        showActive(rig.form);
        rig.form.quizButton()->click();
        QuizWindow* quiz = rig.application.quizWindow();
        QVERIFY(quiz);
        auto* sheets = quiz->findChild<QuizSheets*>();
        QVERIFY(sheets);
        QCOMPARE(sheets->kukuButton()->text(), "九九を　いんさつ");
        QCOMPARE(sheets->gridButton()->text(), "ひゃくますを　いんさつ");
        // Beside the printer and the PDF, the sheets alone for a class set's copies.
        QStringList choices;
        for (const QAction* action : sheets->kukuButton()->menu()->actions())
            choices.append(action->text());
        QCOMPARE(choices,
                 (QStringList{"プリンターで　いんさつ…", "プリントだけ　いんさつ…（こたえなし）", "ＰＤＦに　する…"}));
        QString kukuPdf = rig.folder.filePath("kuku.pdf");
        sheets->kukuButton()->setFileChooser([&](const QString&) { return kukuPdf; });
        sheets->kukuButton()->pdfAction()->trigger();
        QVERIFY2(sheets->line()->text().startsWith("ＰＤＦに　しました："), qPrintable(sheets->line()->text()));
        const QStringList pages = pagesOf(kukuPdf);
        QVERIFY(pages.size() >= 2); // the sheet, then its answers
        QVERIFY2(squeezed(pages.constFirst()).startsWith("九九"), qPrintable(pages.constFirst()));
        QVERIFY2(squeezed(pages.constLast()).startsWith("こたえ九九"), qPrintable(pages.constLast()));

        QString gridPdf = rig.folder.filePath("grid.pdf");
        sheets->gridButton()->setFileChooser([&](const QString&) { return gridPdf; });
        sheets->gridButton()->pdfAction()->trigger();
        QCOMPARE(pagesOf(gridPdf).size(), 2);
        QVERIFY(squeezed(pagesOf(gridPdf).constFirst()).contains("ひゃくますけいさん"));
        quiz->close();
    }
};

TAMIRESO_WINDOW_TEST_MAIN_WITH_PRIVATE_HOME(TestRecordChart)

#include "tst_record_chart.moc"
