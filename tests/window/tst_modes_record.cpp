// じかんチェック and ひゃくます through the test window's record panel into a private
// record: each answer kept with what it was given in, an unanswered question with no
// value, and the grid's times read back for the page.

#include "drill/recitation_table.h"
#include "quiz/timed_check.h"
#include "record/record_store.h"
#include "record/recorder.h"
#include "support/drill_fakes.h"
#include "support/quiz_fakes.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"
#include "ui/quiz_window/answer_field.h"
#include "ui/quiz_window/check_question_page.h"
#include "ui/quiz_window/check_results_page.h"
#include "session/timed_check_activity.h"
#include "ui/quiz_window/fitted_label.h"
#include "ui/quiz_window/grid_board.h"
#include "ui/quiz_window/grid_page.h"
#include "session/hundred_grid_activity.h"
#include "ui/quiz_window/quiz_start_page.h"
#include "ui/quiz_window/quiz_window.h"
#include "ui/quiz_window/record_panel.h"
#include "ui/quiz_window/window_record.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace tamireso;
using namespace tamireso::testing;

class TestModesRecord : public QObject {
    Q_OBJECT

private slots:
    void checkAndGridAreRecordedAsSuch()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/record.sqlite";
        Recorder recorder(path);
        QuizWindow window(QuizSet::fromChoices(tables({3})), filledRecitationTable(), nullptr);
        FakeClock clock;
        window.setClock(clock);
        auto* panel = new RecordPanel(window, recorder);
        recordWindow(window, recorder, [panel] { return panel->learner(); });
        showActive(window);
        panel->nameBox()->setEditText("はなこ");
        QSignalSpy saved(&recorder, &Recorder::answersSaved);

        // A check: the first question left to run out, the second answered, then Esc.
        QSignalSpy drawn(&window.checkPage(), &CheckQuestionPage::questionDrawn);
        window.startPage().checkButton()->click();
        QVERIFY(!drawn.isEmpty() || drawn.wait(2000));
        clock.now += kCheckShowMs;
        window.timedCheck().advance();
        clock.now += kCheckRestMs;
        window.timedCheck().advance();
        QVERIFY(drawn.count() == 2 || drawn.wait(2000));
        const Fact second = window.timedCheck().check()->fact();
        clock.now += 1200;
        QTest::keyClicks(window.checkPage().answerField(), QString::number(second.product()));
        QTest::keyClick(window.checkPage().answerField(), Qt::Key_Return);
        QTest::keyClick(window.checkPage().answerField(), Qt::Key_Escape);
        QCOMPARE(window.page(), QuizWindow::Page::CheckResults);
        QTRY_VERIFY(!saved.isEmpty() && saved.last().at(0).toInt() == 2);

        // A grid filled to its end, one cell wrong, 400 ms a cell.
        clock.now += CheckResultsPage::kKeyGuardMs;
        window.checkResultsPage().backButton()->click();
        window.startPage().gridButton()->click();
        QCOMPARE(window.page(), QuizWindow::Page::Grid);
        const GridRun& run = *window.hundredGrid().run();
        for (int cell = 0; cell < kGridSide * kGridSide; ++cell) {
            const int right = run.grid().product(cell / kGridSide, cell % kGridSide);
            QTest::keyClicks(window.gridPage().board(), QString::number(cell == 42 ? (right + 1) % 100 : right));
            clock.now += 400;
            QTest::keyClick(window.gridPage().board(), Qt::Key_Tab);
        }
        QVERIFY(run.finished());
        QTRY_COMPARE(saved.last().at(0).toInt(), 102);
        // The grid had a mistake: it is among the last times, and no best time yet.
        QTRY_VERIFY(!window.gridPage().timesLabel()->accessibleName().isEmpty());
        QCOMPARE(window.gridPage().timesLabel()->accessibleName(), "さいきん　４０びょう（まちがい１）");

        RecordStore store(path);
        std::vector<std::tuple<AnswerActivity, bool, bool>> kept; // activity, has a value, right
        QVERIFY(!store.answers("はなこ", 0, [&kept](const StoredAnswer& answer) {
            kept.emplace_back(answer.activity, answer.given.has_value(), answer.correct);
            return true;
        }));
        QCOMPARE(int(kept.size()), 102);
        QCOMPARE(kept[0], std::make_tuple(AnswerActivity::TimedCheck, false, false));
        QCOMPARE(kept[1], std::make_tuple(AnswerActivity::TimedCheck, true, true));
        QCOMPARE(std::count(kept.begin() + 2, kept.end(), std::make_tuple(AnswerActivity::HundredGrid, true, true)),
                 99);
    }
};

TAMIRESO_WINDOW_TEST_MAIN_WITH_PRIVATE_HOME(TestModesRecord)
#include "tst_modes_record.moc"
