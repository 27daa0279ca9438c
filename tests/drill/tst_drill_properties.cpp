// Long random sequences of what a user can do (table boxes, options, the pause list,
// both buttons) and of the timer's ticks, checked after every step against what must
// always hold. Each sequence is seeded; a failure names its seed and step.

#include "support/drill_fakes.h"
#include "ui/common/qt_text.h"

#include <QTest>

#include <random>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

enum class Condition { StartUp, QuestionShown, AnswerShown, Finished, None };

Condition displayCondition(const DrillRig& rig, bool drilled)
{
    const auto& t = rig.display.texts;
    if (!drilled)
        return t == std::array<QString, 4>{"", "", "", "はじめますか？"} ? Condition::StartUp : Condition::None;
    if (t == std::array<QString, 4>{"", "", "", "おしまいです"})
        return Condition::Finished;
    const int current = rig.state.currentRow;
    if (t[1] != "＝")
        return Condition::None;
    const QuestionRow& row = rig.row(current);
    if (t[0] == toQString(row.question) && t[2].isEmpty() && (t[3].isEmpty() || t[3] == toQString(row.cue)))
        return Condition::QuestionShown;
    if (current >= 2) {
        const QuestionRow& answered = rig.row(current - 1);
        if (t[0] == toQString(answered.question) && t[2] == toQString(answered.answer) &&
            t[3] == toQString(answered.recitation))
            return Condition::AnswerShown;
    }
    return Condition::None;
}

bool selectionHasAShape(const FakeChoices& choices)
{
    int singles = 0;
    for (int table = 1; table <= 9; ++table)
        singles += choices.isChecked(singleTableBox(table)) ? 1 : 0;
    const bool all = choices.isChecked(TableBox::AllTables);
    const bool allWithZero = choices.isChecked(TableBox::AllTablesWithZero);
    return (!all && !allWithZero) || (all && !allWithZero && singles == 0) || (!all && allWithZero && singles == 0);
}

} // namespace

class TestDrillProperties : public QObject {
    Q_OBJECT

private slots:
    void randomUseKeepsEveryInvariant_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed = 1; seed <= 60; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void randomUseKeepsEveryInvariant()
    {
        QFETCH(unsigned, seed);
        std::mt19937 pick(seed);
        DrillRig rig;
        rig.random.engine.seed(seed);
        bool drilled = false;
        const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(pick); };

        for (int step = 1; step <= 2000; ++step) {
            const QString where = QStringLiteral("seed %1, step %2").arg(seed).arg(step);
            try {
                switch (below(8)) {
                case 0: rig.choices.click(static_cast<TableBox>(1 + below(13))); break;
                case 1: rig.choices.order = static_cast<OrderButton>(1 + below(3)); break;
                case 2: rig.choices.pauseIndex = below(5) - 1; break; // -1: nothing selected
                case 3:
                    rig.sequencer.startTimedDrill();
                    drilled = true;
                    break;
                case 4:
                case 5:
                    rig.sequencer.step();
                    drilled = true;
                    break;
                default: rig.timer.advanceBy(below(4500)); break;
                }
            } catch (const std::exception& error) {
                QFAIL(qPrintable(where + ": " + error.what()));
            }

            QVERIFY2(selectionHasAShape(rig.choices), qPrintable(where));
            QVERIFY2(displayCondition(rig, drilled) != Condition::None, qPrintable(where));
            if (drilled) {
                // The answer step of an empty drill shows empty row 1 and so moves on to
                // row 2, one past the question count + 1; its next step finishes on empty row 2.
                const int lastRow = std::max(rig.state.questionCount + 1, 2);
                QVERIFY2(rig.state.currentRow >= 1 && rig.state.currentRow <= lastRow,
                         qPrintable(where + QStringLiteral(": current row %1, question count %2")
                                                .arg(rig.state.currentRow)
                                                .arg(rig.state.questionCount)));
                QVERIFY2(rig.state.questionCount >= 0 && rig.state.questionCount <= 100, qPrintable(where));
            }
            // While the timer runs, no step drill is under way.
            if (rig.timer.ticking())
                QVERIFY2(rig.state.stepPhase == StepPhase::TimedOrNothing, qPrintable(where));
        }
    }
};

QTEST_GUILESS_MAIN(TestDrillProperties)
#include "tst_drill_properties.moc"
