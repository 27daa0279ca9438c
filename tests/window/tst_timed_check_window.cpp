// "じかんチェック" in the test window: the bar over the 6 s, the empty rest, no mark
// during the check, the results with the missed and unanswered facts, Esc at any
// point, and every answer handed to the record as it ends. A fake clock moves the
// check; the frame timer's work is called by hand after each move.

#include "drill/recitation_table.h"
#include "quiz/timed_check.h"
#include "support/drill_fakes.h"
#include "support/quiz_fakes.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"
#include "ui/quiz_window/answer_field.h"
#include "ui/quiz_window/check_bar.h"
#include "ui/quiz_window/check_question_page.h"
#include "ui/quiz_window/check_results_page.h"
#include "session/timed_check_activity.h"
#include "ui/quiz_window/fitted_label.h"
#include "ui/quiz_window/pad.h"
#include "ui/quiz_window/quiz_start_page.h"
#include "ui/quiz_window/quiz_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

// The test window over a fake clock, with the record listening.
struct CheckRig {
    explicit CheckRig(const TableChoices& choices)
        : window(QuizSet::fromChoices(choices), filledRecitationTable(), nullptr)
    {
        window.setClock(clock);
        window.setAnswerRecorder(&log);
    }

    // Waits until `action` has brought a question to the screen and it was drawn.
    template <typename Action> bool drawnAfter(Action action)
    {
        QSignalSpy drawn(&window.checkPage(), &CheckQuestionPage::questionDrawn);
        action();
        return window.page() == QuizWindow::Page::Check && (!drawn.isEmpty() || drawn.wait(2000));
    }

    // "じかんチェック" from the start page, to its first question.
    bool start()
    {
        return drawnAfter([this] { QTest::keyClick(window.startPage().checkButton(), Qt::Key_Return); });
    }

    // `ms` pass, and the frame timer sees it.
    void pass(std::int64_t ms)
    {
        clock.now += static_cast<double>(ms);
        window.timedCheck().advance();
    }

    bool restThenNext()
    {
        return drawnAfter([this] { pass(kCheckRestMs); });
    }

    Fact fact() const { return window.timedCheck().check()->fact(); }
    QuizAnswerField* field() const { return window.checkPage().answerField(); }

    FakeClock clock;
    AnswerLog log;
    QuizWindow window;
};

// What a screen reader or a sighted child can get from every widget under `page`.
QStringList everythingReadable(const QWidget* page)
{
    QStringList texts;
    for (const QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        texts << widget->accessibleName() << widget->accessibleDescription();
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
    }
    texts.removeAll(QString());
    return texts;
}

} // namespace

class TestTimedCheckWindow : public QObject {
    Q_OBJECT

private slots:
    // The button is there while the drill's choices have a table to check.
    void offeredWithATableChosen_data()
    {
        QTest::addColumn<TableChoices>("choices");
        QTest::addColumn<bool>("offered");
        QTest::newRow("the ２ table") << tables({2}) << true;
        QTest::newRow("every table") << allTables(false, false) << true;
        QTest::newRow("no table") << tables({}) << false;
        QTest::newRow("the ０ table alone: recited, not recalled") << tables({0}) << false;
    }
    void offeredWithATableChosen()
    {
        QFETCH(TableChoices, choices);
        QFETCH(bool, offered);
        CheckRig rig(choices);
        showActive(rig.window);
        QCOMPARE(rig.window.startPage().checkButton()->isVisible(), offered);
    }

