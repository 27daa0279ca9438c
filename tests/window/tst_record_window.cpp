// The record in the test window: "なまえ" on the start page, the status line, the
// きろく view and "にがてなもんだい", over records made for each case in a private
// folder.

#include "record/record_store.h"
#include "support/record_test_utils.h"
#include "record/recorder.h"
#include "quiz/quiz.h"
#include "ui/quiz_window/answer_field.h"
#include "ui/quiz_window/fitted_label.h"
#include "ui/quiz_window/quiz_question_page.h"
#include "ui/quiz_window/quiz_results_page.h"
#include "ui/quiz_window/quiz_start_page.h"
#include "ui/quiz_window/quiz_window.h"
#include "ui/quiz_window/practice_panel.h"
#include "ui/quiz_window/record_panel.h"
#include "ui/quiz_window/window_record.h"
#include "ui/record_view/record_view.h"
#include "support/drill_fakes.h"
#include "support/window_test_main.h"

#include <QAccessible>
#include <QListView>
#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace tamireso;
using tamireso::testing::filledRecitationTable;

namespace {

// Builds the question set from table 2 alone. The choices hold a flag for ascending and one for
// random, so Descending is expressed by leaving both false; a further order added to OrderButton
// would also arrive here as descending.
QuizSet tableTwo(OrderButton order = OrderButton::Ascending)
{
    TableChoices choices;
    choices.singleTable[2] = true;
    choices.ascending = order == OrderButton::Ascending;
    choices.random = order == OrderButton::Random;
    return QuizSet::fromChoices(choices);
}

// Answers written straight into the record: `learner` answered a×b in `ms`, right or
// not, in a test that started at `quiz` minutes past a fixed hour.
void write(const QString& path, const QString& learner, int a, int b, bool correct, qint64 ms, int quiz = 0)
{
    // The store is local to the call, so it is closed again before a test opens its own recorder
    // on the same path.
    RecordStore store(path);
    const QDateTime started = QDateTime::fromString("2026-12-01T10:00:00.000Z", Qt::ISODateWithMs).addSecs(60LL * quiz);
    // append gives back something that tests true on failure. A wrong answer is stored as the
    // product plus one, so 7×8 marked wrong is kept as 57. The answered time is the present moment
    // while the start time is fixed, so successive calls are told apart by when they were made.
    // QVERIFY returns from this helper alone: a failed write marks the test as failed, but the
    // test's later lines still run.
    QVERIFY(!store.append(
        {learner, QDateTime::currentDateTimeUtc(), started, {a, b}, correct ? a * b : a * b + 1, correct, ms}));
}

// The test window with the record's panel, over a record at `path`.
struct RecordRig {
    explicit RecordRig(const QString& path, const QuizSet& set = tableTwo())
        : recorder(path), window(set, filledRecitationTable(), nullptr)
    {
        panel = new RecordPanel(window, recorder);
        recordWindow(window, recorder, [this] { return panel->learner(); });
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // Types the answer into the field once its question is on screen (its time runs
    // from its first paint), gives it, then goes on to the next question.
    bool answer(int value)
    {
        QSignalSpy checked(&window, &QuizWindow::answerChecked);
        if (!QTest::qWaitFor(
                [this] { return window.quiz() != nullptr && window.quiz()->phase() == QuizPhase::Asking; }))
            return false;
        QTest::qWait(50);
        QTest::keyClicks(window.questionPage().answerField(), QString::number(value));
        QTest::keyClick(window.questionPage().answerField(), Qt::Key_Return);
        if (!QTest::qWaitFor([&checked] { return !checked.isEmpty(); }))
            return false;
        QTest::keyClick(window.questionPage().answerField(), Qt::Key_Return);
        return true;
    }

    // Members are built in this order and destroyed in reverse, so the recorder is there before
    // the window and outlives it. Keep it first.
    Recorder recorder;
    QuizWindow window;
    RecordPanel* panel = nullptr;
};

} // namespace

class TestRecordWindow : public QObject {
    Q_OBJECT

private slots:
    void namesUsedBeforeWithTheLastChosen()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "はなこ", 2, 2, true, 900);
        write(path, "", 2, 3, true, 900);
        write(path, "たろう", 2, 4, true, 900);
        RecordRig rig(path);
        QVERIFY(rig.show());
        QComboBox* names = rig.panel->nameBox();
        // The list is waited for rather than read at once. It is expected newest first, so the
        // order is the reverse of the three writes, with the nameless answer shown as "なし".
        QTRY_COMPARE(names->count(), 3);
        QCOMPARE(names->itemText(0), "たろう");
        QCOMPARE(names->itemText(1), "なし");
        QCOMPARE(names->itemText(2), "はなこ");
        // On a shared computer the last child is not taken for the next: no name is
        // chosen, and "なし" is a hint that typing replaces.
        QCOMPARE(names->currentText(), "");
        QCOMPARE(names->lineEdit()->placeholderText(), "なし");
        QCOMPARE(rig.panel->learner(), QString());
        QCOMPARE(names->accessibleName(), "なまえ");
        names->lineEdit()->setFocus();
        QTest::keyClicks(names->lineEdit(), "Jiro");
        // A name with no answers yet is accepted as typed; it need not be in the list.
        QCOMPARE(rig.panel->learner(), "Jiro");
        names->setCurrentIndex(0);
        QCOMPARE(rig.panel->learner(), "たろう");
        names->setCurrentIndex(1); // "なし" from the list
        // Setting the index from code does not emit textActivated, which Qt keeps for a user's
        // choice, so it is emitted by hand. The text is "なし" at that moment and must end up as an
        // empty name, not as a learner called "なし".
        emit names->textActivated(names->currentText());
        QCOMPARE(names->currentText(), "");
        QCOMPARE(rig.panel->learner(), QString());
        // Ten kana fit in the field.
        QVERIFY(names->lineEdit()->width() >= names->fontMetrics().horizontalAdvance(QString(10, u'あ')));
    }

    // A name typed is the name typed: hana (はな typed in rōmaji, as the test's keys can)
    // never becomes hanachan, whose record it is not; the names used before stay one
    // click away in the list.
    void aNameIsNeverCompletedForTheChild()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "hanachan", 2, 2, true, 900);
        RecordRig rig(path);
        QVERIFY(rig.show());
        QComboBox* names = rig.panel->nameBox();
        QTRY_COMPARE(names->count(), 2);
        names->lineEdit()->setFocus();
        QTest::keyClicks(names->lineEdit(), "hana");
        QCOMPARE(names->lineEdit()->text(), "hana");
        QCOMPARE(rig.panel->learner(), "hana");
        QVERIFY(names->findText("hanachan") >= 0);
    }

    // Renamed in the きろく view, the learner chosen on the start page is the new name,
    // and the list of names says so.
    void aRenameReachesTheStartPage()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "はなこ", 2, 2, true, 900);
        write(path, "たろう", 2, 4, true, 900);
        RecordRig rig(path);
        QVERIFY(rig.show());
        QComboBox* names = rig.panel->nameBox();
        // Two names were written, yet three entries are expected: "なし" is offered even when no
        // answer is nameless.
        QTRY_COMPARE(names->count(), 3);
        names->setEditText("はなこ");
        rig.recorder.renameLearner("はなこ", "はな", false);
        QTRY_COMPARE(rig.panel->learner(), "はな");
        // findText matches whole entries by default, so "はな" is not found by way of "はなこ", and
        // this waits for the renamed entry itself.
        QTRY_VERIFY(names->findText("はな") >= 0);
        QCOMPARE(names->findText("はなこ"), -1);
    }

    // A PC of a class offers the names its teacher keeps on the server after the
    // record's own, each once, and keeps offering them when the record's names are
    // read again.
    void theClassListsNamesAreOffered()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "はなこ", 2, 2, true, 900);
        write(path, "たろ", 2, 4, true, 900);
        RecordRig rig(path);
        QVERIFY(rig.show());
        QComboBox* names = rig.panel->nameBox();
        QTRY_COMPARE(names->count(), 3);
        rig.panel->setClassNames({"じろう", "はなこ"});
        const auto items = [names] {
            QStringList texts;
            for (int i = 0; i < names->count(); ++i)
                texts.append(names->itemText(i));
            return texts;
        };
        QCOMPARE(items(), (QStringList{"たろ", "はなこ", "じろう", "なし"}));
        QCOMPARE(rig.panel->nameButtons().size(), 3);
        QCOMPARE(names->currentText(), "");
        rig.recorder.renameLearner("たろ", "たろう", false);
        QTRY_COMPARE(items(), (QStringList{"たろう", "はなこ", "じろう", "なし"}));
        rig.panel->setClassNames({});
        QCOMPARE(items(), (QStringList{"たろう", "はなこ", "なし"}));
    }

    void noRecordYet()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/none/record.sqlite";
        RecordRig rig(path);
        QVERIFY(rig.show());
        QTRY_COMPARE(rig.panel->nameBox()->count(), 1);
        QCOMPARE(rig.panel->nameBox()->currentText(), "");
        // Showing the window and listing the names must not create the record's folder.
        QVERIFY(!QFileInfo::exists(dir.path() + "/none"));
    }

    void enterStartsTheTestWhicheverControlHasTheFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("きろく") << "record";
        QTest::newRow("にがてなもんだい") << "weak";
        QTest::newRow("はじめる") << "start";
    }
    void enterStartsTheTestWhicheverControlHasTheFocus()
    {
        QFETCH(QString, focus);
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        RecordRig rig(path);
        QVERIFY(rig.show());
        QWidget* control = focus == "names"    ? static_cast<QWidget*>(rig.panel->nameBox()->lineEdit())
                           : focus == "record" ? rig.panel->recordButton()
                           : focus == "weak"   ? rig.panel->weakFactsButton()
                                               : rig.window.startPage().startButton();
        rig.panel->nameBox()->setEditText("じろう, \"J\"");
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);

        // The answers are the typed name's.
        QSignalSpy saved(&rig.recorder, &Recorder::answersSaved);
        QVERIFY(rig.answer(2));
        QVERIFY(rig.answer(5));
        QTRY_COMPARE(saved.count(), 2);
        QCOMPARE(queryRecordLearners(path), (QStringList{"じろう, \"J\"", "じろう, \"J\""}));
    }

    // Enter in なまえ never starts the test: with a name typed it goes on to that
    // name's "きょうのれんしゅう"; with none it does nothing.
    void enterInTheNameGoesOnToPractice()
    {
        QTemporaryDir dir;
        RecordRig rig(dir.path() + "/record.sqlite");
        QVERIFY(rig.show());
        QLineEdit* field = rig.panel->nameBox()->lineEdit();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
        QCOMPARE(QApplication::focusWidget(), rig.panel->nameBox());
        QTest::keyClicks(field, "Jiro");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
        QCOMPARE(QApplication::focusWidget(), rig.panel->practice().practiceButton());
        QCOMPARE(rig.panel->learner(), "Jiro");
    }

    // Each answer is kept with the way its test asked: the order buttons' order, or a
    // list given as it is.
    void orderIsKeptWithEachAnswer_data()
    {
        QTest::addColumn<OrderButton>("order");
        QTest::addColumn<bool>("weakFacts");
        QTest::addColumn<AnswerOrder>("kept");
        QTest::newRow("のぼり九九") << OrderButton::Ascending << false << AnswerOrder::Ascending;
        QTest::newRow("くだり九九") << OrderButton::Descending << false << AnswerOrder::Descending;
        QTest::newRow("バラ九九") << OrderButton::Random << false << AnswerOrder::Random;
        // The set is built as ascending here, so a result of FixedList shows that the list's own
        // order wins over the one chosen with the buttons.
        QTest::newRow("にがてなもんだい") << OrderButton::Ascending << true << AnswerOrder::FixedList;
    }
    void orderIsKeptWithEachAnswer()
    {
        QFETCH(OrderButton, order);
        QFETCH(bool, weakFacts);
        QFETCH(AnswerOrder, kept);
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        // Gives はなこ a fact to practise; without it the "にがてなもんだい" row would have no test to start.
        write(path, "はなこ", 2, 2, false, 900);
        RecordRig rig(path, tableTwo(order));
        QVERIFY(rig.show());
        QTRY_VERIFY(rig.panel->nameBox()->count() > 0);
        rig.panel->nameBox()->setEditText("はなこ");
        QSignalSpy saved(&rig.recorder, &Recorder::answersSaved);
        if (weakFacts)
            QTest::mouseClick(rig.panel->weakFactsButton(), Qt::LeftButton);
        else
            rig.window.startPage().startButton()->click();
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        // The value need not be right: in the random row the first question is unknown, and what
        // is compared is the order kept, not the result.
        QVERIFY(rig.answer(4));
        QTRY_COMPARE(saved.count(), 1);
        std::vector<AnswerOrder> orders;
        RecordStore store(path);
        // はなこ has two answers by now, the one written above and the one just given. A single entry
        // is expected, so the 1 has to limit the read to the newest.
        QVERIFY(!store.answers("はなこ", 1, [&](const StoredAnswer& answer) {
            orders.push_back(answer.order);
            return true;
        }));
        QCOMPARE(orders, std::vector<AnswerOrder>{kept});
    }

    void weakFacts_data()
    {
        QTest::addColumn<QString>("learner");
        QTest::addColumn<QString>("asked"); // the facts of the test that starts, or "" for none
        QTest::newRow("the missed, then the slow; できる is not weak") << "はなこ"
                                                                       << "7x8, 3x3";
        QTest::newRow("a learner with no record") << "だれか"
                                                  << "";
    }
    void weakFacts()
    {
        QFETCH(QString, learner);
        QFETCH(QString, asked);
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "はなこ", 2, 2, true, 900);
        write(path, "はなこ", 3, 3, true, 7000);
        write(path, "はなこ", 4, 4, true, 5000);
        write(path, "はなこ", 7, 8, false, 800);
        write(path, "たろう", 9, 9, false, 800);
        RecordRig rig(path);
        QVERIFY(rig.show());
        QTRY_COMPARE(rig.panel->nameBox()->count(), 3);
        rig.panel->nameBox()->setEditText(learner);
        QTest::mouseClick(rig.panel->weakFactsButton(), Qt::LeftButton);
        if (asked.isEmpty()) {
            QTRY_VERIFY(!rig.panel->noteLine()->text().isEmpty());
            QVERIFY(rig.panel->noteLine()->text().contains(learner));
            QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
            return;
        }
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        QStringList facts;
        for (const Fact& fact : rig.window.quiz()->facts())
            facts.append(QStringLiteral("%1x%2").arg(fact.multiplicand).arg(fact.multiplier));
        QCOMPARE(facts.join(", "), asked);
    }

    // While a question is asked, nothing of the start page is said to be on screen: a
    // screen reader walking the window meets the question, not the name list's "なし".
    void theStartPageIsNotShownDuringAQuestion()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "はなこ", 2, 2, true, 900);
        RecordRig rig(path);
        QVERIFY(rig.show());
        QTRY_COMPARE(rig.panel->nameBox()->count(), 2);
        const auto* rows = qobject_cast<QListView*>(rig.panel->nameBox()->view());
        QVERIFY(!rows->isRowHidden(1)); // on the start page the list is whole
        rig.window.start();
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        QStringList shown;
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node, int depth) {
            if (node == nullptr || depth > 40)
                return;
            if (!node->state().invisible && node->text(QAccessible::Name) == "なし")
                shown.append(QString::number(node->role()));
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i), depth + 1);
        };
        walk(QAccessible::queryAccessibleInterface(&rig.window), 0);
        QCOMPARE(shown, QStringList());
    }

    void statusLine_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("starts");
        QTest::newRow("a path through a file") << "file/record.sqlite"
                                               << "きろくできません：";
        QTest::newRow("a damaged record") << "damaged.sqlite"
                                          << "きろくがこわれていたので";
    }
    void statusLine()
    {
        QFETCH(QString, place);
        QFETCH(QString, starts);
        QTemporaryDir dir;
        for (const char* name : {"file", "damaged.sqlite"}) {
            QFile file(dir.path() + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The length is passed because the header ends in a zero byte, at which a plain C
            // string would stop: 15 characters and the zero make 16. The damaged file thus opens
            // like an SQLite database and fails on what follows. Each file is closed at the end of
            // its turn, before the recorder looks at it.
            file.write(QByteArray("SQLite format 3\0", 16) + "and then no database at all");
        }
        RecordRig rig(dir.path() + "/" + place);
        QVERIFY(rig.show());
        QTest::mouseClick(rig.window.startPage().startButton(), Qt::LeftButton);
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        QVERIFY(rig.answer(2));
        QVERIFY(rig.answer(4));
        QTRY_VERIFY(rig.window.statusLine()->text().startsWith(starts));
        // Kept to show that a further answer neither clears nor changes the message.
        const QString line = rig.window.statusLine()->text();
        QVERIFY(rig.answer(6));
        QCOMPARE(rig.window.page(), QuizWindow::Page::Question); // the test goes on
        QCOMPARE(rig.window.statusLine()->text(), line);
    }

    // A place the answers cannot go is said as the test window opens, on the start
    // page, before a child answers in vain; nothing is created to find out.
    void cannotRecordIsSaidBeforeTheFirstAnswer_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("says");
        QTest::newRow("a read-only folder") << "readonly/record.sqlite"
                                            << "readonly にかきこめません";
        QTest::newRow("a path through a file") << "file/record.sqlite"
                                               << "file はフォルダーではありません";
        QTest::newRow("someone else's file") << "file"
                                             << "file は Tamireso のきろくではありません";
        QTest::newRow("a folder") << "readonly"
                                  << "readonly はフォルダーです";
    }
    void cannotRecordIsSaidBeforeTheFirstAnswer()
    {
        QFETCH(QString, place);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("readonly"));
        QFile file(dir.path() + "/file");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("learner,answered_at\n");
        file.close();
        QVERIFY(::chmod(qPrintable(dir.path() + "/readonly"), 0555) == 0);
        const auto writable = qScopeGuard([&dir] { ::chmod(qPrintable(dir.path() + "/readonly"), 0755); });
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const WithoutRootsOverride asTheUser;
        if (!asTheUser.readOnlyHolds())
            QSKIP("a read-only folder cannot be made here");
        RecordRig rig(dir.path() + "/" + place);
        QVERIFY(rig.show());
        QTRY_VERIFY(!rig.window.statusLine()->text().isEmpty());
        // One short line on a child's screen; the place, for a parent, in its tooltip.
        const QString line = rig.window.statusLine()->text();
        QVERIFY2(line.startsWith("きろくできません：") && !line.contains(dir.path()), qPrintable(line));
        const QString detail = rig.window.statusLine()->toolTip();
        QVERIFY2(detail.startsWith(dir.path() + "/" + says), qPrintable(detail));
        QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
        QVERIFY(rig.window.statusLine()->isVisible());
        QCOMPARE(rig.window.statusLine()->accessibleName(), line);
        QCOMPARE(rig.window.statusLine()->accessibleDescription(), detail);
        // The status line's own size, as the type of the window is scaled.
        QCOMPARE(rig.window.statusLine()->font().pixelSize(), qRound(18 * rig.window.typeScale()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(dir.path() + "/readonly").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

private:
    static QStringList queryRecordLearners(const QString& path)
    {
        QStringList names;
        // Ordered by id, the names come in the order the answers were stored, with repeats kept:
        // one entry per answer, not per learner.
        for (const QVariantList& row : queryRecord(path, "SELECT learner FROM answer ORDER BY id"))
            names.append(row.value(0).toString());
        return names;
    }
    static int lineCount(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return static_cast<int>(file.readAll().count("\r\n"));
    }
};

// The class with Q_OBJECT is in a .cpp file, so its moc output has to be included here as well;
// without it the test does not link.
TAMIRESO_WINDOW_TEST_MAIN_WITH_PRIVATE_HOME(TestRecordWindow)

#include "tst_record_window.moc"
