// クラスのきろく, the teacher's view of a class, over a class read by a stand-in for the
// server: what each row and cell shows and says, each row's forecast, the class's lines
// beside it, a server that cannot be reached, and a child's own grid opened by click or
// by Enter. (tst_class_view_server has the view over a real server.)

#include "ui/class_view/class_view.h"
#include "ui/record_view/record_view.h"
#include "ui/common/standing_look.h"
#include "support/window_test_main.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <atomic>
#include <map>
#include <memory>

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
    // Each child's answers with their times, for the forecast.
    std::map<QString, std::vector<StoredAnswer>> timed;
    std::optional<ClassProblem> problem;
    std::optional<ClassProblem> forecastProblem;
    // How often the rows' forecasts were read: the reading runs on a thread the view
    // does not wait for, so it reads copies of `timed` and `forecastProblem`, made as
    // the view is, and counts here, which outlives the stand-in.
    std::shared_ptr<std::atomic<int>> forecastReads = std::make_shared<std::atomic<int>>(0);
    // Where set, each reading of them waits to be let through, five seconds at most.
    std::shared_ptr<QSemaphore> forecastGate;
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
                },
                {},
                {},
                [this](const QString& name, std::vector<StoredAnswer>& out) {
                    const auto found = timed.find(name);
                    out = found == timed.end() ? std::vector<StoredAnswer>{} : found->second;
                    return forecastProblem;
                },
                [timed = timed, failure = forecastProblem, reads = forecastReads,
                 gate = forecastGate](std::vector<ServerLearnerTimes>& out) {
                    ++*reads;
                    if (gate && !gate->tryAcquire(1, 5000))
                        return std::optional<ClassProblem>(ClassProblem{ClassProblem::Kind::Lost, {}});
                    out.clear();
                    for (const auto& [name, answers] : timed) {
                        ServerLearnerTimes& learner = out.emplace_back();
                        learner.learner = name;
                        for (const StoredAnswer& answer : answers)
                            learner.answers.push_back(
                                {answer.fact, answer.given, answer.correct, answer.milliseconds,
                                 QDateTime::fromString(answer.answeredAt, Qt::ISODateWithMs).toMSecsSinceEpoch(),
                                 answer.order, answer.activity});
                    }
                    return failure;
                }};
    }
};

// A class with a list: じろう has not answered yet, はなこ has; たろう's answers are
// under a name the list lacks. Each change is taken as the server would take it.
class ListedStandIn : public StandIn {
public:
    QStringList names{"じろう", "はなこ"};
    std::vector<ClassListEdit> edits;
    ClassListOutcome outcome = ClassListOutcome::Done;
    ClassView::Source reader()
    {
        ClassView::Source source = StandIn::reader();
        source.readNames = [this](QStringList& out) {
            out = names;
            return problem;
        };
        source.editNames = [this](const ClassListEdit& edit, ClassListOutcome& said) {
            edits.push_back(edit);
            said = outcome;
            if (outcome != ClassListOutcome::Done)
                return problem;
            switch (edit.kind) {
            case ClassListEdit::Kind::Add: names.append(edit.name); break;
            case ClassListEdit::Kind::Remove: names.removeAll(edit.name); break;
            case ClassListEdit::Kind::Rename:
            case ClassListEdit::Kind::Merge:
                std::erase_if(learners, [&edit](const ServerLearnerAnswers& learner) {
                    return learner.learner == edit.name && edit.kind == ClassListEdit::Kind::Merge;
                });
                break;
            }
            names.sort();
            return problem;
        };
        return source;
    }
};

QStringList rowNames(const QTableWidget& grid)
{
    QStringList names;
    for (int row = 0; row < grid.rowCount(); ++row)
        names.append(grid.item(row, 0)->text());
    return names;
}

} // namespace