    // A whole check: right, wrong, left empty and typed but not handed in, each recorded
    // as it ends with its time; nothing says right or wrong until the results, which
    // list the missed and the unanswered facts with their answers and recitations.
    void wholeCheckIsRecordedAndSummed()
    {
        CheckRig rig(tables({7}));
        showActive(rig.window);
        QSignalSpy started(&rig.window, &QuizWindow::quizStarted);
        QVERIFY(rig.start());
        QCOMPARE(started.count(), 1);
        QCOMPARE(rig.window.activity(), QuizWindow::Activity::TimedCheck);
        QCOMPARE(rig.window.checkPage().progressLabel()->text(), "１／２５");

        std::vector<Fact> asked;
        for (int q = 0; q < kCheckQuestionCount; ++q) {
            const Fact fact = rig.fact();
            asked.push_back(fact);
            QCOMPARE(rig.window.checkPage().questionLabel()->text(),
                     QString::fromStdU16String(filledRecitationTable()[fact.multiplicand][fact.multiplier].question));
            rig.pass(1000 + q);
            switch (q % 4) {
            case 0: // right
                QTest::keyClicks(rig.field(), QString::number(fact.product()));
                QTest::keyClick(rig.field(), Qt::Key_Return);
                break;
            case 1: // wrong
                QTest::keyClicks(rig.field(), QString::number(fact.product() + 1));
                QTest::keyClick(rig.field(), Qt::Key_Return);
                break;
            case 2: // nothing typed: the time runs out
                rig.pass(kCheckShowMs);
                break;
            case 3: // typed right, not handed in: the time hands it in
                QTest::keyClicks(rig.field(), QString::number(fact.product()));
                rig.pass(kCheckShowMs);
                break;
            }
            QCOMPARE(int(rig.log.answers.size()), q + 1);
            // No mark and no right answer anywhere while the check runs.
            for (const QString& text : everythingReadable(&rig.window.checkPage())) {
                for (const QString& told :
                     {QStringLiteral("○"), QStringLiteral("せいかい"), QStringLiteral("まちがい"),
                      QString::fromStdU16String(
                          filledRecitationTable()[fact.multiplicand][fact.multiplier].recitation)})
                    QVERIFY2(!text.contains(told), qPrintable(text));
            }
            if (q + 1 < kCheckQuestionCount) {
                QCOMPARE(rig.window.checkPage().questionLabel()->text(), QString());
                QVERIFY(!rig.window.checkPage().bar()->isVisible());
                QVERIFY(rig.restThenNext());
            }
        }
        QCOMPARE(rig.window.page(), QuizWindow::Page::CheckResults);

        for (int q = 0; q < kCheckQuestionCount; ++q) {
            const GivenAnswer& answer = rig.log.answers[static_cast<std::size_t>(q)];
            QCOMPARE(answer.fact, asked[static_cast<std::size_t>(q)]);
            QCOMPARE(answer.correct, q % 4 == 0 || q % 4 == 3);
            QCOMPARE(answer.given.has_value(), q % 4 != 2);
            QCOMPARE(answer.milliseconds, q % 4 < 2 ? 1000 + q : kCheckShowMs);
        }
        const CheckResultsPage& results = rig.window.checkResultsPage();
        QCOMPARE(results.scoreLabel()->text(), "２５もんちゅう　１３もん　せいかい");
        QVERIFY(!results.stoppedLabel()->isVisible());
        const QString facts = results.factsLabel()->accessibleName();
        const Fact missed = asked[1];
        const Fact unanswered = asked[2];
        const QuestionRow& missedRow = filledRecitationTable()[missed.multiplicand][missed.multiplier];
        const QuestionRow& unansweredRow = filledRecitationTable()[unanswered.multiplicand][unanswered.multiplier];
        QVERIFY2(facts.startsWith("まちがえたもんだい："), qPrintable(facts));
        QVERIFY2(facts.contains(QString::fromStdU16String(missedRow.question + u"＝" + missedRow.answer + u"（" +
                                                          fullWidthNumber(missed.product() + 1) + u"ではなく）" +
                                                          missedRow.recitation)),
                 qPrintable(facts));
        QVERIFY2(facts.contains(QStringLiteral("こたえなかったもんだい：") +
                                QString::fromStdU16String(unansweredRow.question + u"＝" + unansweredRow.answer +
                                                          u"　" + unansweredRow.recitation)),
                 qPrintable(facts));
        QCOMPARE(rig.window.timedCheck().check()->results().passed.size(), std::size_t{13});
    }

