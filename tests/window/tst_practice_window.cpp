// きょうのれんしゅう in the test window, over records made for each case in a private
// folder, on a fake clock: a new fact shown with its answer before it is asked, a miss
// asked again until right, the results' words, nothing due, and にがてなもんだい on the
// same model.

#include "quiz/quiz.h"
#include "record/record_store.h"
#include "support/record_test_utils.h"
#include "record/recorder.h"
#include "support/caption_room.h"
#include "ui/quiz_window/quiz_start_page.h"
#include "support/filled_table.h"
#include "support/fake_speaker.h"
#include "support/quiz_fakes.h"
#include "support/window_test_main.h"
#include "ui/common/qt_text.h"
#include "ui/quiz_window/answer_field.h"
#include "ui/quiz_window/fitted_label.h"
#include "ui/quiz_window/pad.h"
#include "ui/quiz_window/quiz_question_page.h"
#include "ui/quiz_window/quiz_results_page.h"
#include "ui/quiz_window/quiz_window.h"
#include "ui/quiz_window/type_sizes.h"
#include "ui/quiz_window/practice_panel.h"
#include "ui/quiz_window/record_panel.h"
#include "ui/quiz_window/window_record.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

QuizSet tableTwo()
{
    TableChoices choices;
    choices.singleTable[2] = true;
    choices.ascending = true;
    return QuizSet::fromChoices(choices);
}

const QDateTime kNow = QDateTime::fromString("2026-12-10T10:00:00.000Z", Qt::ISODateWithMs);

// `learner` answered a×b right or wrong in `ms`, `daysAgo` days before kNow, in バラ order.
void write(const QString& path, const QString& learner, int a, int b, bool correct, qint64 ms, int daysAgo)
{
    RecordStore store(path);
    const QDateTime at = kNow.addDays(-daysAgo);
    QVERIFY(!store.append({learner, at, at, {a, b}, correct ? a * b : a * b + 1, correct, ms, AnswerOrder::Random}));
}

struct PracticeRig {
    explicit PracticeRig(const QString& path) : recorder(path), window(tableTwo(), filledRecitationTable(), nullptr)
    {
        window.setClock(clock);
        panel = new RecordPanel(window, recorder);
        recordWindow(window, recorder, [this] { return panel->learner(); });
        panel->practice().setWallClock(wallClock);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    QuizQuestionPage& page() const { return window.questionPage(); }
    // "つぎへ" by the keyboard, once a wrong answer has been seen.
    void next()
    {
        clock.now += KeyGuard::kGuardMs;
        QTest::keyClick(page().nextButton(), Qt::Key_Return);
    }
    void type(int value)
    {
        clock.now += 1500;
        QTest::keyClicks(page().answerField(), QString::number(value));
        QTest::keyClick(page().answerField(), Qt::Key_Return);
    }

    FakeClock clock{1'000'000};
    FakeWallClock wallClock{kNow.toMSecsSinceEpoch()};
    Recorder recorder;
    QuizWindow window;
    RecordPanel* panel = nullptr;
};

} // namespace

