/*
 * Drives a quiz window through key presses, mouse clicks and input method events and checks what a
 * child would see, hear or have recorded. Each test builds a QuizRig, which wires the window to a
 * fake clock, a random source, an answer log and a speaker. The usual path is show(), start(),
 * then answer() and next() until the results page, with checks on the pages, the focus and the log
 * in between. Time spans are made by adding to the rig's clock, so key guards and answer times
 * come out exact; the 800 ms pause after a right answer runs on a real timer instead. Signal spies
 * are set up before the step that may emit, as a signal sent earlier would be lost.
 */
#include "drill/recitation_table.h"
#include "support/drill_fakes.h"
#include "support/fake_speaker.h"
#include "support/quiz_fakes.h"
#include "ui/common/qt_text.h"
#include "quiz/quiz.h"
#include "ui/common/pointer_hider.h"
#include "ui/quiz_window/answer_field.h"
#include "ui/quiz_window/mark.h"
#include "ui/quiz_window/pad.h"
#include "ui/quiz_window/fitted_label.h"
#include "ui/quiz_window/quiz_question_page.h"
#include "ui/quiz_window/quiz_results_page.h"
#include "ui/quiz_window/quiz_start_page.h"
#include "ui/quiz_window/quiz_window.h"
#include "support/window_test_main.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextLayout>
#include <QTimer>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

// A quiz window on screen over a fake clock and a seeded shuffle, with the record and
// the voice listening.
struct QuizRig {
    // The fakes are handed over in the body, once the window exists. The speaker goes in as a
    // function that captures this, so a rig must stay where it was built: a copy or a move would
    // leave the function pointing at the old one.
    explicit QuizRig(const QuizSet& set) : window(set, table(), nullptr)
    {
        window.setClock(clock);
        window.setRandomSource(random);
        window.setAnswerRecorder(&log);
        window.setSpeaker([this] { return &speaker; });
    }

    static const RecitationTable& table() { return filledRecitationTable(); }

    // Exposure comes first, then activation: key tests read QApplication::focusWidget(), which is
    // null while no window of the application has the focus. False means the platform did not show
    // or activate the window in time, and the caller's QVERIFY ends the test there.
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Starts from the start page and waits for the first question's paint.
    bool start()
    {
        // The spy exists before the key press, since the signal may come while the press is still
        // being handled. The last line looks at the page first, so a start that did not happen
        // fails at once, and it waits up to 2 s for the signal when none has come yet. wait() sees
        // new signals alone, hence the isEmpty() check before it.
        QSignalSpy shown(&window, &QuizWindow::questionShown);
        QTest::keyClick(window.startPage().startButton(), Qt::Key_Return);
        return window.page() == QuizWindow::Page::Question && (!shown.isEmpty() || shown.wait(2000));
    }

    // Types an answer as a child does, and presses Enter.
    void answer(const QString& digits) const
    {
        // The digits are added to what the field already holds, so it should be empty here.
        // Nothing is checked: the field drops what it does not take, and the caller looks at the
        // log or the page.
        QTest::keyClicks(window.questionPage().answerField(), digits);
        QTest::keyClick(window.questionPage().answerField(), Qt::Key_Return);
    }

    // The text as shown, in full-width digits: typing 42 gives "４２". For ASCII digits ask the
    // field's digits().
    QString field() const { return window.questionPage().answerField()->text(); }

    // "つぎへ" by the keyboard, once the answer has been seen (a wrong one holds keys
    // back for a moment).
    void next()
    {
        // The guard's time is added after a right answer too, where it is not needed. It falls
        // before the next question's paint, so it does not count in that question's answer time.
        clock.now += KeyGuard::kGuardMs;
        QTest::keyClick(window.questionPage().nextButton(), Qt::Key_Return);
    }

    // The order of these members matters: the window comes last, so it is built after the fakes it
    // is given and destroyed before them.
    FakeClock clock;
    ScriptedRandom random;
    AnswerLog log;
    FakeSpeaker speaker;
    // Public, as are the fakes, since the tests reach through it to the pages and replace its
    // speaker or its leave confirmation on the way.
    QuizWindow window;
};

// Every text a screen reader or a sighted child can get from a widget.
QStringList readable(const QWidget* widget)
{
    // These come from QWidget itself, so they are read for plain containers and for the window
    // too. The casts below add what a label, a button or a line edit shows; a label with rich text
    // gives its source, tags included.
    QStringList texts{widget->accessibleName(), widget->accessibleDescription(),
                      widget->toolTip(),        widget->windowTitle(),
                      widget->statusTip(),      widget->whatsThis()};
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        texts << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        texts << button->text();
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        texts << line->text() << line->placeholderText();
    // Most widgets leave several of these unset, and an empty string tells a reader nothing.
    texts.removeAll(QString());
    return texts;
}

// The last argument marks the press as a repeat, which is how a held key differs from one pressed
// again. sendEvent() delivers it before returning and does not take ownership, so the event can
// live on the stack. No release follows, as the key counts as still down.
void sendAutoRepeat(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, true);
    QApplication::sendEvent(widget, &press);
}

} // namespace

