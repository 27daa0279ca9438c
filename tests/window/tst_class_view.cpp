// クラスのきろく, the teacher's view of a class, over a class read by a stand-in for the
// server: what each row and cell shows and says, the class's lines beside it, a
// server that cannot be reached, and a child's own grid opened by click or by Enter.

#include "ui/class_view/class_view.h"
#include "ui/record_view/record_view.h"
#include "ui/common/standing_look.h"
#include "support/window_test_main.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace tamireso;

namespace {

RecordedAnswer answer(int a, int b, bool correct, int milliseconds = 1000)
{
    return {Fact{a, b}, correct, milliseconds, 0};
}

// はなこ knows the 2s and missed 7×8; たろう answered once, long ago.
std::vector<ServerLearnerAnswers> aClass()
{
    std::vector<RecordedAnswer> hanako;
    for (int b = 1; b <= 9; ++b) {
        for (int time = 0; time < 3; ++time)
            hanako.push_back(answer(2, b, true));
    }
    hanako.push_back(answer(7, 8, false));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {{"たろう", {answer(7, 8, true, 5000)}, now.addDays(-30)}, {"はなこ", hanako, now}};
}

class StandIn {
public:
    std::vector<ServerLearnerAnswers> learners = aClass();
    std::vector<CsvAnswer> rows;
    std::optional<ClassProblem> problem;
    ClassView::Source reader()
    {
        return {[this](std::vector<ClassChild>& out) {
                    out.clear();
                    for (const ServerLearnerAnswers& learner : learners)
                        out.push_back(classChildOf(learner));
                    return problem;
                },
                [this](const QString& name, ServerLearnerAnswers& out) {
                    for (const ServerLearnerAnswers& learner : learners) {
                        if (learner.learner == name)
                            out = learner;
                    }
                    return problem;
                },
                [this](std::vector<CsvAnswer>& out) {
                    out = rows;
                    return problem;
                }};
    }
};

} // namespace

