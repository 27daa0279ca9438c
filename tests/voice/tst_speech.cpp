#include "voice/speech.h"
#include "support/drill_fakes.h"
#include "support/fake_speaker.h"
#include "ui/common/qt_text.h"

#include <QTest>

#include <vector>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

// The drill core as the window holds it, its message line heard through a voice from
// the start-up on.
struct SpokenRig : DrillRig {
    SpokenRig()
    {
        relay.to = &spoken;
        spoken.setSpeaker(&speaker);
    }

    SpokenDisplay spoken{display, clock};
    FakeSpeaker speaker{timer};
};

void chooseOneTable(FakeChoices& choices, int table)
{
    choices.setChecked(singleTableBox(table), true);
}

} // namespace

class TestSpeech : public QObject {
    Q_OBJECT

private slots:
    // Each new text of the message line is said as it appears, and only that.
    void whatIsSaid_data()
    {
        QTest::addColumn<bool>("cue");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("question without cue says nothing, answer says the recitation")
            << false << 2 << QStringList{"(stop)", "にいちが　に"};
        QTest::newRow("cue with each question, recitation with each answer")
            << true << 4 << QStringList{"にいちが", "にいちが　に", "ににんが", "ににんが　し"};
        QTest::newRow("whole drill ends with the finish")
            << false << 19
            << QStringList{"(stop)", "にいちが　に",     "(stop)", "ににんが　し",       "(stop)", "にさんが　ろく",
                           "(stop)", "にしが　はち",     "(stop)", "にご　じゅう",       "(stop)", "にろく　じゅうに",
                           "(stop)", "にしち　じゅうし", "(stop)", "にはち　じゅうろく", "(stop)", "にく　じゅうはち",
                           "(stop)", "おしまいです"};
    }
    void whatIsSaid()
    {
        QFETCH(bool, cue);
        QFETCH(int, presses);
        QFETCH(QStringList, said);
        SpokenRig rig;
        chooseOneTable(rig.choices, 2);
        rig.choices.box(TableBox::ShowCue) = cue;
        for (int press = 0; press < presses; ++press)
            rig.sequencer.step();
        QCOMPARE(rig.speaker.texts(), said);
        // Every text still reaches the screen.
        QCOMPARE(rig.display.text(4), said.last() == "(stop)" ? QString() : said.last());
    }

    void turningOnSaysNothingUntilTheNextText()
    {
        SpokenRig rig;
        rig.spoken.setSpeaker(nullptr);
        chooseOneTable(rig.choices, 3);
        rig.sequencer.step();
        rig.sequencer.step(); // "さんいちが　さん" is on screen, unheard
        QVERIFY(rig.speaker.said.empty());

        rig.spoken.setSpeaker(&rig.speaker);
        QVERIFY(rig.speaker.said.empty());
        rig.sequencer.step();
        rig.sequencer.step();
        QCOMPARE(rig.speaker.texts(), (QStringList{"(stop)", "さんにが　ろく"}));

        rig.spoken.setSpeaker(nullptr);
        rig.sequencer.step();
        rig.sequencer.step();
        QCOMPARE(rig.speaker.said.size(), 2u);
        QCOMPARE(rig.display.text(4), "さざんが　く");
    }

    // A new text goes to the voice at once, even while the last one is still being
    // said: the voice cuts it off, nothing waits.
    void newTextIsSaidAtOnceInTheStepDrill()
    {
        SpokenRig rig;
        rig.choices.box(TableBox::ShowCue) = true;
        rig.sequencer.step();
        rig.sequencer.step();
        QCOMPARE(rig.speaker.texts(), (QStringList{"いんいちが", "いんいちが　いち"}));
        for (const Said& s : rig.speaker.said)
            QCOMPARE(s.withinMs, 0.0); // the step drill waits for the next press
    }

    // In the timed drill every text is said as it appears, and the voice is told the
    // whole pause as the time it has: it chooses what fits (voice/clips.h).
    void timedDrillGivesEachTextItsPause_data()
    {
        QTest::addColumn<int>("pauseIndex");
        QTest::addColumn<bool>("cue");
        QTest::newRow("1 s, no cue") << 0 << false;
        QTest::newRow("1 s, cue") << 0 << true;
        QTest::newRow("4 s, cue") << 3 << true;
    }
    void timedDrillGivesEachTextItsPause()
    {
        QFETCH(int, pauseIndex);
        QFETCH(bool, cue);
        SpokenRig rig;
        rig.choices.setChecked(TableBox::AllTablesWithZero, true);
        rig.choices.box(TableBox::MultiplierZero) = true; // all 100 rows
        rig.choices.box(TableBox::ShowCue) = cue;
        rig.choices.pauseIndex = pauseIndex;
        const std::int64_t pause = (pauseIndex + 1) * std::int64_t{1000};

        rig.sequencer.startTimedDrill();
        rig.timer.advanceBy(pause * 2 * 100);
        QCOMPARE(rig.display.text(4), "おしまいです");

        int heard = 0;
        for (const Said& s : rig.speaker.said) {
            if (s.text.isEmpty())
                continue;
            ++heard;
            QCOMPARE(s.at % pause, 0); // said as it appears
            QCOMPARE(s.withinMs, s.text == "おしまいです" ? 0.0 : static_cast<double>(pause));
        }
        // Every recitation, every cue, and the finish.
        QCOMPARE(heard, (cue ? 200 : 100) + 1);
    }

