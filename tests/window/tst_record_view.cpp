// The きろく view over a record made for the case in a private folder: the grid's
// colours, what a screen reader hears of each fact, the tables' marks and かきだす.

#include "record/record_store.h"
#include "support/record_test_utils.h"
#include "record/recorder.h"
#include "ui/record_view/record_view.h"
#include "support/window_test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QInputDialog>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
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
    // Opened afresh for each answer and closed on return, so no store is left open on the file
    // when a case makes its Recorder.
    RecordStore store(path);
    // Tests are told apart by their start: quiz 1 starts at 10:01 UTC and quiz 3 at 10:03, so rows
    // written with the same number belong to one test.
    const QDateTime started = QDateTime::fromString("2026-12-01T10:00:00.000Z", Qt::ISODateWithMs).addSecs(60LL * quiz);
    // A wrong answer is the product plus one, so 6×6 is given as 37. The answer's own time is now,
    // which is why the cases expect today's date. A QVERIFY that fails here marks the case failed
    // but returns from this helper alone; the caller goes on.
    QVERIFY(!store.append(
        {learner, QDateTime::currentDateTimeUtc(), started, {a, b}, correct ? a * b : a * b + 1, correct, ms}));
}

// Hands each modal dialog that opens, as it opens, to `answer`, until the test's
// function ends: the code that opened it waits in its exec() meanwhile.
void answerDialogs(const std::function<void(QDialog*)>& answer)
{
    // One timer is shared by all calls, so a second call replaces the first one's handler instead
    // of leaving two to answer the same dialog. On the first call the pointer is null and the
    // delete does nothing.
    static QPointer<QTimer> timer;
    delete timer;
    timer = new QTimer;
    timer->setInterval(10);
    // The timer goes on firing inside a dialog's exec(), which is how a dialog gets answered while
    // the click that opened it is still waiting. `seen` is a QPointer, so it turns null when its
    // dialog is destroyed, and a later dialog at the same address still counts as new.
    QObject::connect(timer, &QTimer::timeout, [answer, seen = QPointer<QDialog>()]() mutable {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == seen || !dialog->isVisible())
            return;
        // Set before `answer` runs: if the answer lets events through, or leaves the dialog open,
        // the next tick must not hand over the same dialog again.
        seen = dialog;
        answer(dialog);
    });
    timer->start();
}