Q_DECLARE_METATYPE(tamireso::TransportRisk)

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

    // Made hidden as the クラス button is offered, the view has the class when it is
    // pressed, and reads it again then: a child who answered meanwhile comes a moment
    // later, and the forecasts after that, never while hidden. Shown again after
    // hiding, it reads nothing.
    void aViewReadAheadShowsTheClassAtOnceAndReadsItAgain()
    {
        StandIn server;
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy loaded(&view, &ClassView::loaded);
        QSignalSpy foretold(&view, &ClassView::forecastsRead);
        QVERIFY(loaded.wait(5000));
        server.learners.push_back({"じろう", {answer(2, 3, true)}, QDateTime::currentDateTimeUtc()});
        view.show();
        QCOMPARE(rowNames(*view.grid()), (QStringList{"たろう", "はなこ"}));
        QCOMPARE(view.statusLine()->text(), "よみこんでいます…");
        QVERIFY(loaded.wait(5000));
        QCOMPARE(rowNames(*view.grid()), (QStringList{"たろう", "はなこ", "じろう"}));
        QCOMPARE(view.statusLine()->text(), QString());
        QVERIFY(foretold.wait(5000));
        QCOMPARE(server.forecastReads->load(), 1);
        view.hide();
        view.show();
        QCOMPARE(view.statusLine()->text(), QString());
        QCOMPARE(loaded.count(), 2);
        QCOMPARE(server.forecastReads->load(), 1);
    }

    // The class read again while its forecasts are still being read: they are read
    // again once the first reading is done, and no more.
    void aClassReadAgainIsForetoldAgain()
    {
        StandIn server;
        server.forecastGate = std::make_shared<QSemaphore>(0);
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy loaded(&view, &ClassView::loaded);
        QSignalSpy foretold(&view, &ClassView::forecastsRead);
        view.show();
        QTRY_COMPARE(server.forecastReads->load(), 1);
        loaded.clear();
        view.reloadButton()->click();
        QVERIFY(loaded.wait(5000));
        QCOMPARE(server.forecastReads->load(), 1);
        server.forecastGate->release();
        QVERIFY(foretold.wait(5000));
        QTRY_COMPARE(server.forecastReads->load(), 2);
        server.forecastGate->release();
        QVERIFY(foretold.wait(5000));
        QCOMPARE(server.forecastReads->load(), 2);
        QCOMPARE(view.statusLine()->text(), QString());
    }

    // Each row ends with the child's forecast of a week away, the figures of their own
    // きろく's line under its words, read after the rows: the whole line on the row's
    // name for a screen reader. A child with no answers has none, and where the
    // reading fails no row has one and the status line says why.
    void eachRowEndsWithItsForecast_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("hideNames");
        QTest::addColumn<QString>("automatic");
        QTest::addColumn<QString>("timedCheck");
        QTest::addColumn<QString>("said"); // on はなこ's row
        QTest::addColumn<QString>("status");

        // As childsGridForetellsAWeekAway works it out.
        const QString line =
            "１しゅうかん　やすんだら　よそう：すらすら　２／８１こ、じかんチェック　１／２５てん（めやす）";
        QTest::newRow("answered today") << false << false << "２／８１こ"
                                        << "１／２５てん"
                                        << "はなこ　" + line << "";
        QTest::newRow("names hidden") << false << true << "２／８１こ"
                                      << "１／２５てん"
                                      << "２　" + line << "";
        QTest::newRow("the reading fails")
            << true << false << ""
            << ""
            << "はなこ"
            << "よそうを　よみこめません（" + ClassProblem{ClassProblem::Kind::NoServer, {}}.forWindow() + "）";
    }
    void eachRowEndsWithItsForecast()
    {
        QFETCH(bool, fails);
        QFETCH(bool, hideNames);
        QFETCH(QString, automatic);
        QFETCH(QString, timedCheck);
        QFETCH(QString, said);
        QFETCH(QString, status);
        StandIn server;
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        for (int b = 1; b <= 3; ++b)
            server.timed["はなこ"].push_back(
                {b, "はなこ", now, now, Fact{5, b}, 5 * b, true, 1500, AnswerOrder::Practice, AnswerActivity::Test});
        if (fails)
            server.forecastProblem = ClassProblem{ClassProblem::Kind::NoServer, {}};
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy foretold(&view, &ClassView::forecastsRead);
        view.show();
        QVERIFY(foretold.wait(5000));
        if (hideNames)
            view.hideNamesBox()->click();
        QTableWidget* grid = view.grid();
        const int first = view.forecastColumn();
        QCOMPARE(first, 11);
        QCOMPARE(grid->horizontalHeaderItem(first)->text(), "すらすら");
        QCOMPARE(grid->horizontalHeaderItem(first + 1)->text(), "じかんチェック");
        QCOMPARE(grid->horizontalHeaderItem(first + 1)->data(Qt::AccessibleTextRole).toString(),
                 "１しゅうかん　やすんだら　よそう：じかんチェック");
        const TableLabels::Run& over = view.tableLabels()->runs().back();
        QCOMPARE(over.text, "１しゅうかん　やすんだら　よそう");
        QCOMPARE(std::pair(over.first, over.last), std::pair(first, first + 1));
        QCOMPARE(grid->item(1, first)->text(), automatic);
        QCOMPARE(grid->item(1, first + 1)->text(), timedCheck);
        QCOMPARE(grid->item(1, 0)->data(Qt::AccessibleTextRole).toString(), said);
        QCOMPARE(grid->item(1, first)->data(Qt::AccessibleTextRole).toString(), automatic.isEmpty() ? "" : said);
        // たろう has no answers with their times: nothing to foretell from.
        QCOMPARE(grid->item(0, first)->text(), QString());
        QCOMPARE(grid->item(0, 0)->data(Qt::AccessibleTextRole).toString(), hideNames ? "１" : "たろう");
        QCOMPARE(view.statusLine()->text(), status);
        // At the view's own size every column is whole, the forecast's too.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int last = grid->columnCount() - 1;
        const int lastRight = grid->columnViewportPosition(last) + grid->columnWidth(last);
        QVERIFY2(lastRight <= grid->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(lastRight).arg(grid->viewport()->width())));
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
        QCOMPARE(grid->columnCount(), 1 + 100 + 2);
        QCOMPARE(grid->rowCount(), 2);
        const int sevenEight = 1 + 7 * 10 + 8;
        QCOMPARE(grid->item(1, sevenEight)->background().color(), standingColour(FactStanding::Missed));
        QCOMPARE(grid->item(1, sevenEight)->data(Qt::AccessibleTextRole).toString(), "はなこ　７×８　まちがえた");
        QCOMPARE(grid->item(1, sevenEight - 1)->background().color(), standingColour(FactStanding::NotAsked));
        QCOMPARE(grid->item(0, sevenEight)->background().color(), standingColour(FactStanding::Fluent));
        QCOMPARE(grid->horizontalHeaderItem(sevenEight)->data(Qt::AccessibleTextRole).toString(), "７×８");
        // Every fact's column, and the forecast's after them, whole on the screen: none
        // hidden past the edge.
        const int last = grid->columnCount() - 1;
        const int lastRight = grid->columnViewportPosition(last) + grid->columnWidth(last);
        QVERIFY2(lastRight <= grid->viewport()->width(), qPrintable(QString::number(lastRight)));
        view.resize(720, 560);
        QTRY_VERIFY(!view.showsFacts());
        QCOMPARE(grid->columnCount(), 1 + 10 + 2);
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

    // Answers that travel in the clear, or to a server nobody checked, are said under
    // whatever else the line says, the reason and the fix in the tooltip and the
    // description a screen reader reads.
    void anUnprotectedConnectionIsSaid_data()
    {
        QTest::addColumn<TransportRisk>("risk");
        QTest::addColumn<QString>("line"); // the status line's last line once loaded
        QTest::newRow("checked, or this machine") << TransportRisk::None << "";
        QTest::newRow("unencrypted") << TransportRisk::Unencrypted
                                     << "サーバーとの　つうしんが　あんごうかされていません";
        QTest::newRow("encrypted, the server not checked")
            << TransportRisk::Unchecked << "サーバーが　ほんものか　たしかめていません";
    }
    void anUnprotectedConnectionIsSaid()
    {
        QFETCH(TransportRisk, risk);
        QFETCH(QString, line);
        StandIn server;
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        view.setTransportRisk(risk, "school-server");
        QSignalSpy loaded(&view, &ClassView::loaded);
        QVERIFY(loaded.wait(5000));
        const QLabel* status = view.statusLine();
        QCOMPARE(status->text(), line);
        QCOMPARE(status->accessibleName(), line);
        QCOMPARE(status->toolTip().contains("school-server"), !line.isEmpty());
        QCOMPARE(status->accessibleDescription(), status->toolTip());
        if (!line.isEmpty())
            QVERIFY2(status->toolTip().contains("sslmode=verify-full"), qPrintable(status->toolTip()));

        // The server away: its line first, the transport's kept below.
        server.problem = ClassProblem{ClassProblem::Kind::NoServer, {}};
        view.reloadButton()->click();
        QVERIFY(loaded.wait(5000));
        const QStringList lines = status->text().split('\n');
        QVERIFY2(lines.front().startsWith("クラスのサーバーに　つながりません（"), qPrintable(status->text()));
        QCOMPARE(lines.size(), line.isEmpty() ? 1 : 2);
        QCOMPARE(lines.back(), line.isEmpty() ? lines.front() : line);
    }

    // The class's answers with the class and the PC of each, after the record's own
    // columns; a server away is said, and no file is made.
    void exportWritesTheClassWithTwoColumnsMore()
    {
        // The local time's column says Tokyo's time.
#ifdef Q_OS_WIN
        QSKIP("the zone is set through TZ, which Windows programs do not read");
#endif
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

    // The list's names are the rows, a child yet to answer among them; the names with
    // answers the list lacks come after a line of their own. Without a list the
    // buttons are not there and every child is a row, as before.
    void theListsNamesAreTheRowsAndTheRestApart()
    {
        ListedStandIn server;
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy loaded(&view, &ClassView::loaded);
        QVERIFY(loaded.wait(5000));
        QTableWidget* grid = view.grid();
        QCOMPARE(rowNames(*grid),
                 (QStringList{"じろう", "はなこ", "リストに　ない　なまえ（「ひとつに　する」で　まとめられます）",
                              "たろう"}));
        QCOMPARE(view.apartRow(), 2);
        QCOMPARE(grid->columnSpan(2, 0), grid->columnCount());
        QCOMPARE(grid->item(0, 3)->background().color(), standingColour(FactStanding::NotAsked));
        QCOMPARE(grid->item(1, 3)->background().color(), standingColour(FactStanding::Known));
        QCOMPARE(grid->item(3, 8)->data(Qt::AccessibleTextRole).toString(), "たろう　７のだん　できる");
        QCOMPARE(view.quietLine()->text(), "こんしゅう　まだ　こたえていない　こ：たろう、じろう");
        QCOMPARE(view.childOfRow(2), nullptr);
        QCOMPARE(view.childOfRow(3)->name, "たろう");
        // The line over the names apart opens nothing; the row under it opens たろう.
        QSignalSpy opening(&view, &ClassView::childOpened);
        // The forecast is read on a thread of its own after the grid: the stand-in must
        // outlive it.
        QSignalSpy foretold(&view, &ClassView::childForecastRead);
        view.openChild(2);
        QCOMPARE(view.statusLine()->text(), QString()); // not "よみこんでいます…"
        view.openChild(3);
        QVERIFY(opening.wait(5000));
        QVERIFY(!foretold.isEmpty() || foretold.wait(5000));
        auto* window = opening.constFirst().value(0).value<QWidget*>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), "たろうの　きろく");
        window->close();

        StandIn unlisted;
        ClassView plain(unlisted.reader(), "3ねん1くみ");
        plain.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy plainLoaded(&plain, &ClassView::loaded);
        QVERIFY(plainLoaded.wait(5000));
        QCOMPARE(rowNames(*plain.grid()), (QStringList{"たろう", "はなこ"}));
        QCOMPARE(plain.apartRow(), -1);
        for (QPushButton* button :
             {plain.addNameButton(), plain.renameButton(), plain.mergeButton(), plain.removeNameButton()})
            QVERIFY(!button->isVisibleTo(&plain));
    }

    // Each of the list's buttons, on the chosen row: what it asks, what it hands the
    // server, and what the view says and shows after.
    void theListsButtonsChangeTheList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");  // the name typed, or chosen
        QTest::addColumn<bool>("confirmed"); // the answer to "よろしいですか"
        QTest::addColumn<int>("outcome");    // ClassListOutcome, as the server says
        QTest::addColumn<QString>("sent");   // the change handed over: kind, name, to
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("rows"); // after, the line between as "--"
        const int done = static_cast<int>(ClassListOutcome::Done);
        QTest::newRow("add a name") << "add" << -1 << "さくら" << false << done << "add さくら "
                                    << "さくら を　リストに　いれました"
                                    << QStringList{"さくら", "じろう", "はなこ", "--", "たろう"};
        QTest::newRow("add names one a line, blank lines and spaces dropped")
            << "add" << -1 << "さくら\n\n ゆき \nさくら\n"
            << false << done << "add さくら ; add ゆき "
            << "さくら を　リストに　いれました（ほかに　１にん）"
            << QStringList{"さくら", "じろう", "はなこ", "ゆき", "--", "たろう"};
        QTest::newRow("add, cancelled") << "add" << -1 << "" << false << done << ""
                                        << "" << QStringList{"じろう", "はなこ", "--", "たろう"};
        QTest::newRow("merge the name apart into a listed one")
            << "merge" << 3 << "はなこ" << true << done << "merge たろう はなこ"
            << "たろう を　はなこ に　まとめました" << QStringList{"じろう", "はなこ"};
        QTest::newRow("merge, not confirmed") << "merge" << 3 << "はなこ" << false << done << ""
                                              << "" << QStringList{"じろう", "はなこ", "--", "たろう"};
        QTest::newRow("rename to a name the class has")
            << "rename" << 0 << "はなこ" << false << static_cast<int>(ClassListOutcome::NameTaken)
            << "rename じろう はなこ"
            << "はなこ は　もう　クラスに　います。「ひとつに　する」で　まとめられます"
            << QStringList{"じろう", "はなこ", "--", "たろう"};
        QTest::newRow("remove a listed name: the answers show apart")
            << "remove" << 1 << "" << true << done << "remove はなこ "
            << "はなこ を　リストから　はずしました" << QStringList{"じろう", "--", "たろう", "はなこ"};
        QTest::newRow("remove a name the list lacks")
            << "remove" << 3 << "" << true << done << ""
            << "リストの　なまえを　えらんでください" << QStringList{"じろう", "はなこ", "--", "たろう"};
        QTest::newRow("remove with no row chosen")
            << "remove" << -1 << "" << true << done << ""
            << "リストの　なまえを　えらんでください" << QStringList{"じろう", "はなこ", "--", "たろう"};
    }
    void theListsButtonsChangeTheList()
    {
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, confirmed);
        QFETCH(int, outcome);
        QFETCH(QString, sent);
        QFETCH(QString, said);
        QFETCH(QStringList, rows);
        ListedStandIn server;
        server.outcome = static_cast<ClassListOutcome>(outcome);
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QStringList asked;
        view.setQuestions({[&](const QString& title, const QString&, const QString&) {
                               asked.append(title);
                               return typed;
                           },
                           [&](const QString& title, const QString&) {
                               asked.append(title);
                               return typed;
                           },
                           [&](const QString& title, const QString&, const QStringList& choices) {
                               asked.append(title + QStringLiteral("：") + choices.join(u'、'));
                               return typed;
                           },
                           [&](const QString&) {
                               asked.append(QStringLiteral("よろしいですか"));
                               return confirmed;
                           }});
        view.show();
        QSignalSpy loaded(&view, &ClassView::loaded);
        QVERIFY(loaded.wait(5000));
        QPushButton* pressed = button == "add"      ? view.addNameButton()
                               : button == "rename" ? view.renameButton()
                               : button == "merge"  ? view.mergeButton()
                                                    : view.removeNameButton();
        QVERIFY(pressed->isVisible());
        if (row >= 0)
            view.grid()->setCurrentCell(row, 0);
        else
            view.grid()->setCurrentCell(-1, -1);
        QSignalSpy edited(&view, &ClassView::listEdited);
        loaded.clear();
        QTest::mouseClick(pressed, Qt::LeftButton);
        if (!sent.isEmpty()) {
            QVERIFY(edited.wait(5000));
            QStringList handed;
            for (const ClassListEdit& edit : server.edits) {
                const QString kind = edit.kind == ClassListEdit::Kind::Add      ? "add"
                                     : edit.kind == ClassListEdit::Kind::Rename ? "rename"
                                     : edit.kind == ClassListEdit::Kind::Merge  ? "merge"
                                                                                : "remove";
                handed.append(kind + ' ' + edit.name + ' ' + edit.to);
            }
            QCOMPARE(handed.join("; "), sent);
            if (server.outcome == ClassListOutcome::Done)
                QVERIFY(loaded.wait(5000));
        } else {
            // Nothing is handed to the server's thread: the line says what it said at once.
            QVERIFY(edited.isEmpty());
        }
        if (button == "merge")
            QCOMPARE(asked.value(0), "ひとつに　する：じろう、はなこ");
        QCOMPARE(view.statusLine()->text(), said);
        QStringList shown = rowNames(*view.grid());
        if (view.apartRow() >= 0)
            shown[view.apartRow()] = "--";
        QCOMPARE(shown, rows);
    }

    // The first name of a list, with the class already answering: the children with
    // answers may join it at once, rather than all but one showing apart.
    void theFirstNameBeginsTheListWithTheClass_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("said");
        QTest::newRow("with the class") << true << QStringList{"じろう", "たろう", "はなこ"}
                                        << "じろう を　リストに　いれました（ほかに　２にん）";
        QTest::newRow("alone") << false << QStringList{"じろう", "--", "たろう", "はなこ"}
                               << "じろう を　リストに　いれました";
    }
    void theFirstNameBeginsTheListWithTheClass()
    {
        QFETCH(bool, confirmed);
        QFETCH(QStringList, rows);
        QFETCH(QString, said);
        ListedStandIn server;
        server.names.clear();
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QString question;
        view.setQuestions({{},
                           [](const QString&, const QString&) { return QStringLiteral("じろう"); },
                           {},
                           [&](const QString& asked) {
                               question = asked;
                               return confirmed;
                           }});
        QSignalSpy loaded(&view, &ClassView::loaded);
        QVERIFY(loaded.wait(5000));
        QCOMPARE(rowNames(*view.grid()), (QStringList{"たろう", "はなこ"}));
        QSignalSpy edited(&view, &ClassView::listEdited);
        loaded.clear();
        view.addNameButton()->click();
        QVERIFY(edited.wait(5000));
        QVERIFY(loaded.wait(5000));
        QCOMPARE(question,
                 "クラスの　なまえの　リストを　はじめます。いま　こたえの　ある　２にん（たろう、はなこ）も　"
                 "リストに　いれますか？");
        QStringList shown = rowNames(*view.grid());
        if (view.apartRow() >= 0)
            shown[view.apartRow()] = "--";
        QCOMPARE(shown, rows);
        QCOMPARE(view.statusLine()->text(), said);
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
        QSignalSpy foretold(&view, &ClassView::childForecastRead); // read after the grid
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
        QVERIFY(!foretold.isEmpty() || foretold.wait(5000));
    }

    // The child's grid says what the child's own きろく says of a week away, from the
    // answers with their times, read after the grid opened; without them, or with the
    // server failing for them, the grid stays without the line.
    void childsGridForetellsAWeekAway_data()
    {
        QTest::addColumn<bool>("withAnswers");
        QTest::addColumn<bool>("serverFails");
        QTest::addColumn<QString>("line");

        // ５×１ to ５×３ fast today, once each (0.55 each after a week, fast_calibration.h's
        // defaults): two of 81, from no first answer after a gap; of the check's 64 facts,
        // three recalled (FSRS), one point of 25.
        QTest::newRow("answered today")
            << true << false
            << "１しゅうかん　やすんだら　よそう：すらすら　２／８１こ、じかんチェック　１／２５てん（めやす）";
        QTest::newRow("no answers with their times") << false << false << "";
        QTest::newRow("the server fails for them") << true << true << "";
    }
    void childsGridForetellsAWeekAway()
    {
        QFETCH(bool, withAnswers);
        QFETCH(bool, serverFails);
        QFETCH(QString, line);
        StandIn server;
        if (withAnswers) {
            const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
            for (int b = 1; b <= 3; ++b)
                server.timed["はなこ"].push_back({b, "はなこ", now, now, Fact{5, b}, 5 * b, true, 1500,
                                                  AnswerOrder::Practice, AnswerActivity::Test});
        }
        if (serverFails)
            server.forecastProblem = ClassProblem{ClassProblem::Kind::NoServer, {}};
        ClassView view(server.reader(), "3ねん1くみ");
        view.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy loaded(&view, &ClassView::loaded);
        view.show();
        QTRY_COMPARE(loaded.size(), 1);
        QSignalSpy opening(&view, &ClassView::childOpened);
        QSignalSpy foretold(&view, &ClassView::childForecastRead);
        view.openChild(1);
        QVERIFY(opening.wait(5000));
        auto* opened = opening.front().front().value<QWidget*>();
        QVERIFY(opened);
        QTRY_COMPARE(foretold.size(), 1);
        QCOMPARE(foretold.front().front().value<QWidget*>(), opened);
        auto* forecastLine = opened->findChild<QLabel*>("ClassChildForecast");
        QCOMPARE(forecastLine ? forecastLine->accessibleName() : QString(), line);
        if (forecastLine)
            QCOMPARE(forecastLine->text(), line);
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestClassView)
#include "tst_class_view.moc"