    // The bar is full when the question is drawn and shrinks with the time left.
    void barShrinksOverTheSixSeconds()
    {
        CheckRig rig(tables({3}));
        showActive(rig.window);
        QVERIFY(rig.start());
        const CheckBar* bar = rig.window.checkPage().bar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->fraction(), 1.0);
        rig.pass(1500);
        QCOMPARE(bar->fraction(), 0.75);
        rig.pass(3000);
        QCOMPARE(bar->fraction(), 0.25);
        rig.pass(1500);
        QCOMPARE(rig.window.timedCheck().check()->phase(), CheckPhase::Resting);
        QVERIFY(!bar->isVisible());
        QVERIFY(rig.restThenNext());
        QCOMPARE(bar->fraction(), 1.0);
        QVERIFY(rig.window.timedCheck().frameTimer().isActive());
    }

    // The pad answers as the keyboard does.
    void padAnswers()
    {
        CheckRig rig(tables({4}));
        showActive(rig.window);
        QVERIFY(rig.start());
        const Fact fact = rig.fact();
        const QuizPad* pad = rig.window.checkPage().pad();
        for (const QChar digit : QString::number(fact.product()))
            QTest::mouseClick(pad->digitKey(digit.digitValue()), Qt::LeftButton);
        QTest::mouseClick(pad->answerKey(), Qt::LeftButton);
        QCOMPARE(int(rig.log.answers.size()), 1);
        QVERIFY(rig.log.answers[0].correct);
    }

    // Esc stops the check wherever it stands, in full screen too: what ended stays
    // recorded as it was, nothing after it is asked, and nothing counts as passed.
    void escStopsAtAnyPoint_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<bool>("resting");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("at the first question") << 0 << false << false;
        QTest::newRow("in a rest") << 3 << true << false;
        QTest::newRow("at a question, in full screen") << 5 << false << true;
    }
    void escStopsAtAnyPoint()
    {
        QFETCH(int, answered);
        QFETCH(bool, resting);
        QFETCH(bool, fullScreen);
        CheckRig rig(tables({2}));
        showActive(rig.window);
        rig.window.setFullScreen(fullScreen);
        QVERIFY(rig.start());
        for (int q = 0; q < answered; ++q) {
            QTest::keyClicks(rig.field(), QString::number(rig.fact().product()));
            QTest::keyClick(rig.field(), Qt::Key_Return);
            if (q + 1 < answered || !resting)
                QVERIFY(rig.restThenNext());
        }
        QTest::keyClicks(rig.field(), "1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(rig.window.page(), QuizWindow::Page::CheckResults);
        QVERIFY(rig.window.isVisible());
        QCOMPARE(rig.window.isFullScreenQuiz(), fullScreen);
        QCOMPARE(int(rig.log.answers.size()), answered);
        const CheckResults results = rig.window.timedCheck().check()->results();
        QVERIFY(results.stopped);
        QVERIFY(results.passed.empty());
        QCOMPARE(results.right, answered);
        QVERIFY(rig.window.checkResultsPage().stoppedLabel()->isVisible());
        QVERIFY(!rig.window.timedCheck().frameTimer().isActive());
        // Time going on changes nothing now.
        rig.pass(60000);
        QCOMPARE(int(rig.log.answers.size()), answered);
        // "もどる" goes back to the start page, where the test starts as ever.
        QTest::qWait(0);
        rig.clock.now += CheckResultsPage::kKeyGuardMs;
        QTest::mouseClick(rig.window.checkResultsPage().backButton(), Qt::LeftButton);
        QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
    }

    // "もういちど" deals a fresh check; the test after it is recorded as a test.
    void againAndThenATest()
    {
        CheckRig rig(tables({6}));
        showActive(rig.window);
        QVERIFY(rig.start());
        QTest::keyClick(rig.field(), Qt::Key_Escape);
        QSignalSpy started(&rig.window, &QuizWindow::quizStarted);
        // A key at once does nothing: the results are seen first.
        QTest::keyClick(rig.window.checkResultsPage().againButton(), Qt::Key_Return);
        QCOMPARE(rig.window.page(), QuizWindow::Page::CheckResults);
        rig.clock.now += CheckResultsPage::kKeyGuardMs;
        QVERIFY(rig.drawnAfter([&] { QTest::keyClick(rig.window.checkResultsPage().againButton(), Qt::Key_Return); }));
        QCOMPARE(started.count(), 1);
        QCOMPARE(rig.window.timedCheck().check()->questionNumber(), 1);
        QTest::keyClick(rig.field(), Qt::Key_Escape);
        rig.clock.now += CheckResultsPage::kKeyGuardMs;
        QTest::keyClick(rig.window.checkResultsPage().backButton(), Qt::Key_Return);
        QTest::keyClick(rig.window.startPage().startButton(), Qt::Key_Return);
        QCOMPARE(rig.window.page(), QuizWindow::Page::Question);
        QCOMPARE(rig.window.activity(), QuizWindow::Activity::Test);
    }

    // A screen reader hears the question with the field, and every button's name.
    void readableByAScreenReader()
    {
        CheckRig rig(tables({8}));
        showActive(rig.window);
        QCOMPARE(rig.window.startPage().checkButton()->accessibleName(), "じかんチェック");
        QVERIFY(rig.start());
        const Fact fact = rig.fact();
        QCOMPARE(QApplication::focusWidget(), rig.field());
        QCOMPARE(
            rig.field()->accessibleDescription(),
            QString::fromStdU16String(filledRecitationTable()[fact.multiplicand][fact.multiplier].question + u"＝"));
        QVERIFY(!rig.window.checkPage().bar()->accessibleName().isEmpty());
        for (const QAbstractButton* button : rig.window.findChildren<QAbstractButton*>())
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->text()));
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestTimedCheckWindow)
#include "tst_timed_check_window.moc"
