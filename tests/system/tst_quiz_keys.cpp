// The quiz window in a real X server, typed into with real keys (xdotool through
// XTEST): the main keys' and the keypad's digits, Backspace, Return and the keypad's
// Enter, a held key, Esc.

#include "drill/recitation_table.h"
#include "quiz/quiz_set.h"
#include "ui/quiz_answer_field.h"
#include "ui/quiz_mark.h"
#include "ui/quiz_window.h"
#include "window_test_main.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>

using namespace tamireso;

namespace {

// Runs xdotool with these arguments; true when it succeeded.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool keys(const QStringList& names)
{
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + names);
}

} // namespace

class TestQuizKeys : public QObject {
    Q_OBJECT

private slots:
    void realKeys()
    {
        RecitationTable table;
        fillRecitationTable(table);
        TableChoices choices;
        choices.singleTable[3] = true;
        QuizWindow window(QuizSet::fromChoices(choices), table, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(xdotool({"windowfocus", "--sync", QString::number(window.winId())}));
        QTRY_VERIFY(window.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), window.startButton());

        QSignalSpy checked(&window, &QuizWindow::answerChecked);
        QVERIFY(keys({"Return"}));
        QTRY_COMPARE(window.page(), QuizWindow::Page::Question);
        QCOMPARE(window.questionLabel()->text(), "３×１");
        QTRY_COMPARE(QApplication::focusWidget(), window.answerField());

        // 3 × 1: the main keys, a third digit dropped, Backspace, the keypad.
        QVERIFY(keys({"1", "2", "5"}));
        QTRY_COMPARE(window.answerField()->text(), "１２");
        QVERIFY(keys({"BackSpace", "BackSpace", "KP_3"}));
        QTRY_COMPARE(window.answerField()->text(), "３");
        QVERIFY(keys({"Return"}));
        QTRY_COMPARE(checked.size(), 1);
        QCOMPARE(window.mark()->mark(), QuizMark::Mark::Right);
        QVERIFY(keys({"Return"}));
        QTRY_COMPARE(window.questionLabel()->text(), "３×２");

        // 3 × 2, wrong, answered with the keypad's Enter; it stays until Enter.
        QVERIFY(keys({"KP_7", "KP_Enter"}));
        QTRY_COMPARE(checked.size(), 2);
        QCOMPARE(window.mark()->mark(), QuizMark::Mark::Wrong);
        QTest::qWait(300);
        QCOMPARE(window.questionLabel()->text(), "３×２");
        QVERIFY(keys({"KP_Enter"}));
        QTRY_COMPARE(window.questionLabel()->text(), "３×３");

        // A held key types one digit.
        QVERIFY(xdotool({"keydown", "8"}));
        QTest::qWait(900); // longer than the X server's auto-repeat delay of 660 ms
        QVERIFY(xdotool({"keyup", "8"}));
        QTRY_COMPARE(window.answerField()->text(), "８");
        QTest::qWait(100);
        QCOMPARE(window.answerField()->text(), "８");

        QVERIFY(keys({"Escape"}));
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(checked.size(), 2);
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestQuizKeys)
#include "tst_quiz_keys.moc"