class TestPracticeWindow : public QObject {
    Q_OBJECT

private slots:
    void theButtonIsBesideTheWeakFactsAndNamed()
    {
        QTemporaryDir dir;
        PracticeRig rig(dir.path() + "/record.sqlite");
        QVERIFY(rig.show());
        QPushButton* practice = rig.panel->practice().practiceButton();
        QCOMPARE(practice->text(), "きょうのれんしゅう");
        QCOMPARE(practice->accessibleName(), "きょうのれんしゅう");
        QVERIFY(practice->isVisible());
        QCOMPARE(practice->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        QVERIFY(practice->geometry().left() > rig.panel->weakFactsButton()->geometry().right());
        QVERIFY(!rig.panel->practice().reviewButton()->isVisible());
    }

    // A learner with no record: the first facts of the ５ table are shown with their
    // answer and recitation, then asked; a miss comes back until right; the record
    // keeps the answers as practice; the results count the すらすら of today.
    void showAskAndAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        PracticeRig rig(path);
        QVERIFY(rig.show());
        rig.panel->nameBox()->setEditText("はなこ");
        QPushButton* practice = rig.panel->practice().practiceButton();
        practice->setFocus();
        QTest::keyClick(practice, Qt::Key_Return);
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        QVERIFY(rig.window.quiz()->guided());
        QCOMPARE(rig.window.windowTitle(), "きょうのれんしゅう");

        // Shown: the fact, its answer and recitation, no field, "つぎへ" with it all.
        QCOMPARE(rig.window.quiz()->phase(), QuizPhase::Showing);
        const Fact first = rig.window.quiz()->fact();
        QCOMPARE(first.multiplicand, 5);
        QCOMPARE(rig.page().progressLabel()->text(), "おぼえよう");
        QCOMPARE(rig.page().questionLabel()->accessibleName(), asked(first));
        QCOMPARE(rig.page().answerShown()->accessibleName(), toQString(fullWidthNumber(first.product())));
        QCOMPARE(rig.page().recitationLabel()->accessibleName(),
                 toQString(filledRecitationTable()[first.multiplicand][first.multiplier].recitation));
        QVERIFY(rig.page().answerField()->isHidden());
        QVERIFY(!rig.page().pad()->isEnabled());
        QVERIFY(rig.page().nextButton()->hasFocus());
        QVERIFY(rig.page().nextButton()->accessibleDescription().contains(rig.page().recitationLabel()->text()));

        // Through the session by the keyboard: each shown fact is asked later; the first
        // asked is missed once and must come back.
        QStringList shown;
        QStringList askedFacts;
        QStringList progress;
        std::optional<Fact> missed;
        int steps = 0;
        while (rig.window.page() == QuizWindow::Page::Question && ++steps < 60) {
            const Fact fact = rig.window.quiz()->fact();
            if (rig.window.quiz()->phase() == QuizPhase::Showing) {
                QVERIFY2(!askedFacts.contains(asked(fact)), "a fact is shown before it is asked");
                shown.append(asked(fact));
                rig.next();
                continue;
            }
            askedFacts.append(asked(fact));
            progress.append(rig.page().progressLabel()->text());
            QVERIFY(rig.page().answerField()->hasFocus());
            const bool missIt = !missed;
            if (missIt)
                missed = fact;
            rig.type(missIt ? fact.product() + 1 : fact.product());
            rig.next();
        }
        QCOMPARE(rig.window.page(), QuizWindow::Page::Results);
        QVERIFY(!shown.isEmpty());
        for (const QString& fact : shown)
            QVERIFY2(askedFacts.contains(fact), qPrintable(fact));
        QVERIFY(missed);
        QCOMPARE(askedFacts.count(asked(*missed)), 2);
        QVERIFY(askedFacts.indexOf(asked(*missed), askedFacts.indexOf(asked(*missed)) + 1) >
                askedFacts.indexOf(asked(*missed)) + 1);

        // The count told does not grow with the miss: the miss asked again says
        // "もういちど" in its place.
        QCOMPARE(progress.count("もういちど"), 1);
        const QString firstCount = progress.first().section(u'／', 1);
        for (const QString& line : progress)
            QVERIFY2(line == "もういちど" || line.section(u'／', 1) == firstCount, qPrintable(progress.join(' ')));
        QCOMPARE(progress.size(), askedFacts.size());

        // The results speak to the child: praise first, no score, no decimals, the miss
        // answered right later is no miss, the next session chosen, and a way back.
        const QuizResultsPage& results = rig.window.resultsPage();
        FittedLabel* praise = results.praiseLabel();
        QVERIFY(praise->isVisible());
        QCOMPARE(praise->accessibleName(), "さいごまで　がんばったね！");
        QVERIFY(!results.scoreLabel()->isVisible());
        QVERIFY(!results.medianTimeLabel()->text().contains("．"));
        QVERIFY(!results.missesLabel()->isVisible());
        QVERIFY(!results.missesButton()->isVisible());
        QCOMPARE(QApplication::focusWidget(), results.againButton());
        QVERIFY(results.backButton()->isVisible());
        QTRY_COMPARE(answerCount(path), askedFacts.size());
        const QList<QVariantList> orders = queryRecord(path, "SELECT DISTINCT asked_order, learner FROM answer");
        QCOMPARE(orders, (QList<QVariantList>{{int(AnswerOrder::Practice), "はなこ"}}));
        rig.clock.now += KeyGuard::kGuardMs;
        results.backButton()->click();
        QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
    }

    // The window says what runs: the practice by its own name, in its title and in the
    // question before it ends early, which is asked in the pages' type; a test again
    // says テスト.
    void practiceSaysItsOwnName()
    {
        QTemporaryDir dir;
        PracticeRig rig(dir.path() + "/record.sqlite");
        QVERIFY(rig.show());
        QCOMPARE(rig.window.windowTitle(), "テスト");
        rig.panel->nameBox()->setEditText("はなこ");
        rig.panel->practice().practiceButton()->click();
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        QCOMPARE(rig.window.windowTitle(), "きょうのれんしゅう");
        while (rig.window.quiz()->phase() == QuizPhase::Showing)
            rig.next();
        rig.type(rig.window.quiz()->fact().product() + 1);
        QStringList seen;
        int pixelSize = 0;
        QTimer answerer;
        answerer.setInterval(10);
        QObject::connect(&answerer, &QTimer::timeout, &rig.window, [&] {
            auto* box = rig.window.findChild<QMessageBox*>();
            if (!box || !box->isVisible() || !box->focusWidget())
                return;
            answerer.stop();
            seen << box->windowTitle() << box->text();
            pixelSize = box->font().pixelSize();
            QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
        });
        answerer.start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(seen, (QStringList{"きょうのれんしゅう", "きょうのれんしゅうを　やめますか？"}));
        QCOMPARE(pixelSize, TypeSizes::scaled(24, rig.window.typeScale()));
        QVERIFY(rig.window.isVisible());
        rig.window.showStart();
        QCOMPARE(rig.window.windowTitle(), "テスト");
    }