class TestClassView : public QObject {
    Q_OBJECT

private slots:
    void showsEachChildByTable()
    {
        StandIn server;
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy loaded(&view, &ClassView::loaded);
        QVERIFY(loaded.wait(5000));
        QTableWidget* grid = view.grid();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(1, 0)->text(), "はなこ");
        // The 2s green, the 7s red for はなこ, yellow for たろう; each cell said whole.
        QCOMPARE(grid->item(1, 3)->background().color(), standingColour(FactStanding::Known));
        QCOMPARE(grid->item(1, 8)->background().color(), standingColour(FactStanding::Missed));
        QCOMPARE(grid->item(0, 8)->background().color(), standingColour(FactStanding::Fluent));
        QCOMPARE(grid->item(0, 3)->background().color(), standingColour(FactStanding::NotAsked));
        QCOMPARE(grid->item(1, 8)->data(Qt::AccessibleTextRole).toString(), "はなこ　７のだん　まちがえた");
        QCOMPARE(view.weakestLine()->text(), "クラスの　にがてな　もんだい：７×８");
        QCOMPARE(view.quietLine()->text(), "こんしゅう　まだ　こたえていない　こ：たろう");
        QCOMPARE(view.statusLine()->text(), QString());
    }

    // Wide enough, as full screen on a projector, the view has a column a fact; back at
    // its own size, a column a table again. Colours and words follow the child's grid.
    void aWideViewShowsEachFact()
    {
        StandIn server;
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy loaded(&view, &ClassView::loaded);
        view.show();
        QVERIFY(loaded.wait(5000));
        QVERIFY(!view.showsFacts());
        view.resize(1920, 1080);
        QTRY_VERIFY(view.showsFacts());
        QTableWidget* grid = view.grid();
        QCOMPARE(grid->columnCount(), 101);
        QCOMPARE(grid->rowCount(), 2);
        const int sevenEight = 1 + 7 * 10 + 8;
        QCOMPARE(grid->item(1, sevenEight)->background().color(), standingColour(FactStanding::Missed));
        QCOMPARE(grid->item(1, sevenEight)->data(Qt::AccessibleTextRole).toString(), "はなこ　７×８　まちがえた");
        QCOMPARE(grid->item(1, sevenEight - 1)->background().color(), standingColour(FactStanding::NotAsked));
        QCOMPARE(grid->item(0, sevenEight)->background().color(), standingColour(FactStanding::Fluent));
        QCOMPARE(grid->horizontalHeaderItem(sevenEight)->data(Qt::AccessibleTextRole).toString(), "７×８");
        // Every fact's column whole on the screen: none hidden past the edge.
        const int lastRight = grid->columnViewportPosition(100) + grid->columnWidth(100);
        QVERIFY2(lastRight <= grid->viewport()->width(), qPrintable(QString::number(lastRight)));
        view.resize(720, 560);
        QTRY_VERIFY(!view.showsFacts());
        QCOMPARE(grid->columnCount(), 11);
        QCOMPARE(grid->item(1, 8)->data(Qt::AccessibleTextRole).toString(), "はなこ　７のだん　まちがえた");
    }

    // On a projector: the key under the grid in the child's own words, the table's
    // name over its ten facts, the zoom keys, cells twice as large, and numbers for
    // names, with nothing of a name left in a cell's words.
    void aProjectorShowsTheKeyZoomsAndHidesNames()
    {
        StandIn server;
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy loaded(&view, &ClassView::loaded);
        view.show();
        QVERIFY(loaded.wait(5000));
        view.resize(1920, 1050);
        QTRY_VERIFY(view.showsFacts());
        QTRY_VERIFY(view.tableLabels()->isVisible());
        QVERIFY(!view.grab().isNull()); // the labels painted over the grid's columns
        QTableWidget* grid = view.grid();
        const int sevenEight = 1 + 7 * 10 + 8;
        QCOMPARE(grid->item(1, sevenEight)->text(), standingMark(FactStanding::Missed));
        QStringList keySays;
        for (const QLabel* swatch : view.key()->findChildren<QLabel*>())
            keySays.append(swatch->accessibleName());
        QCOMPARE(keySays.size(), 5);
        for (FactStanding standing : kStandingsForKey)
            QVERIFY2(keySays.contains(standingMeaning(standing)), qPrintable(standingMeaning(standing)));

        const int designedType = QFontInfo(grid->font()).pixelSize();
        const int designedRow = grid->rowHeight(0);
        QTest::keyClick(&view, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(view.zoomPercent(), 125);
        QVERIFY(QFontInfo(grid->font()).pixelSize() > designedType);
        QCOMPARE(view.factColumnWidth(), ClassView::kFactColumnWidth * 125 / 100);
        QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view.zoomPercent(), 100);

        view.largeCellsBox()->click();
        QCOMPARE(view.factColumnWidth(), 2 * ClassView::kFactColumnWidth);
        QTRY_VERIFY(!view.showsFacts()); // a hundred cells twice as wide do not fit
        QCOMPARE(grid->columnWidth(1), 80);
        QCOMPARE(grid->rowHeight(0), 2 * designedRow);

        view.hideNamesBox()->click();
        QCOMPARE(grid->item(1, 0)->text(), "２");
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QTableWidgetItem* item = grid->item(row, column);
                for (const QString& said :
                     {item->text(), item->toolTip(), item->data(Qt::AccessibleTextRole).toString()})
                    QVERIFY2(!said.contains("はなこ") && !said.contains("たろう"), qPrintable(said));
            }
        }
        QCOMPARE(grid->item(1, 8)->data(Qt::AccessibleTextRole).toString(), "２　７のだん　まちがえた");
        view.hideNamesBox()->click();
        QCOMPARE(grid->item(1, 0)->text(), "はなこ");
    }

    // The server away: the line says why, and what was shown stays; a child's grid does
    // not open.
    void serverAwayIsSaidAndThePictureStays()
    {
        StandIn server;
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy loaded(&view, &ClassView::loaded);
        QVERIFY(loaded.wait(5000));
        server.problem = ClassProblem{ClassProblem::Kind::NoServer, {}};
        view.reloadButton()->click();
        QVERIFY(loaded.wait(5000));
        QVERIFY2(view.statusLine()->text().startsWith("クラスのサーバーに　つながりません（"),
                 qPrintable(view.statusLine()->text()));
        QCOMPARE(view.grid()->rowCount(), 2);
        QVERIFY(view.reloadButton()->isEnabled());
        // A child's grid needs the server too: no window, and the line says why.
        QSignalSpy opening(&view, &ClassView::childOpened);
        view.openChild(1);
        QVERIFY(opening.wait(5000));
        QCOMPARE(opening.front().front().value<QWidget*>(), nullptr);
        QVERIFY(view.findChildren<QWidget*>("ClassChild").isEmpty());
        QVERIFY2(view.statusLine()->text().startsWith("クラスのサーバーに　つながりません（"),
                 qPrintable(view.statusLine()->text()));
    }

    // The class's answers with the class and the PC of each, after the record's own
    // columns; a server away is said, and no file is made.
    void exportWritesTheClassWithTwoColumnsMore()
    {
        // The local time's column says Tokyo's time.
        qputenv("TZ", "Asia/Tokyo");
        const auto backToTheMachinesZone = qScopeGuard([] { qunsetenv("TZ"); });
        QTemporaryDir dir;
        StandIn server;
        server.rows = {
            {"は,なこ", "2026-12-17T09:00:00.000Z", Fact{7, 8}, 54, false, 2300, {"test", "3ねん1くみ", "pc-1"}},
            {"たろう",
             "2026-12-17T09:01:00.000Z",
             Fact{6, 7},
             std::nullopt,
             false,
             6000,
             {"timed_check", "3ねん1くみ", "pc-2"}}};
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QString offered;
        const QString path = dir.filePath("class.csv");
        view.setFileChooser([&](const QString& suggested) {
            offered = suggested;
            return QString(path);
        });
        QSignalSpy exported(&view, &ClassView::exported);
        view.exportButton()->click();
        QVERIFY(exported.wait(5000));
        QVERIFY2(offered.endsWith("tamireso-class-3ねん1くみ.csv"), qPrintable(offered));
        QFile csv(path);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll(),
                 QByteArray("\xEF\xBB\xBF"
                            "learner,answered_at,answered_at_local,multiplicand,multiplier,answer,correct,"
                            "milliseconds,activity,class,device\r\n"
                            "\"は,なこ\",2026-12-17T09:00:00.000Z,2026-12-17T18:00:00.000+09:00,7,8,54,0,2300,test,"
                            "3ねん1くみ,pc-1\r\n"
                            "たろう,2026-12-17T09:01:00.000Z,2026-12-17T18:01:00.000+09:00,6,7,,0,6000,timed_check,"
                            "3ねん1くみ,pc-2\r\n"));
        QCOMPARE(view.statusLine()->text(), QDir::toNativeSeparators(path) + " に かきだしました");

        const QString notMade = dir.filePath("away.csv");
        view.setFileChooser([&](const QString&) { return QString(notMade); });
        server.problem = ClassProblem{ClassProblem::Kind::NoServer, {}};
        view.exportButton()->click();
        QVERIFY(exported.wait(5000));
        QVERIFY(view.statusLine()->text().startsWith("クラスのサーバーに　つながりません（"));
        QVERIFY(!QFile::exists(notMade));
    }

    void emptyClassSaysSo()
    {
        StandIn server;
        server.learners.clear();
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy loaded(&view, &ClassView::loaded);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(view.grid()->rowCount(), 0);
        QCOMPARE(view.statusLine()->text(), "このクラスには　まだ　こたえが　ありません");
    }

    void childsOwnGridOpensByClickAndByEnter_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("click") << false;
        QTest::newRow("Enter") << true;
    }

    void childsOwnGridOpensByClickAndByEnter()
    {
        QFETCH(bool, byKeyboard);
        StandIn server;
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy loaded(&view, &ClassView::loaded);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_COMPARE(loaded.size(), 1);
        QTableWidget* grid = view.grid();
        QSignalSpy opening(&view, &ClassView::childOpened);
        if (byKeyboard) {
            grid->setFocus();
            grid->setCurrentCell(1, 0);
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 2)).center());
        }
        QVERIFY(opening.wait(5000));
        const QList<QWidget*> opened = view.findChildren<QWidget*>("ClassChild");
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opening.front().front().value<QWidget*>(), opened.front());
        QCOMPARE(opened.front()->windowTitle(), "はなこの　きろく");
        // FactCell has no meta-object of its own: told apart by its C++ type.
        QList<FactCell*> cells;
        for (QWidget* child : opened.front()->findChildren<QWidget*>()) {
            if (auto* cell = dynamic_cast<FactCell*>(child))
                cells.append(cell);
        }
        QCOMPARE(cells.size(), 100);
        QCOMPARE(cells.at(7 * 10 + 8)->standing(), FactStanding::Missed);
        QCOMPARE(cells.at(2 * 10 + 5)->standing(), FactStanding::Known);
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestClassView)
#include "tst_class_view.moc"