// Counts CRLF line ends, so the header line is in the total: 13 answers give 14. A file that
// cannot be opened gives -1, which no expected count equals.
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
        write(path, "はなこ", 3, 3, true, 5000, 3);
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
        // The answers were written today.
        const QString today = answeredOn(QDateTime::currentMSecsSinceEpoch(), QDate::currentDate());
        QCOMPARE(view->cell(7, 8)->accessibleDescription(),
                 "すらすら　こたえた　３かい、せいかい　３かい、じかん（まんなか）　１．０びょう、さいご　" + today);
        // The pointer on a cell shows what a screen reader hears (a click shows the
        // same tooltip, which Qt's offscreen platform does not draw).
        QCOMPARE(view->cell(7, 8)->toolTip(), "７×８　" + view->cell(7, 8)->accessibleDescription());
        QVERIFY(view->everyoneBox()->toolTip().contains("かきだす"));
        // Table 7 was perfect in one test: its cells are green beside its mark.
        QCOMPARE(view->cell(7, 1)->standing(), FactStanding::Known);
        QCOMPARE(view->cell(3, 3)->standing(), FactStanding::Fluent);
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
        QCOMPARE(lineCount(csvPath), 1 + 13);
        view->everyoneBox()->setChecked(true);
        QTest::mouseClick(view->exportButton(), Qt::LeftButton);
        QTRY_COMPARE(exported.count(), 2);
        QCOMPARE(lineCount(csvPath), 1 + 14);
        QVERIFY(view->statusLine()->text().contains(QDir::toNativeSeparators(csvPath)));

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
        // On the stack, unlike in theRecordView(): closing a view deletes it, so a case that holds
        // one this way must not close it.
        RecordView view(recorder, learner, nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The bound for both rows: without shortening, a label of 157 wide characters would push
        // the window far beyond it.
        QVERIFY2(view.width() < 800, qPrintable(QString::number(view.width())));
        QCOMPARE(view.nameLine()->toolTip(), "なまえ：" + learner);
        QCOMPARE(view.nameLine()->accessibleName(), "なまえ：" + learner);
        QCOMPARE(view.nameLine()->text() == "なまえ：" + learner, !shortened);
        QCOMPARE(view.nameLine()->text().endsWith("…"), shortened);
    }

    // "クラス" shows only where a class server is set, and opens the class's view over
    // the きろく view.
    void classButtonOnlyWithAClassServer()
    {
        QTemporaryDir dir;
        Recorder recorder(dir.path() + "/record.sqlite");
        RecordView view(recorder, "はなこ", nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Checked before an opener is set, so the button's appearance below can be put down to
        // setClassViewOpener() alone.
        QVERIFY(!view.classButton()->isVisible());
        QList<QWidget*> openedOver;
        view.setClassViewOpener([&](QWidget* over) { openedOver.append(over); });
        QVERIFY(view.classButton()->isVisible());
        QCOMPARE(view.classButton()->accessibleName(), "クラスの　きろく");
        view.classButton()->click();
        // Comparing the whole list checks two things: one click opens once, and the view passes
        // itself as the window to open over.
        QCOMPARE(openedOver, QList<QWidget*>{&view});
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
        // Each kana takes three bytes in UTF-8, so the whole name would need 471 bytes. Cut to 40
        // kana, the file name is 9 + 120 + 3 + 4 = 136 bytes with its prefix, ellipsis and ending.
        QTest::newRow("157 kana, shortened") << QString(157, u'あ') << "tamireso-" + QString(40, u'あ') + "….csv";
        // 39 kana and two emoji are 43 UTF-16 units. A cut at 40 would keep half of the first
        // emoji's surrogate pair, so the name stops at 39.
        QTest::newRow("a pair of surrogates is not cut") << QString(39, u'あ') + "😀😀"
                                                         << "tamireso-" + QString(39, u'あ') + "….csv";
    }
    void suggestedFileNameFitsAFileSystem()
    {
        QFETCH(QString, learner);
        QTEST(suggestedCsvName(learner), "suggested");
        // Measured in bytes, not characters, because common Linux file systems limit a name to 255
        // bytes.
        QVERIFY(suggestedCsvName(learner).toUtf8().size() <= 255);
    }

    void answeredOnSaysTheDayAsAChildReadsIt_data()
    {
        QTest::addColumn<QDateTime>("answered"); // local time
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("says");
        const QDate today(2026, 12, 17);
        QTest::newRow("this year: the month and the day")
            << QDateTime(QDate(2026, 12, 17), QTime(9, 30)) << today << "１２がつ１７にち";
        QTest::newRow("one digit each") << QDateTime(QDate(2026, 1, 5), QTime(9, 30)) << today << "１がつ５にち";
        // A minute before midnight, local time: west of Greenwich this moment is already 2026 in
        // UTC, so a day worked out in UTC would lose the year there.
        QTest::newRow("a year before: with its year")
            << QDateTime(QDate(2025, 12, 31), QTime(23, 59)) << today << "２０２５ねん１２がつ３１にち";
    }
    void answeredOnSaysTheDayAsAChildReadsIt()
    {
        QFETCH(QDateTime, answered);
        QFETCH(QDate, today);
        QTEST(answeredOn(answered.toMSecsSinceEpoch(), today), "says");
    }

    // What the tooltip says stays in the line under the grid for the cell the pointer
    // rests on, the one clicked, or the one the keyboard reached.
    void aCellShowsItsFiguresUnderTheGrid_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the pointer resting on it") << "hover";
        QTest::newRow("a click") << "click";
        QTest::newRow("the keyboard's focus") << "focus";
    }
    void aCellShowsItsFiguresUnderTheGrid()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "はなこ", 7, 8, true, 1000, 1);
        Recorder recorder(path);
        RecordView view(recorder, "はなこ", nullptr);
        // Away from where the last case left it, over the grid.
        QCursor::setPos(0, 0);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.isLoaded());
        // cell() gives a const pointer, while sending events and setting the focus need a mutable
        // one.
        auto* cell = const_cast<FactCell*>(view.cell(7, 8));
        // The line must not show this cell's figures beforehand, or the check after the action
        // would pass without it.
        QVERIFY(view.figuresLine()->text() != cell->figuresLine());
        if (how == "hover") {
            QTest::mouseMove(cell);
        } else if (how == "click") {
            QTest::mouseClick(cell, Qt::LeftButton);
        } else {
            // A widget gets the keyboard focus only in an active window, hence the wait before
            // setFocus().
            view.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&view));
            // Starting one cell earlier makes Tab do the moving, so this also checks that the tab
            // order goes from 7×7 to 7×8.
            const_cast<FactCell*>(view.cell(7, 7))->setFocus();
            QTest::keyClick(&view, Qt::Key_Tab);
            QVERIFY(cell->hasFocus());
        }
        QTRY_COMPARE(view.figuresLine()->text(), cell->figuresLine());
        QVERIFY(cell->figuresLine().startsWith("７×８　できる　こたえた　１かい"));
        QVERIFY(cell->figuresLine().contains("さいご　"));
    }

    // Renaming, as a parent would: a new name, a name that has answers (asked first,
    // いいえ chosen), only spaces, and a name a class server already holds.
    void renaming_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");       // はなこ's answers are on a class server
        QTest::addColumn<QString>("asked");   // the question, empty for none
        QTest::addColumn<bool>("join");       // はい to it
        QTest::addColumn<QString>("learner"); // whose record the view shows after
        QTest::addColumn<int>("asked78");     // her 7×8, answered so many times
        QTest::addColumn<QString>("says");

        const QString joinQuestion = "たろう の　きろくは　もう　あります。はなこ の　きろくと　ひとつに　しますか？";
        QTest::newRow("a new name") << "はな" << false << "" << false << "はな" << 3 << "なまえを　はな に　かえました";
        QTest::newRow("a name with answers, joined")
            << "たろう" << false << joinQuestion << true << "たろう" << 5 << "たろう の　きろくに　まとめました";
        QTest::newRow("a name with answers, not joined")
            << "たろう" << false << joinQuestion << false << "はなこ" << 3 << "";
        QTest::newRow("only spaces: refused")
            << "　 " << false << "" << false << "はなこ" << 3 << "なまえが　ありません。もじを　いれてください";
        QTest::newRow("answers on a class server: refused")
            << "はな" << true << "" << false << "はなこ" << 3
            << "はなこ "
               "の　きろくは　クラスの　サーバーに　おくりました。なまえは　せんせいが　クラスの　なまえの　リストで　"
               "かえます";
    }
    void renaming()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        QFETCH(bool, join);
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        for (int quiz = 1; quiz <= 3; ++quiz)
            write(path, "はなこ", 7, 8, true, 1000, quiz);
        write(path, "たろう", 7, 8, true, 1000, 4);
        write(path, "たろう", 7, 8, true, 1000, 5);
        if (sent)
            queryRecord(path, "INSERT INTO class_sent (server, through_id) VALUES ('kuku.example', 1)");
        Recorder recorder(path);
        RecordView view(recorder, "はなこ", nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.isLoaded());
        QCOMPARE(view.renameButton()->text(), "なまえを　かえる");
        QVERIFY(view.renameButton()->isEnabled());

        QSignalSpy renamed(&recorder, &Recorder::learnerRenamed);
        QString question;
        QString focused;
        answerDialogs([&](QDialog* dialog) {
            if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
                input->setTextValue(typed);
                input->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                question = box->text();
                focused = qobject_cast<QPushButton*>(box->focusWidget())
                              ? box->focusWidget()->property("text").toString()
                              : QString();
                const QString button = join ? "はい" : "いいえ";
                for (QAbstractButton* each : box->buttons())
                    if (each->text() == button)
                        each->click();
            }
        });
        QTest::mouseClick(view.renameButton(), Qt::LeftButton);
        QFETCH(QString, asked);
        QTRY_COMPARE(renamed.count(), asked.isEmpty() || !join ? 1 : 2);
        QFETCH(QString, learner);
        QTRY_COMPARE(view.learner(), learner);
        QTRY_VERIFY(view.isLoaded());
        QFETCH(int, asked78);
        QTRY_VERIFY2(view.cell(7, 8)->accessibleDescription().contains(QStringLiteral("こたえた　") +
                                                                       QChar(char16_t(u'０' + asked78)) + "かい"),
                     qPrintable(view.cell(7, 8)->accessibleDescription()));
        QCOMPARE(question, asked);
        if (!asked.isEmpty())
            QCOMPARE(focused, "いいえ");
        QTEST(view.statusLine()->text(), "says");
        QCOMPARE(view.nameLine()->text(), "なまえ：" + learner);
    }

    // Removing asks first, says how many answers go, いいえ chosen; はい removes them.
    void removingAsksWithTheCount()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        for (int b = 1; b <= 9; ++b)
            write(path, "はなこ", 7, b, true, 1000, 1);
        // 6×2 is answered wrong, and the question must count it too: 9 + 3 = 12 for はなこ, 13 in the
        // file with たろう's.
        for (int b = 1; b <= 3; ++b)
            write(path, "はなこ", 6, b, b != 2, 1000, 2);
        write(path, "たろう", 1, 1, true, 100, 3);
        Recorder recorder(path);
        RecordView view(recorder, "はなこ", nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.isLoaded());
        QCOMPARE(view.removeButton()->accessibleName(), "きろくを　けす");

        QStringList questions;
        bool press = false; // はい; else Enter on what is focused
        answerDialogs([&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box)
                return;
            questions.append(box->text());
            if (!press) {
                // Enter goes to whatever has the focus, so this tests that the button chosen
                // beforehand is the harmless one.
                QTest::keyClick(box->focusWidget(), Qt::Key_Return);
                return;
            }
            for (QAbstractButton* each : box->buttons())
                if (each->text() == "はい")
                    each->click();
        });
        QTest::mouseClick(view.removeButton(), Qt::LeftButton);
        QTRY_COMPARE(questions.size(), 1);
        QCOMPARE(questions.first(), "はなこ の　きろく（１２もん）を　けします。よろしいですか？");
        // Enter chose いいえ: nothing went.
        QTest::qWait(50);
        // Nothing signals that a removal did not happen, so the case waits a moment first, to give
        // a mistaken one time to reach the file.
        QCOMPARE(answerCount(path), 13);

        // Made after the declined round, so that the one signal counted below belongs to the
        // removal.
        QSignalSpy learners(&recorder, &Recorder::learnersRead);
        press = true;
        answerDialogs([&](QDialog* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                for (QAbstractButton* each : box->buttons())
                    if (each->text() == "はい")
                        each->click();
        });
        QTest::mouseClick(view.removeButton(), Qt::LeftButton);
        QTRY_COMPARE(learners.count(), 1);
        QCOMPARE(learners.first().first().toStringList(), QStringList{"たろう"});
        QCOMPARE(answerCount(path), 1);
        QCOMPARE(view.statusLine()->text(), "はなこ の　きろく（１２もん）を　けしました");
        // The view stays open on the learner it has just removed, and so has to empty its cells
        // and marks and turn off the buttons that need a record.
        QCOMPARE(view.cell(7, 1)->standing(), FactStanding::NotAsked);
        QVERIFY(view.passedMark(7)->text().isEmpty());
        QVERIFY(!view.removeButton()->isEnabled());
        QVERIFY(!view.renameButton()->isEnabled());
    }

    // The colours by the grid's one rule (the class's view and the printed page take the
    // same), the recitation-chain mark and the most frequent confusions, each said to a
    // screen reader.
    void fluencyChainsAndConfusions()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        {
            RecordStore store(path);
            const QDateTime at = QDateTime::currentDateTimeUtc();
            const auto add = [&](int a, int b, int given, qint64 ms, AnswerOrder order) {
                QVERIFY(!store.append({"はなこ", at, at, {a, b}, given, given == a * b, ms, order}));
            };
            for (int i = 0; i < 3; ++i)
                add(2, 3, 6, 900, AnswerOrder::Random); // すらすら
            add(3, 3, 9, 5000, AnswerOrder::Random);    // できる
            add(4, 4, 16, 9000, AnswerOrder::Random);   // right, but slow
            add(5, 5, 25, 56000, AnswerOrder::Random);  // walked away, and so slow
            add(7, 8, 48, 2000, AnswerOrder::Random);   // confused with ６×８, three times
            add(7, 8, 48, 2000, AnswerOrder::Random);
            add(7, 8, 63, 2000, AnswerOrder::Random);
            add(7, 8, 48, 2000, AnswerOrder::Random);
            add(6, 7, 42, 1500, AnswerOrder::Ascending); // quick up the table, slow out of order
            add(6, 7, 42, 8000, AnswerOrder::Random);
        }
        Recorder recorder(path);
        RecordView view(recorder, "はなこ", nullptr);
        view.show();
        QTRY_VERIFY(view.isLoaded());
        QCOMPARE(view.cell(2, 3)->standing(), FactStanding::Known);
        QCOMPARE(view.cell(3, 3)->standing(), FactStanding::Fluent);
        QCOMPARE(view.cell(4, 4)->standing(), FactStanding::Slow);
        QCOMPARE(view.cell(5, 5)->standing(), FactStanding::Slow);
        QCOMPARE(view.cell(7, 8)->standing(), FactStanding::Missed);
        QCOMPARE(view.cell(6, 7)->standing(), FactStanding::Slow);
        QVERIFY(view.cell(3, 3)->accessibleDescription().startsWith("できる　"));
        QVERIFY(view.cell(4, 4)->accessibleDescription().startsWith("ゆっくり　"));

        QCOMPARE(view.cell(6, 7)->chainText(), "のぼりなら　できる");
        QVERIFY(view.cell(6, 7)->accessibleDescription().endsWith("、のぼりなら　できる"));
        QVERIFY(view.cell(3, 3)->chainText().isEmpty());

        QVERIFY(view.confusionsLine()->isVisible());
        QCOMPARE(view.confusionsLine()->accessibleName(),
                 "よく　ある　まちがい：７×８を　４８と　まちがえる（３かい）、７×８を　６３と　まちがえる（１かい）");
        // ２×３ fast on one day only (0.55 after a week) and four facts never fast (0.23
        // each): about one of them comes at once after a week away.
        QVERIFY(view.forecastLine()->isVisible());
        QVERIFY2(view.forecastLine()->accessibleName().startsWith(
                     "１しゅうかん　やすんだら　よそう：すらすら　１／８１こ、じかんチェック　"),
                 qPrintable(view.forecastLine()->accessibleName()));
    }

    void aLearnerWithoutANameIsShownAsNashi()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "", 3, 3, true, 500);
        Recorder recorder(path);
        RecordView view(recorder, QString(), nullptr);
        QTRY_VERIFY(view.isLoaded());
        QCOMPARE(view.cell(3, 3)->standing(), FactStanding::Fluent);
        QCOMPARE(learnerCaption(QString()), "なし");
    }
};

// The class is declared in a .cpp file, so moc's output for it has to be included below, after the
// class; without it the meta-object is missing at link time.
TAMIRESO_WINDOW_TEST_MAIN_WITH_PRIVATE_HOME(TestRecordView)

#include "tst_record_view.moc"