    void stepDrillAndFinishHaveNoLimit()
    {
        SpokenRig rig;
        rig.choices.pauseIndex = 0;
        chooseOneTable(rig.choices, 6);
        for (int press = 0; press < 19; ++press)
            rig.sequencer.step();
        QCOMPARE(rig.speaker.said.back().text, "おしまいです");
        for (const Said& s : rig.speaker.said)
            QCOMPARE(s.withinMs, 0.0);

        // A timed drill with no pause selected never ticks: nothing to fit to.
        rig.choices.pauseIndex = -1;
        rig.choices.box(TableBox::ShowCue) = true;
        rig.sequencer.startTimedDrill();
        QCOMPARE(rig.speaker.said.back().text, "ろくいちが");
        QCOMPARE(rig.speaker.said.back().withinMs, 0.0);
    }

    // While the voice gets ready nothing is said; once ready, the text still on
    // screen is, in the step drill with no limit. A text that has left the
    // screen is not said, also when a new one came that is silent (a question
    // without its cue).
    void textShownWhileGettingReady_data()
    {
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("cue");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("the answer, still on screen") << 2 << false << QStringList{"いんいちが　いち"};
        QTest::newRow("the answer, replaced by the next question") << 3 << false << QStringList{};
        QTest::newRow("the answer, replaced by the next cue") << 3 << true << QStringList{"いんにが"};
        QTest::newRow("the finish") << 19 << false << QStringList{"おしまいです"};
    }
    void textShownWhileGettingReady()
    {
        QFETCH(int, presses);
        QFETCH(bool, cue);
        QFETCH(QStringList, said);
        SpokenRig rig;
        rig.choices.box(TableBox::ShowCue) = cue;
        chooseOneTable(rig.choices, 1);
        rig.spoken.setSpeaker(&rig.speaker, false);
        for (int press = 0; press < presses; ++press)
            rig.sequencer.step();
        QVERIFY(rig.speaker.said.empty());
        rig.timer.advanceBy(2000); // however long it takes
        rig.spoken.speakerReady();
        QCOMPARE(rig.speaker.texts(), said);
        for (const Said& s : rig.speaker.said)
            QCOMPARE(s.withinMs, 0.0);
        // From now on each text is said as it comes.
        rig.sequencer.step();
        QCOMPARE(rig.speaker.said.size(), static_cast<std::size_t>(said.size() + 1));
    }

    // In the timed drill a text that waited for the voice is said, while it is on
    // screen, within the time it has left.
    void timedTextShownWhileGettingReady_data()
    {
        QTest::addColumn<int>("pauseIndex");
        QTest::addColumn<int>("readyAfterMs"); // after the answer appeared
        QTest::newRow("4 s, ready at once") << 3 << 0;
        QTest::newRow("4 s, ready after 3.5 s") << 3 << 3500;
        QTest::newRow("1 s, ready after 0.1 s") << 0 << 100;
    }
    void timedTextShownWhileGettingReady()
    {
        QFETCH(int, pauseIndex);
        QFETCH(int, readyAfterMs);
        SpokenRig rig;
        chooseOneTable(rig.choices, 7);
        rig.choices.pauseIndex = pauseIndex;
        const std::int64_t pause = (pauseIndex + 1) * std::int64_t{1000};
        rig.spoken.setSpeaker(&rig.speaker, false);
        rig.sequencer.startTimedDrill();
        rig.timer.advanceBy(pause); // "しちいちが　しち" appears
        QCOMPARE(rig.display.text(4), "しちいちが　しち");
        rig.timer.advanceBy(readyAfterMs);
        rig.spoken.speakerReady();
        QCOMPARE(rig.speaker.texts(), QStringList{"しちいちが　しち"});
        QCOMPARE(rig.speaker.said.front().withinMs, static_cast<double>(pause - readyAfterMs));
    }

    // The drill's timer keeps its steps to k pauses after the start, so a step handled
    // late (a busy machine) leaves its text less than the pause before the next one,
    // which comes on time: the voice is told what is left. The step after it, on time
    // again, has the whole pause.
    void lateStepLeavesItsTextLessTime_data()
    {
        QTest::addColumn<int>("lateMs");
        QTest::newRow("on time") << 0;
        QTest::newRow("150 ms late") << 150;
        QTest::newRow("600 ms late") << 600;
    }
    void lateStepLeavesItsTextLessTime()
    {
        QFETCH(int, lateMs);
        SpokenRig rig;
        chooseOneTable(rig.choices, 7);
        rig.choices.pauseIndex = 0;
        int tick = 0;
        rig.timer.onTick = [&] {
            if (++tick == 1) // the first answer's step
                rig.timer.advanceBy(lateMs);
            rig.sequencer.tick();
        };
        rig.sequencer.startTimedDrill();
        rig.timer.advanceBy(1000 + lateMs);
        const Said& said = rig.speaker.said.back();
        QCOMPARE(said.text, "しちいちが　しち");
        QCOMPARE(said.withinMs, 1000.0 - lateMs);

        // The next answer, two steps on, comes on time and has the whole pause.
        rig.timer.advanceBy(2000 - lateMs);
        const Said& after = rig.speaker.said.back();
        QCOMPARE(after.text, "しちに　じゅうし");
        QCOMPARE(after.at, std::int64_t{3000});
        QCOMPARE(after.withinMs, 1000.0);
    }
};

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