// Qt Test runs the private slots one after another; a slot ending in _data fills the table for its
// namesake, which then runs once a row. Each test makes its own rig, so no answer, clock or page
// carries over from one to the next.
class TestQuizWindow : public QObject {
    Q_OBJECT

private slots:
    void startPage()
    {
        // One table in one order makes nine questions, from ２×１ to ２×９, which is where "９もん" and
        // "１／９" below come from.
        QuizRig rig(QuizSet::fromChoices(tables({2})));
        QVERIFY(rig.show());
        QCOMPARE(rig.window.windowTitle(), "テスト");
        QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
        QCOMPARE(rig.window.startPage().setLabel()->accessibleName(), "２のだん・のぼり九九　９もん");
        QVERIFY(rig.window.startPage().startButton()->isVisible());
        // With the focus on the start button from the beginning, Enter starts the quiz without a
        // Tab or a click.
        QCOMPARE(QApplication::focusWidget(), rig.window.startPage().startButton());
        QVERIFY(rig.window.startPageExtras()->layout());
        QVERIFY(rig.start());
        QCOMPARE(rig.window.questionPage().progressLabel()->text(), "１／９");
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "２×１");
        QCOMPARE(QApplication::focusWidget(), rig.window.questionPage().answerField());
        QCOMPARE(rig.window.questionPage().answerField()->accessibleName(), "こたえ");
    }

    // At whatever width the start page is drawn, the count ("１０もん") stays on one line.
    void countOnTheStartPageStaysWhole_data()
    {
        // The rows differ in the number of tables, nine questions to each: 1 × 9 = 9, 2 × 9 = 18,
        // 5 × 9 = 45. This covers counts of one digit and of two.
        QTest::addColumn<QList<int>>("tables");
        QTest::newRow("one table: ９もん") << QList<int>{2};
        QTest::newRow("two tables: １８もん") << QList<int>{2, 5};
        QTest::newRow("five tables: ４５もん") << QList<int>{1, 3, 5, 7, 9};
    }

    // Lays out the label's text again by itself, with the label's font, at 281 widths from 40 to
    // 600 px. The window need not be shown for this, and the result does not hang on the size the
    // platform would give it.
    void countOnTheStartPageStaysWhole()
    {
        QFETCH(QList<int>, tables);
        TableChoices choices;
        for (int table : tables)
            choices.singleTable[table] = true;
        QuizRig rig(QuizSet::fromChoices(choices));
        // The text and the accessible name differ: the text carries invisible word joiners
        // (U+2060), which forbid a line break, and the name does not. The wrapping is tried on the
        // text, while the expected count is read from the name.
        const QString shown = rig.window.startPage().setLabel()->text();
        const QString count = rig.window.startPage().setLabel()->accessibleName().section(u'　', -1);
        QTextOption wrapping;
        // Japanese text may break between almost any two characters under word wrap, so the
        // joiners alone hold the count together. At a width too small for it, WordWrap lets the
        // line run over instead of splitting it; a mode that breaks anywhere would defeat the
        // joiners.
        wrapping.setWrapMode(QTextOption::WordWrap);
        for (int width = 40; width <= 600; width += 2) {
            QTextLayout layout(shown, rig.window.startPage().setLabel()->font());
            layout.setTextOption(wrapping);
            layout.beginLayout();
            QString lastLine;
            // createLine() gives an invalid line once the text is used up. The width has to be set
            // before the next call, because it decides where that next line begins.
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                // Overwritten on each pass, so after the loop it holds the last line.
                lastLine = shown.mid(line.textStart(), line.textLength());
            }
            layout.endLayout();
            // The joiners are taken out before the comparison, since the count from the accessible
            // name has none. If the count were split, the last line would hold just its tail, such
            // as "もん", and would not end with the whole.
            QVERIFY2(lastLine.remove(QChar(0x2060)).endsWith(count),
                     qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(lastLine)));
        }
    }

    // A quiz starts at its first question however it is started, and only there: the
    // record takes the learner's name from this.
    void quizStartedAtItsFirstQuestion_data()
    {
        QTest::addColumn<QString>("how");
        // How many times quizStarted is expected in the whole test. The two rows with 2 go through
        // one quiz to its results and start another from there.
        QTest::addColumn<int>("starts");
        QTest::newRow("はじめる") << "はじめる" << 1;
        QTest::newRow("もういちど after the results") << "もういちど" << 2;
        QTest::newRow("まちがえたもんだいだけ after the results") << "まちがえたもんだいだけ" << 2;
        QTest::newRow("startQuiz, past the start page") << "startQuiz" << 1;
        QTest::newRow("startQuiz of nothing: the start page, no quiz") << "startQuiz of nothing" << 0;
        QTest::newRow("start() with no table chosen: nothing") << "start() with no table" << 0;
    }

    void quizStartedAtItsFirstQuestion()
    {
        QFETCH(QString, how);
        QFETCH(int, starts);
        // Both branches spell out their type because a bare braced list cannot stand in a
        // conditional expression. The no-table row gets an empty set; the startQuiz rows bring
        // their own set later and do not use this one.
        QuizRig rig(QuizSet::fromChoices(
            tables(how == "start() with no table" ? std::initializer_list<int>{} : std::initializer_list<int>{2})));
        QVERIFY(rig.show());
        QStringList seen; // where the quiz stood at each start
        // Connected before any start. The slot runs while the signal is being sent, so it notes
        // the state at that very moment: "２×１ 1 0" is the question shown, its number, and the
        // answers given so far.
        QObject::connect(&rig.window, &QuizWindow::quizStarted, &rig.window, [&rig, &seen] {
            seen << QStringLiteral("%1 %2 %3")
                        .arg(rig.window.questionPage().questionLabel()->text())
                        .arg(rig.window.quiz()->questionNumber())
                        .arg(rig.window.quiz()->answers().size());
        });
        // Two ways in: startQuiz() with a set of its own, and start() for the set the window was
        // built with. An empty list of facts must leave the window on the start page, as an empty
        // choice of tables does.
        if (how.startsWith("startQuiz")) {
            std::vector<Fact> facts;
            if (how == "startQuiz")
                facts = {{3, 4}, {5, 6}};
            rig.window.startQuiz(QuizSet::ofFacts(facts, u"にがてなもんだい"));
        } else {
            rig.window.start();
        }
        if (starts > 0) {
            // Checked first because the loop below runs while a question page is up, and would be
            // passed over in silence if the quiz had not started.
            QCOMPARE(rig.window.page(), QuizWindow::Page::Question);
            // To the results, one answer wrong: no question on the way starts a quiz.
            for (bool first = true; rig.window.page() == QuizWindow::Page::Question; first = false) {
                // "0" is wrong for the first fact in both sets (2 × 1 and 3 × 4), which leaves one
                // miss for the misses button to ask again. The later answers are worked out from
                // the open question, so they are right.
                rig.answer(first ? "0" : QString::number(rig.window.quiz()->fact().product()));
                rig.next();
            }
            // The results page ignores keys at first; without this step the Enter below would do
            // nothing and the second start would be missing.
            rig.clock.now += QuizResultsPage::kKeyGuardMs;
            if (how == "もういちど")
                QTest::keyClick(rig.window.resultsPage().againButton(), Qt::Key_Return);
            else if (how == "まちがえたもんだいだけ")
                QTest::keyClick(rig.window.resultsPage().missesButton(), Qt::Key_Return);
        } else {
            QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
        }
        QCOMPARE(seen.size(), starts);
        // The ending " 1 0" says question number 1 with no answers yet. A signal sent before the
        // old quiz was replaced would show the old number and count.
        for (const QString& start : seen)
            QVERIFY2(start.endsWith(" 1 0"), qPrintable(start));
        // The set passed to startQuiz() must be the one asked, not the table of 2 the rig was
        // built with.
        if (how == "startQuiz")
            QCOMPARE(seen.first(), "３×４ 1 0");
    }

    void noTableNoStart()
    {
        QuizRig rig(QuizSet::fromChoices(tables({})));
        QVERIFY(rig.show());
        QCOMPARE(rig.window.startPage().setLabel()->accessibleName(), "だんをえらんでね");
        QVERIFY(!rig.window.startPage().startButton()->isVisible());
        // Sent to the window itself, as the start button is hidden and cannot be pressed. Enter
        // must not find another way into a quiz without questions.
        QTest::keyClick(&rig.window, Qt::Key_Return);
        QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
    }

    // What each key does to the answer field: digits from the main keys and the
    // keypad, two at most, Backspace deletes one, everything else nothing.
    void typing_data()
    {
        // Keys and modifiers run side by side: the entry at one index of the second list belongs
        // to the same index of the first. A new row needs both lists equally long.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("modifiers");
        QTest::addColumn<QString>("shown");

        const int none = Qt::NoModifier;
        const int keypad = Qt::KeypadModifier;
        QTest::newRow("main keys 4, 2") << QList{int(Qt::Key_4), int(Qt::Key_2)} << QList{none, none} << "４２";
        QTest::newRow("keypad 5, 6") << QList{int(Qt::Key_5), int(Qt::Key_6)} << QList{keypad, keypad} << "５６";
        QTest::newRow("a third digit is dropped")
            << QList{int(Qt::Key_1), int(Qt::Key_2), int(Qt::Key_3)} << QList{none, none, none} << "１２";
        QTest::newRow("Backspace deletes one")
            << QList{int(Qt::Key_5), int(Qt::Key_6), int(Qt::Key_Backspace)} << QList{none, none, none} << "５";
        QTest::newRow("Backspace, then a digit in its place")
            << QList{int(Qt::Key_1), int(Qt::Key_2), int(Qt::Key_Backspace), int(Qt::Key_8)}
            << QList{none, none, none, none} << "１８";
        QTest::newRow("Backspace on nothing") << QList{int(Qt::Key_Backspace)} << QList{none} << "";
        QTest::newRow("letters, space, minus and a dot: nothing")
            << QList{int(Qt::Key_A), int(Qt::Key_Space), int(Qt::Key_Minus), int(Qt::Key_Period)}
            << QList{none, none, none, none} << "";
        // The 4 lands after the 3 although Left and Home came in between, so these keys must not
        // move the place where digits go in. Were the cursor moved, the row would read "４３".
        QTest::newRow("arrows, Home and Delete leave the digits")
            << QList{int(Qt::Key_3), int(Qt::Key_Left), int(Qt::Key_Home), int(Qt::Key_Delete), int(Qt::Key_4)}
            << QList{none, none, none, none, none} << "３４";
        // Select all followed by cut would empty an ordinary line edit, and undo would change it
        // again. The 7 has to outlast all three.
        QTest::newRow("Ctrl+A, Ctrl+X, Ctrl+Z change nothing")
            << QList{int(Qt::Key_7), int(Qt::Key_A), int(Qt::Key_X), int(Qt::Key_Z)}
            << QList{none, int(Qt::ControlModifier), int(Qt::ControlModifier), int(Qt::ControlModifier)} << "７";
        QTest::newRow("Enter on nothing: nothing") << QList{int(Qt::Key_Return)} << QList{none} << "";
    }

    void typing()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, modifiers);
        QFETCH(QString, shown);

        QuizRig rig(QuizSet::fromChoices(tables({9})));
        QVERIFY(rig.show());
        QVERIFY(rig.start());
        // The keys go straight to the field, one press and release at a time, so none of them
        // counts as held.
        for (qsizetype i = 0; i < keys.size(); ++i)
            QTest::keyClick(rig.window.questionPage().answerField(), Qt::Key(keys[i]),
                            Qt::KeyboardModifiers(modifiers[i]));
        QCOMPARE(rig.field(), shown);
        // No row hands in an answer, not even the one with Enter: an empty field is not taken as
        // an answer, so the page stays and the log is empty.
        QCOMPARE(rig.window.page(), QuizWindow::Page::Question);
        QVERIFY(rig.log.answers.empty());
    }

    // A paste, a held key and an input method's full-width digits.
    void pasteRepeatAndInputMethod()
    {
        QuizRig rig(QuizSet::fromChoices(tables({9})));
        QVERIFY(rig.show());
        QVERIFY(rig.start());
        QuizAnswerField* field = rig.window.questionPage().answerField();

        // 81 would be a valid two-digit entry, so its absence shows that the paste was refused,
        // not that the text was unfit. Both usual paste shortcuts are tried.
        QGuiApplication::clipboard()->setText(QStringLiteral("81"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(rig.field(), "");

        // A key held down: one true press, two repeats, then the release. Just the true press
        // counts, otherwise the field would read "７７".
        QTest::keyPress(field, Qt::Key_7);
        sendAutoRepeat(field, Qt::Key_7, QStringLiteral("7"));
        sendAutoRepeat(field, Qt::Key_7, QStringLiteral("7"));
        QTest::keyRelease(field, Qt::Key_7);
        QCOMPARE(rig.field(), "７");
        // A held Backspace is ignored in the same way; the real press after it deletes the 7 and
        // leaves the field empty for what follows.
        sendAutoRepeat(field, Qt::Key_Backspace, QString());
        QCOMPARE(rig.field(), "７");
        QTest::keyClick(field, Qt::Key_Backspace);

        // A Japanese input method composes "９" and then commits it; then two at once.
        QInputMethodEvent composing(QStringLiteral("９"), {});
        QApplication::sendEvent(field, &composing);
        // Text still being composed is not part of the field; it enters with the commit.
        QCOMPARE(rig.field(), "");
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("９"));
        QApplication::sendEvent(field, &committed);
        QCOMPARE(rig.field(), "９");
        QInputMethodEvent other;
        // A commit without digits adds nothing and leaves the "９" that is there.
        other.setCommitString(QStringLiteral("きゅう"));
        QApplication::sendEvent(field, &other);
        QCOMPARE(rig.field(), "９");
        QTest::keyClick(field, Qt::Key_Backspace);
        QInputMethodEvent two;
        // Three digits in one commit: the limit of two holds inside a single event as well, so
        // "１８" stays and the 7 is dropped. The Backspace before this made the field empty.
        two.setCommitString(QStringLiteral("１８７"));
        QApplication::sendEvent(field, &two);
        QCOMPARE(rig.field(), "１８");
        QCOMPARE(field->digits(), "18");
        // The keypad's Enter is a key code of its own (Key_Enter, not Key_Return) and must hand in
        // the answer too. The log gets the number 18, read from the full-width text.
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(rig.log.answers.size(), std::size_t(1));
        QCOMPARE(rig.log.answers[0].given, 18);
        QVERIFY(!rig.log.answers[0].correct); // 9 × 1
    }

    void pad()
    {
        // In descending order the first question is 7 × 9, so the right answer, 63, has two digits
        // and gives the erase key something to do.
        QuizRig rig(QuizSet::fromChoices(tables({7}, OrderButton::Descending))); // 7 × 9 first
        QVERIFY(rig.show());
        QVERIFY(rig.start());
        QuizPad* pad = rig.window.questionPage().pad();
        const QStringList captions{"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
        for (int digit = 0; digit <= 9; ++digit) {
            // The caption and the spoken name are the same full-width digit. The index in the list
            // is the digit itself, so the order of captions counts.
            QCOMPARE(pad->digitKey(digit)->text(), captions[digit]);
            QCOMPARE(pad->digitKey(digit)->accessibleName(), captions[digit]);
        }
        QCOMPARE(pad->eraseKey()->accessibleName(), "けす");
        QCOMPARE(pad->answerKey()->accessibleName(), "こたえる");

        // With no digit entered the answer key does nothing, as Enter does on an empty field.
        QTest::mouseClick(pad->answerKey(), Qt::LeftButton);
        QCOMPARE(rig.window.page(), QuizWindow::Page::Question);
        QTest::mouseClick(pad->digitKey(6), Qt::LeftButton);
        QTest::mouseClick(pad->digitKey(4), Qt::LeftButton);
        // Two digits at most holds for the pad too: 6, 4, 1 leaves "６４". Erase then takes the 4,
        // and the 3 makes it "６３".
        QTest::mouseClick(pad->digitKey(1), Qt::LeftButton);
        QCOMPARE(rig.field(), "６４");
        QTest::mouseClick(pad->eraseKey(), Qt::LeftButton);
        QTest::mouseClick(pad->digitKey(3), Qt::LeftButton);
        QCOMPARE(rig.field(), "６３");
        // The keyboard goes on where the pad left off.
        QCOMPARE(QApplication::focusWidget(), rig.window.questionPage().answerField());
        QTest::mouseClick(pad->answerKey(), Qt::LeftButton);
        // One answer, although the answer key was pressed twice: the press on the empty field left
        // no record.
        QCOMPARE(rig.log.answers.size(), std::size_t(1));
        QVERIFY(rig.log.answers[0].correct);
        QCOMPARE(rig.window.questionPage().mark()->mark(), QuizMark::Mark::Right);
    }

    void rightAnswer()
    {
        QuizRig rig(QuizSet::fromChoices(tables({2})));
        QVERIFY(rig.show());
        QVERIFY(rig.start());
        // Enter with nothing typed must not use up the question: the "2" that follows is still
        // taken as the answer to ２×１.
        QTest::keyClick(&rig.window, Qt::Key_Return);
        rig.answer("2");
        QCOMPARE(rig.window.questionPage().mark()->mark(), QuizMark::Mark::Right);
        QCOMPARE(rig.window.questionPage().mark()->accessibleName(), "せいかい");
        // Compares the channels instead of one exact colour, so the shade may change as long as it
        // stays more green than red.
        QCOMPARE(QuizMark::colour(QuizMark::Mark::Right).green() > QuizMark::colour(QuizMark::Mark::Right).red(), true);
        QCOMPARE(rig.window.questionPage().answerShown()->text(), "２");
        QCOMPARE(rig.window.questionPage().recitationLabel()->text(), "にいちが　に");
        QVERIFY(rig.window.questionPage().answerShown()->isVisible());
        // With a right answer there is nothing to strike out, so the child's own number is not
        // shown beside it.
        QVERIFY(!rig.window.questionPage().givenShown()->isVisible());
        QVERIFY(!rig.window.questionPage().answerField()->isVisible());
        // The timer that moves on by itself: single shot, so it cannot skip a second question, and
        // 800 ms long. It runs in real time, and adding to the rig's clock does not hurry it.
        QVERIFY(rig.window.questionPage().rightAnswerTimer().isActive());
        QVERIFY(rig.window.questionPage().rightAnswerTimer().isSingleShot());
        QCOMPARE(rig.window.questionPage().rightAnswerTimer().interval(), 800);
        // Enter goes on at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "２×２");
        // Going on by hand has to stop the timer. Left running, it would fire during ２×２ and take
        // that question away from the child.
        QVERIFY(!rig.window.questionPage().rightAnswerTimer().isActive());
        QCOMPARE(rig.field(), "");
        QCOMPARE(QApplication::focusWidget(), rig.window.questionPage().answerField());
        // Or by itself, 0.8 s later: the one real wait of this test.
        rig.answer("4");
        // Polls for up to 3 s, well above the 800 ms, so a slow machine does not fail the test.
        // The fake clock plays no part here.
        QTRY_COMPARE_WITH_TIMEOUT(rig.window.questionPage().questionLabel()->text(), "２×３", 3000);
        QCOMPARE(rig.window.questionPage().mark()->mark(), QuizMark::Mark::None);
    }

    void wrongAnswer()
    {
        QuizRig rig(QuizSet::fromChoices(tables({8})));
        QVERIFY(rig.show());
        QVERIFY(rig.start());
        // 8 × 1 is 8, so 9 is wrong. Unlike a right answer, this one stops the quiz until "つぎへ" is
        // pressed.
        rig.answer("9");
        QCOMPARE(rig.window.questionPage().mark()->mark(), QuizMark::Mark::Wrong);
        QCOMPARE(rig.window.questionPage().mark()->accessibleName(), "まちがい");
        // The strike-through is a tag in rich text, which speech would lose or read out as it
        // stands. The accessible name says the same in words: "９ではなく", not 9.
        QCOMPARE(rig.window.questionPage().givenShown()->textFormat(), Qt::RichText);
        QCOMPARE(rig.window.questionPage().givenShown()->text(), "<s>９</s>");
        QCOMPARE(rig.window.questionPage().givenShown()->accessibleName(), "９ではなく");
        QVERIFY(rig.window.questionPage().givenShown()->isVisible());
        QCOMPARE(rig.window.questionPage().answerShown()->text(), "８");
        QCOMPARE(rig.window.questionPage().recitationLabel()->text(), "はちいちが　はち");
        // No timer here: the child decides how long to look at the right answer.
        QVERIFY(!rig.window.questionPage().rightAnswerTimer().isActive());
        QCOMPARE(QApplication::focusWidget(), rig.window.questionPage().nextButton());
        QCOMPARE(rig.window.questionPage().nextButton()->text(), "つぎへ");
        // The focus moves to "つぎへ" as the answer is judged, so its description carries the verdict
        // to someone who hears the screen instead of seeing it.
        QVERIFY(rig.window.questionPage().nextButton()->accessibleDescription().contains("まちがい"));
        // It stays: digits, the pad, a held Enter change nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QTest::mouseClick(rig.window.questionPage().pad()->digitKey(5), Qt::LeftButton);
        // A repeat from the Enter that gave the answer, now arriving at the newly focused button.
        // It must not press it.
        sendAutoRepeat(rig.window.questionPage().nextButton(), Qt::Key_Return, QString());
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "８×１");
        QCOMPARE(rig.log.answers.size(), std::size_t(1));
        // Enter pressed twice: the second, 0.12 s later, does not skip the right answer;
        // Enter once it has been seen goes on.
        rig.clock.now += 120;
        QTest::keyClick(rig.window.questionPage().nextButton(), Qt::Key_Return);
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "８×１");
        // 120 + (kGuardMs - 121) makes kGuardMs - 1 since the answer, one millisecond short, so
        // Enter is still held back. One more reaches the guard exactly and the key works. The
        // ignored press at 120 ms did not start the wait again, or the last Enter would fail too.
        rig.clock.now += KeyGuard::kGuardMs - 121;
        QTest::keyClick(rig.window.questionPage().nextButton(), Qt::Key_Return);
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "８×１");
        rig.clock.now += 1;
        QTest::keyClick(rig.window.questionPage().nextButton(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "８×２");
        rig.answer("61");
        // 61 is wrong for 8 × 2, and the clock has not moved since, yet the click goes on. The
        // guard holds back keys, not the mouse.
        QTest::mouseClick(rig.window.questionPage().nextButton(), Qt::LeftButton);
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "８×３");
    }

    // The times run from each question's first paint to the press; the record hears
    // of each answer at that press.
    void timesAndResults()
    {
        // The facts give 56, 6, 54 and 0. The last one checks that an answer of zero counts as
        // given and as right.
        QuizRig rig(QuizSet::ofFacts({{7, 8}, {2, 3}, {6, 9}, {0, 4}}, u"にがてなもんだい"));
        QVERIFY(rig.show());
        QCOMPARE(rig.window.startPage().setLabel()->accessibleName(), "にがてなもんだい　４もん");
        QVERIFY(rig.start());
        // 54 and 45 are wrong, 6 and 0 are right: two of four. The times add up to 8000 ms,
        // "８びょう". In order they are 1000, 1500, 2500, 3000, so the median is (1500 + 2500) / 2 =
        // 2000 ms, "２．０びょう".
        const QStringList given{"54", "6", "45", "0"};
        const QList<int> times{3000, 1000, 2500, 1500};
        for (int i = 0; i < 4; ++i) {
            // The full-width digits follow one another in Unicode, so adding i to '１' gives '２',
            // '３', '４'. This works up to nine.
            QCOMPARE(rig.window.questionPage().progressLabel()->text(), QStringLiteral("%1／４").arg(QChar(u'１' + i)));
            rig.clock.now += times[i];
            rig.answer(given[i]);
            QCOMPARE(rig.log.answers.size(), std::size_t(i + 1));
            // Checked right after the answer: the record gets it at the press, not at the end of
            // the quiz.
            QCOMPARE(rig.log.answers.back().milliseconds, times[i]);
            // Five seconds of looking at the right answer. They must not turn up in the next
            // question's time nor in the total.
            rig.clock.now += 5000;
            QSignalSpy shown(&rig.window, &QuizWindow::questionShown);
            rig.next();
            // The next question's time starts at its paint, so the clock may not be moved before
            // that. After the fourth answer come the results, with no question to wait for.
            if (i < 3)
                QVERIFY(!shown.isEmpty() || shown.wait(2000));
        }
        QCOMPARE(rig.window.page(), QuizWindow::Page::Results);
        QCOMPARE(rig.window.resultsPage().scoreLabel()->text(), "４もんちゅう　２もん　せいかい");
        QCOMPARE(rig.window.resultsPage().totalTimeLabel()->text(), "ぜんぶで　８びょう");
        QCOMPARE(rig.window.resultsPage().medianTimeLabel()->text(), "１もん　だいたい　２．０びょう");
        // The misses stand in the order they were asked, each with the child's own answer. The
        // label strikes that out, while the name puts it in words.
        QCOMPARE(rig.window.resultsPage().missesLabel()->accessibleName(),
                 "まちがえたもんだい：７×８＝５６（５４ではなく）、６×９＝５４（４５ではなく）");
        QVERIFY(rig.window.resultsPage().missesLabel()->text().contains("<s>５４</s>"));
        QVERIFY(rig.window.resultsPage().missesButton()->isVisible());
        // With misses on the list, Enter offers to practise those first; once there are none, the
        // focus goes to "もういちど" instead, as checked below.
        QCOMPARE(QApplication::focusWidget(), rig.window.resultsPage().missesButton());

        // Just the misses, once the results have been seen, in the order they came.
        rig.clock.now += QuizResultsPage::kKeyGuardMs;
        QTest::keyClick(rig.window.resultsPage().missesButton(), Qt::Key_Return);
        QCOMPARE(rig.window.page(), QuizWindow::Page::Question);
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "７×８");
        QCOMPARE(rig.window.questionPage().progressLabel()->text(), "１／２");
        // Both answers are right this time, which empties the list of misses and hides its button
        // and label.
        rig.answer("56");
        rig.next();
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "６×９");
        rig.answer("54");
        rig.next();
        QCOMPARE(rig.window.resultsPage().scoreLabel()->text(), "２もんちゅう　２もん　せいかい");
        QVERIFY(!rig.window.resultsPage().missesButton()->isVisible());
        QVERIFY(!rig.window.resultsPage().missesLabel()->isVisible());
        QCOMPARE(QApplication::focusWidget(), rig.window.resultsPage().againButton());

        // The same set again: the misses' set, from its first question.
        rig.clock.now += QuizResultsPage::kKeyGuardMs;
        // "もういちど" repeats the set just asked, which is now the two misses, and not the four facts
        // of the beginning: hence "１／２".
        QTest::keyClick(rig.window.resultsPage().againButton(), Qt::Key_Return);
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "７×８");
        QCOMPARE(rig.window.questionPage().progressLabel()->text(), "１／２");
    }

    // A line of praise never breaks inside its last word: "もんだい：３こ" stays whole,
    // and a screen reader hears it without the joiners that keep it so.
    void praiseKeepsItsLastWordWhole()
    {
        QuizRig rig(QuizSet::fromChoices(tables({2})));
        // The last word is what follows the last full-width space. Its seven characters need six
        // joiners, one between each two neighbours; the words before it may still break at the
        // spaces.
        const QString line = "きょう　すらすらに　なった　もんだい：３こ";
        rig.window.resultsPage().showPraise("よく　できたね\n" + line);
        const QString joined = rig.window.resultsPage().praiseLabel()->text();
        // section() from 1 skips the first line, so just the second line's joiners are compared
        // here. The accessible name below covers both lines.
        QCOMPARE(joined.section(u'\n', 1),
                 QString("きょう　すらすらに　なった　も\u2060ん\u2060だ\u2060い\u2060：\u2060３\u2060こ"));
        QCOMPARE(rig.window.resultsPage().praiseLabel()->accessibleName(), "よく　できたね\n" + line);
    }

    void againReshufflesTheRandomOrder()
    {
        // tables() also chooses the ascending order, as the start page test shows, so that is
        // switched off for random to be the one order left. The name then says バラ九九 with nine
        // questions.
        TableChoices choices = tables({9});
        choices.ascending = false;
        choices.random = true;
        QuizRig rig(QuizSet::fromChoices(choices));
        QVERIFY(rig.show());
        QCOMPARE(rig.window.startPage().setLabel()->accessibleName(), "９のだん・バラ九九　９もん");
        QVERIFY(rig.start());
        // A copy of the first order, since the window deals again before the comparison.
        const auto firstDeal = rig.window.quiz()->facts();
        for (int i = 0; i < 9; ++i) {
            // 1 is wrong for the whole table of 9, whose smallest product is 9, so the quiz waits
            // for next() each time and no timer comes into it.
            rig.answer("1");
            rig.next();
        }
        QCOMPARE(rig.window.page(), QuizWindow::Page::Results);
        // A mouse click, so the results page's key guard need not be waited out.
        QTest::mouseClick(rig.window.resultsPage().againButton(), Qt::LeftButton);
        QCOMPARE(rig.window.page(), QuizWindow::Page::Question);
        // Both deals hold the same nine facts, so what differs is their order.
        QVERIFY(rig.window.quiz()->facts() != firstDeal);
        QCOMPARE(rig.window.quiz()->questionCount(), 9);
    }

    // While a question is open, no text of the window holds its answer or its
    // recitation. The pads' digit keys say the same whatever is asked, so they tell
    // nothing; every other widget is read as a screen reader or a child would.
    void noAnswerReadableBeforeItIsGiven()
    {
        // The table of 7 has one answer of a single digit, 7 × 1, and eight of two digits; the two
        // kinds are checked differently below.
        QuizRig rig(QuizSet::fromChoices(tables({7})));
        QVERIFY(rig.show());
        QVERIFY(rig.start());
        // Every page's pad: the timed check and ひゃくます have one each.
        QSet<const QWidget*> padKeys;
        for (const QuizPad* pad : rig.window.findChildren<QuizPad*>()) {
            for (int digit = 0; digit <= 9; ++digit)
                padKeys.insert(pad->digitKey(digit));
        }
        for (int multiplier = 1; multiplier <= 9; ++multiplier) {
            const QuestionRow& row = QuizRig::table()[7][multiplier];
            const QString answer = toQString(row.answer);
            // The answer in both scripts, since a text in ASCII digits would give it away as well
            // as one in full-width digits.
            const QString asciiAnswer = QString::number(7 * multiplier);
            const QString recitation = toQString(row.recitation);
            const QString spokenProduct = recitation.section(u'　', 1);
            QCOMPARE(rig.window.questionPage().questionLabel()->text(), toQString(row.question));
            // Hidden widgets are found too, so the other pages are read along with the question
            // page. findChildren() leaves out the window itself, which is added for the sake of
            // its title.
            QList<QWidget*> widgets = rig.window.findChildren<QWidget*>();
            widgets.append(&rig.window);
            for (const QWidget* widget : widgets) {
                if (padKeys.contains(widget))
                    continue;
                for (const QString& text : readable(widget)) {
                    const QString where = QStringLiteral("%1 (%2): \"%3\" while %4 is asked")
                                              .arg(widget->objectName(), widget->metaObject()->className(), text,
                                                   toQString(row.question));
                    QVERIFY2(!text.contains(recitation), qPrintable(where));
                    QVERIFY2(!text.contains(spokenProduct), qPrintable(where));
                    // Equality, not contains(), because a single digit may stand in the question
                    // itself: "７×１" contains "７", the answer to it.
                    QVERIFY2(text != answer && text != asciiAnswer, qPrintable(where));
                    QVERIFY2(!text.contains(QStringLiteral("＝") + answer), qPrintable(where));
                    // A two-digit answer such as "１４" has no business inside a longer text either,
                    // so here it may not appear even as a part.
                    if (answer.size() > 1)
                        QVERIFY2(!text.contains(answer) && !text.contains(asciiAnswer), qPrintable(where));
                }
            }
            // A wrong answer shows the right one; the next question takes it away again.
            rig.answer("0");
            QVERIFY(rig.window.questionPage().answerShown()->accessibleName().contains(answer));
            rig.next();
        }
        QCOMPARE(rig.window.page(), QuizWindow::Page::Results);
        // After the results, a new quiz clears them before its first question.
        rig.clock.now += QuizResultsPage::kKeyGuardMs;
        // All nine answers were wrong, so the misses start again from ７×１. The results page had
        // listed that fact with its product, and a list left in place, though hidden, would still
        // hold "＝７".
        QTest::keyClick(rig.window.resultsPage().missesButton(), Qt::Key_Return);
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "７×１");
        for (const QWidget* widget : rig.window.findChildren<QWidget*>()) {
            for (const QString& text : readable(widget))
                QVERIFY2(!text.contains("しちいちが　しち") && !text.contains("＝７"), qPrintable(text));
        }
    }

    // Esc or the close button ends it on any page; once answers were given and more
    // are to come, only after one question.
    void endsAtAnyPoint_data()
    {
        // Each row is a point in a quiz of nine questions. With 1 answer or 2, more are to come
        // and the window asks; with 0 nothing would be lost, and with 9 nothing is left to ask.
        QTest::addColumn<int>("answers"); // before the end
        QTest::addColumn<bool>("past");   // "つぎへ" after the last answer
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("byEsc");
        QTest::addColumn<bool>("asked");
        QTest::newRow("start page, Esc") << 0 << false << false << true << false;
        QTest::newRow("a question open, Esc") << 0 << false << true << true << false;
        QTest::newRow("an answer shown, Esc: asked") << 1 << false << true << true << true;
        QTest::newRow("the last answer shown, Esc: at once") << 9 << false << true << true << false;
        QTest::newRow("the last answer shown, close button: at once") << 9 << false << true << false << false;
        QTest::newRow("results, Esc") << 9 << true << true << true << false;
        QTest::newRow("a question open, close button: asked") << 2 << true << true << false << true;
    }

    void endsAtAnyPoint()
    {
        QFETCH(int, answers);
        QFETCH(bool, past);
        QFETCH(bool, started);
        QFETCH(bool, byEsc);
        QFETCH(bool, asked);
        QuizRig rig(QuizSet::fromChoices(tables({4})));
        int asks = 0;
        // Takes the place of the message box, which would wait for a person. It counts the calls
        // and agrees to leave, so the window closes in the rows that ask as well.
        rig.window.setLeaveConfirmation([&asks] {
            ++asks;
            return true;
        });
        QVERIFY(rig.show());
        if (started)
            QVERIFY(rig.start());
        for (int i = 0; i < answers; ++i) {
            // Right for ４×１ and wrong after it. In the row with one answer the window is therefore
            // closed while the 800 ms timer is running, and the timer check below has something to
            // catch.
            rig.answer("4");
            // Leaves the last answer on view unless the row wants to go past it, to the next
            // question or to the results.
            if (i + 1 < answers || past)
                rig.next();
        }
        if (byEsc)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QVERIFY(rig.window.close());
        QVERIFY(!rig.window.isVisible());
        QCOMPARE(asks, asked ? 1 : 0);
        // Leaving early does not take back what was answered: the record keeps the answers given
        // up to then.
        QCOMPARE(int(rig.log.answers.size()), answers);
        QVERIFY(!rig.window.questionPage().rightAnswerTimer().isActive());
        // Looks at the application's top-level widgets, not just the quiz window, so a dialog left
        // open would be found too.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->windowTitle()));
    }

    // The question before a test ends: いいえ is chosen, so Enter or Esc goes on with
    // the test where it stood.
    void leavingAsksOnceWithNoChosen_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Enter: いいえ, the test goes on") << int(Qt::Key_Return) << false;
        QTest::newRow("Esc: いいえ, the test goes on") << int(Qt::Key_Escape) << false;
        // Backtab is what Qt reports for Shift+Tab. It moves the focus from いいえ back to はい, and
        // the test then presses Enter there.
        QTest::newRow("はい chosen with Shift+Tab, then Enter: the end") << int(Qt::Key_Backtab) << true;
    }

    void leavingAsksOnceWithNoChosen()
    {
        QFETCH(int, key);
        QFETCH(bool, ends);
        QuizRig rig(QuizSet::fromChoices(tables({4})));
        QVERIFY(rig.show());
        QVERIFY(rig.start());
        rig.answer("4");
        QStringList seen;
        // The question waits in a loop of its own: it is answered from there. The keys go
        // to the box's own focus, which it has whether or not the platform has made it
        // the active window yet (on a loaded machine a window of an earlier test may
        // still take the activation).
        QTimer answerer;
        answerer.setInterval(10);
        // Fires every 10 ms until the box is visible and has a focus. Stopping the timer before
        // the keys are sent keeps it from answering a second time.
        QObject::connect(&answerer, &QTimer::timeout, &rig.window, [&] {
            auto* box = rig.window.findChild<QMessageBox*>();
            if (!box || !box->isVisible() || !box->focusWidget())
                return;
            answerer.stop();
            seen << box->text();
            for (QAbstractButton* button : box->buttons())
                seen << button->text();
            // The fourth text is that of the focused button, read before a key is pressed: it is
            // the choice a bare Enter would take.
            seen << qobject_cast<QAbstractButton*>(box->focusWidget())->text();
            // The focus widget is asked for again after Backtab, because that key has just moved
            // it to the other button.
            QTest::keyClick(box->focusWidget(), Qt::Key(key));
            if (key == Qt::Key_Backtab)
                QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        });
        answerer.start();
        // This call returns when the box has been answered, so the timer has to be running before
        // it. If no box came up, seen would be empty and the comparison would fail.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(seen, (QStringList{"テストを　やめますか？", "はい", "いいえ", "いいえ"}));
        QCOMPARE(rig.window.isVisible(), !ends);
        if (!ends) {
            QCOMPARE(rig.window.page(), QuizWindow::Page::Question);
            QCOMPARE(rig.window.questionPage().questionLabel()->text(), "４×１");
        }
    }

    // The time the question "テストを　やめますか？" stands over the test is not the
    // child's: answered after いいえ, the question's time leaves it out.
    void leavingQuestionsTimeIsNotThinking()
    {
        QuizRig rig(QuizSet::fromChoices(tables({4})));
        QVERIFY(rig.show());
        QVERIFY(rig.start());
        rig.answer("5"); // wrong: "つぎへ" waits
        QSignalSpy shown(&rig.window, &QuizWindow::questionShown);
        rig.next();
        // The question's time starts at its paint, so the 2 s below must be added after that.
        QVERIFY(!shown.isEmpty() || shown.wait(2000));
        rig.clock.now += 2000;
        // Stands for a child who looks at the box for 10.7 s and then chooses いいえ. The clock moves
        // inside the call, between the moment the window asks and the moment it hears the reply.
        rig.window.setLeaveConfirmation([&rig] {
            rig.clock.now += 10'700;
            return false;
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(rig.window.isVisible());
        rig.clock.now += 500;
        rig.answer("8");
        QCOMPARE(rig.log.answers.size(), std::size_t(2));
        // 2000 ms before the box and 500 after it make 2500. With the box counted in, it would be
        // 13,200.
        QCOMPARE(rig.log.answers.back().milliseconds, 2500);
    }

    // In full screen Esc first leaves it, as in the drill; a second Esc ends the test.
    void escLeavesFullScreenFirst()
    {
        QuizRig rig(QuizSet::fromChoices(tables({4})));
        QVERIFY(rig.show());
        // No answer is given in this test, so the second Esc closes the window at once and no box
        // stands in the way.
        QVERIFY(rig.start());
        QTest::keyClick(rig.window.questionPage().answerField(), Qt::Key_F11);
        QVERIFY(rig.window.isFullScreenQuiz());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!rig.window.isFullScreenQuiz());
        QVERIFY(rig.window.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!rig.window.isVisible());
    }

    // A clicker in the test's full screen: Page Down and → press "つぎへ", B and "."
    // blank the window and bring it back, and the pointer hides while the mouse rests.
    void projectorKeysInFullScreen_data()
    {
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("blank");
        QTest::newRow("Page Down, B") << int(Qt::Key_PageDown) << int(Qt::Key_B);
        QTest::newRow("→, the full stop") << int(Qt::Key_Right) << int(Qt::Key_Period);
    }

    void projectorKeysInFullScreen()
    {
        QFETCH(int, next);
        QFETCH(int, blank);
        QuizRig rig(QuizSet::fromChoices(tables({4})));
        QVERIFY(rig.show());
        // The pointer hider belongs to full screen: off before F11, on with it, and off again at
        // the end.
        QVERIFY(!rig.window.pointerHider().isActive());
        QVERIFY(rig.start());
        QTest::keyClick(rig.window.questionPage().answerField(), Qt::Key_F11);
        QVERIFY(rig.window.pointerHider().isActive());
        rig.answer("5"); // wrong: "つぎへ" waits
        QVERIFY(rig.window.questionPage().nextButton()->isVisible());
        // The clock has not moved since the wrong answer, so these keys go on without the wait
        // that Enter has on "つぎへ".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(next));
        QCOMPARE(rig.window.questionPage().questionLabel()->text(), "４×２");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(blank));
        QVERIFY(rig.window.isBlank());
        QVERIFY(!rig.window.questionPage().questionLabel()->isVisible());
        // Goes to the window itself, since the page and its controls are hidden while it is blank.
        // The same key then brings them back, with the focus on the answer field, so typing can go
        // on.
        QTest::keyClick(&rig.window, Qt::Key(blank));
        QVERIFY(!rig.window.isBlank());
        QVERIFY(rig.window.questionPage().questionLabel()->isVisible());
        QCOMPARE(QApplication::focusWidget(), rig.window.questionPage().answerField());
        // Out of full screen, the keys are the controls' own again.
        QTest::keyClick(rig.window.questionPage().answerField(), Qt::Key_F11);
        QVERIFY(!rig.window.pointerHider().isActive());
        // Outside full screen "B" or "." is an ordinary key for the field, which drops it as it is
        // no digit.
        QTest::keyClick(rig.window.questionPage().answerField(), Qt::Key(blank));
        QVERIFY(!rig.window.isBlank());
    }

    // For a moment after the results appear, a key still pressed for the last answer
    // does nothing; then Enter does what the focused button says.
    void resultsAreSeenBeforeAKeyActs_data()
    {
        // Milliseconds on the fake clock since the results appeared. The rows at 999 and 1000
        // stand on both sides of the limit: one short does nothing, exactly a second acts.
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("acts");
        QTest::newRow("Enter 90 ms after: nothing") << 90 << int(Qt::Key_Return) << false;
        QTest::newRow("Space 90 ms after: nothing") << 90 << int(Qt::Key_Space) << false;
        QTest::newRow("Enter just under a second after: nothing") << 999 << int(Qt::Key_Return) << false;
        QTest::newRow("Enter a second after: the focused button") << 1000 << int(Qt::Key_Return) << true;
    }

    void resultsAreSeenBeforeAKeyActs()
    {
        QFETCH(int, afterMs);
        QFETCH(int, key);
        QFETCH(bool, acts);
        QuizRig rig(QuizSet::fromChoices(tables({4})));
        QVERIFY(rig.show());
        // A quiz of one question leads to the results after a single answer. 35 is wrong for 4 ×
        // 9, so there is a miss and its button has the focus.
        rig.window.startQuiz(QuizSet::ofFacts({{4, 9}}, u"４×９"));
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        rig.answer("35"); // wrong: the last answer, "つぎへ" focused
        // next() moves the clock before it presses the key, so the results appear at the clock's
        // present value and afterMs counts from there.
        rig.next();
        QCOMPARE(rig.window.page(), QuizWindow::Page::Results);
        QCOMPARE(QApplication::focusWidget(), rig.window.resultsPage().missesButton());
        rig.clock.now += afterMs;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(rig.window.page(), acts ? QuizWindow::Page::Question : QuizWindow::Page::Results);
    }

    void typeGrowsWithTheWindowAndF11FillsTheScreen()
    {
        QuizRig rig(QuizSet::fromChoices(tables({3})));
        QVERIFY(rig.show());
        QVERIFY(rig.start());
        const int designPx = rig.window.questionPage().questionLabel()->font().pixelSize();
        // The size at the design size is fixed here because the later checks build on it: 60
        // doubles to 120, and full screen must give more than 60.
        QCOMPARE(designPx, 60);
        rig.window.resize(QuizWindow::kDesignSize * 2);
        // The new size arrives through events, so the check polls instead of reading the font
        // once.
        QTRY_COMPARE(rig.window.questionPage().questionLabel()->font().pixelSize(), 120);
        QCOMPARE(rig.window.questionPage().answerField()->font().pixelSize(), 120);
        QCOMPARE(rig.window.questionPage().mark()->width(), 160);
        // Back at the design size the type must be 60 again: it follows from the window's size and
        // does not build up from one resize to the next.
        rig.window.resize(QuizWindow::kDesignSize);
        QTRY_COMPARE(rig.window.questionPage().questionLabel()->font().pixelSize(), 60);

        QTest::keyClick(rig.window.questionPage().answerField(), Qt::Key_F11);
        QVERIFY(rig.window.isFullScreenQuiz());
        QVERIFY(!rig.window.questionPage().pad()->isVisible());
        QVERIFY(rig.window.questionPage().questionLabel()->isVisible() &&
                rig.window.questionPage().answerField()->isVisible());
        // Full screen has no fixed size here, so the test asks for larger type than the design's.
        // This takes a screen bigger than the design size.
        QTRY_VERIFY(rig.window.questionPage().questionLabel()->font().pixelSize() > 60);
        QCOMPARE(QApplication::focusWidget(), rig.window.questionPage().answerField());
        rig.answer("3");
        QVERIFY(rig.window.questionPage().mark()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        QVERIFY(!rig.window.isFullScreenQuiz());
        QTRY_VERIFY(rig.window.questionPage().pad()->isVisible());
    }

    // With the voice on: the cue as the question appears, the recitation as the
    // answer shows; each new text goes to the speaker, which cuts off the last.
    void voice()
    {
        QuizRig rig(QuizSet::fromChoices(tables({6})));
        QVERIFY(rig.show());
        QVERIFY(rig.start());
        // The cue may come a moment after the page changes, so this polls. The cue is the first
        // half of the recitation, without the product, and gives nothing away.
        QTRY_COMPARE(rig.speaker.spoken(), QStringList{"ろくいちが"});
        rig.answer("5");
        // The whole recitation is there as soon as the answer is judged, for a wrong answer as for
        // a right one.
        QCOMPARE(rig.speaker.spoken().last(), "ろくいちが　ろく");
        QSignalSpy shown(&rig.window, &QuizWindow::questionShown);
        rig.next();
        QVERIFY(!shown.isEmpty() || shown.wait(2000));
        QTRY_COMPARE(rig.speaker.spoken(), (QStringList{"ろくいちが", "ろくいちが　ろく", "ろくに"}));
        // A function that returns null switches the voice off in the middle of a quiz. The answer
        // after it must pass without speech, and the count stays at three.
        rig.window.setSpeaker([] { return nullptr; });
        rig.answer("12");
        QCOMPARE(rig.speaker.spoken().size(), 3);
    }

    void statusLineStays()
    {
        QuizRig rig(QuizSet::fromChoices(tables({1})));
        QVERIFY(rig.show());
        // Set on the start page and read on the question page: the line has to outlast the change
        // of page.
        rig.window.setStatusText(QStringLiteral("きろく：たろう"));
        QVERIFY(rig.start());
        QVERIFY(rig.window.statusLine()->isVisible());
        QCOMPARE(rig.window.statusLine()->text(), "きろく：たろう");
        QCOMPARE(rig.window.statusLine()->accessibleName(), "きろく：たろう");
    }

    // Every control has a name a screen reader says.
    void everyControlNamed()
    {
        QuizRig rig(QuizSet::fromChoices(tables({5})));
        QVERIFY(rig.show());
        // Takes in the buttons of the pages not on view as well, so no quiz has to be played to
        // reach them. The message names a failing button by its caption.
        for (const QAbstractButton* button : rig.window.findChildren<QAbstractButton*>())
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->text()));
        QCOMPARE(rig.window.resultsPage().missesButton()->accessibleName(), "まちがえたもんだいだけ");
        QCOMPARE(rig.window.resultsPage().againButton()->accessibleName(), "もういちど");
        QCOMPARE(rig.window.resultsPage().closeButton()->accessibleName(), "とじる");
        QCOMPARE(rig.window.startPage().startButton()->accessibleName(), "はじめる");
        QCOMPARE(rig.window.questionPage().nextButton()->accessibleName(), "つぎへ");
    }
};

// The .moc file after this holds the meta-object code for the test class, which is needed because
// Q_OBJECT stands in a .cpp and not in a header. Without it the slots could not be found and the
// program would not link.
TAMIRESO_WINDOW_TEST_MAIN(TestQuizWindow)
#include "tst_quiz_window.moc"