    // On a family's computer each learner is a large button of their own, none
    // chosen at the opening; a name chosen makes "きょうのれんしゅう" the large action,
    // with the focus. Practice without a name asks for one and runs nothing.
    void learnersAreButtonsAndPracticeAsksForAName()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "はなこ", 2, 3, true, 900, 1);
        write(path, "たろう", 2, 4, true, 900, 1);
        write(path, "", 2, 5, true, 900, 1);
        PracticeRig rig(path);
        QVERIFY(rig.show());
        QTRY_COMPARE(rig.panel->nameButtons().size(), 2);
        QStringList names;
        for (const QPushButton* button : rig.panel->nameButtons()) {
            names << button->accessibleName();
            QVERIFY(button->isVisible());
            QVERIFY(button->font().pixelSize() > rig.panel->recordButton()->font().pixelSize() ||
                    button->font().pointSizeF() > rig.panel->recordButton()->font().pointSizeF());
        }
        QCOMPARE(names, (QStringList{"たろう", "はなこ"}));
        QCOMPARE(rig.panel->learner(), QString());
        // On Tab they follow なまえ.
        rig.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        rig.panel->nameBox()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rig.panel->nameButtons().first());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rig.panel->nameButtons().last());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rig.panel->recordButton());
        QPushButton* practice = rig.panel->practice().practiceButton();
        const QFont plain = practice->font();

        QSignalSpy read(&rig.recorder, &Recorder::practiceRead);
        practice->click();
        QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
        QCOMPARE(rig.panel->noteLine()->text(), "なまえを　えらんでから　れんしゅうしよう");
        QCOMPARE(QApplication::focusWidget(), rig.panel->nameButtons().first());
        QTest::qWait(50);
        QVERIFY(read.isEmpty());

        rig.panel->nameButtons().last()->click();
        QCOMPARE(rig.panel->learner(), "はなこ");
        QCOMPARE(QApplication::focusWidget(), practice);
        QVERIFY(practice->font().bold());
        QVERIFY(practice->font() != plain);
        // Grown, it still shows its whole caption, and so does every button beside it,
        // at the window's designed size.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QPushButton* button : rig.window.startPage().findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            const auto [room, width] = captionRoomAndWidth(button, 1.0);
            QVERIFY2(width <= room,
                     qPrintable(QStringLiteral("\"%1\": %2 px in %3").arg(button->text()).arg(width).arg(room)));
        }
        QTest::keyClick(practice, Qt::Key_Return);
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        QVERIFY(rig.window.quiz()->guided());
        rig.window.showStart();
        rig.panel->nameBox()->setEditText("");
        QCOMPARE(practice->font(), plain);
    }

    // A class's computer has too many names for buttons: the list alone.
    void manyLearnersAreTheListAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        for (int i = 0; i <= RecordPanel::kMostNameButtons; ++i)
            write(path, QStringLiteral("learner%1").arg(i), 2, 3, true, 900, 1);
        PracticeRig rig(path);
        QVERIFY(rig.show());
        QTRY_COMPARE(rig.panel->nameBox()->count(), RecordPanel::kMostNameButtons + 2);
        QVERIFY(rig.panel->nameButtons().isEmpty());
    }

    // A perfect session says so; a plain test's results have no such line.
    void perfectSessionIsPraised()
    {
        QTemporaryDir dir;
        FakeSpeaker voice; // outlives the window that speaks through it
        PracticeRig rig(dir.path() + "/record.sqlite");
        rig.window.setSpeaker([&voice] { return &voice; });
        QVERIFY(rig.show());
        rig.panel->nameBox()->setEditText("はなこ");
        rig.panel->practice().practiceButton()->click();
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        for (int steps = 0; rig.window.page() == QuizWindow::Page::Question && steps < 60; ++steps) {
            if (rig.window.quiz()->phase() == QuizPhase::Asking)
                rig.type(rig.window.quiz()->fact().product());
            rig.next();
        }
        QCOMPARE(rig.window.page(), QuizWindow::Page::Results);
        QVERIFY(rig.window.resultsPage().praiseLabel()->accessibleName().contains("ぜんぶ　せいかい"));
        // The voice said the first new fact's recitation as it was shown, and the praise
        // at the end.
        QVERIFY(voice.spoken().contains("ごいちが　ご"));
        QCOMPARE(voice.spoken().last(), "ぜんぶ　せいかい！　よく　がんばったね");

        rig.window.showStart();
        rig.window.start();
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        QVERIFY(!rig.window.quiz()->guided());
        for (int i = 0; i < 9; ++i) {
            rig.type(rig.window.quiz()->fact().product());
            rig.next();
        }
        QCOMPARE(rig.window.page(), QuizWindow::Page::Results);
        QVERIFY(rig.window.resultsPage().praiseLabel()->isHidden());
    }

    // Every fact met, right and quick, the day before: nothing is due. The start page
    // says so and offers the slowest facts, which "ふくしゅうする" asks.
    void nothingDueOffersAReview()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        {
            RecordStore store(path);
            const QDateTime at = kNow.addSecs(-3600);
            for (int round = 0; round < 3; ++round)
                for (int a = 0; a <= 9; ++a)
                    for (int b = 0; b <= 9; ++b)
                        QVERIFY(!store.append({"はなこ",
                                               at,
                                               at,
                                               {a, b},
                                               a * b,
                                               true,
                                               a == 7 && b == 8 ? 2900 : 800,
                                               AnswerOrder::Random}));
        }
        PracticeRig rig(path);
        QVERIFY(rig.show());
        rig.panel->nameBox()->setEditText("はなこ");
        rig.panel->practice().practiceButton()->click();
        QPushButton* review = rig.panel->practice().reviewButton();
        QTRY_VERIFY(review->isVisible());
        QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
        QVERIFY(rig.panel->noteLine()->text().contains("おわったよ"));
        QVERIFY(review->hasFocus());
        QCOMPARE(review->accessibleName(), "ふくしゅうする");
        // Another name: the offer was not theirs.
        rig.panel->nameBox()->setEditText("たろう");
        QVERIFY(!review->isVisible());
        QVERIFY(rig.panel->noteLine()->text().isEmpty());
        rig.panel->nameBox()->setEditText("はなこ");
        rig.panel->practice().practiceButton()->click();
        QTRY_VERIFY(review->isVisible());
        QTest::keyClick(review, Qt::Key_Return);
        QCOMPARE(rig.window.page(), QuizWindow::Page::Question);
        QCOMPARE(asked(rig.window.quiz()->fact()), "７×８");
        QVERIFY(rig.panel->noteLine()->text().isEmpty());
    }

    // やすみの　まえ: the facts that would fade in the holiday's days are asked, the one
    // never fast first; a learner with none that would fade is told so, and stays on
    // the start page.
    void beforeAHoliday()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "はなこ", 5, 1, true, 1500, 1);
        write(path, "はなこ", 5, 2, true, 4000, 1);
        PracticeRig rig(path);
        QVERIFY(rig.show());
        rig.panel->nameBox()->setEditText("はなこ");
        QPushButton* holiday = rig.panel->practice().holidayButton();
        QVERIFY(holiday->isVisible());
        QCOMPARE(holiday->accessibleName(), "やすみの　まえ");
        QCOMPARE(rig.panel->practice().holidayDaysBox()->value(), 7);
        QTest::keyClick(holiday, Qt::Key_Return);
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        QCOMPARE(asked(rig.window.quiz()->fact()), "５×２");
        QCOMPARE(rig.window.quiz()->questionCount(), 2);

        rig.window.showStart();
        rig.panel->nameBox()->setEditText("たろう");
        holiday->click();
        QTRY_VERIFY(rig.panel->noteLine()->text().contains("ないよ"));
        QCOMPARE(rig.window.page(), QuizWindow::Page::Start);
    }

    // にがてなもんだい by the model: a fact missed today and answered right minutes
    // later is still weak and comes first; then the slow; a fact right within 6 s at
    // its last answer, after a walk-away or not, is not weak.
    void weakFactsByTheModel()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        write(path, "じろう", 3, 4, false, 2000, 0);
        write(path, "じろう", 3, 4, true, 1500, 0);
        write(path, "じろう", 6, 7, true, 56000, 1);
        write(path, "じろう", 6, 7, true, 900, 1);
        write(path, "じろう", 2, 2, true, 4000, 1);
        write(path, "じろう", 5, 5, true, 7000, 1);
        PracticeRig rig(path);
        QVERIFY(rig.show());
        rig.panel->nameBox()->setEditText("じろう");
        rig.panel->weakFactsButton()->click();
        QTRY_COMPARE(rig.window.page(), QuizWindow::Page::Question);
        QCOMPARE(rig.window.quiz()->facts(), (std::vector<Fact>{{3, 4}, {5, 5}}));
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestPracticeWindow)
#include "tst_practice_window.moc"
