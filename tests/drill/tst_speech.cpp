#include "voice/speech.h"
#include "voice/voice_lengths.h"
#include "support/drill_fakes.h"
#include "ui/common/qt_text.h"

#include <QTest>

#include <vector>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

// What the voice was told, and when on the drill's clock.
struct Said {
    std::int64_t at;
    QString text; // empty: stop
    double rate;
};

class FakeSpeaker : public Speaker {
public:
    explicit FakeSpeaker(const FakeTimer& clock) : m_clock(clock) {}
    void say(std::u16string_view text, double rate) override { said.push_back({m_clock.now(), toQString(text), rate}); }
    void stop() override { said.push_back({m_clock.now(), QString(), 0.0}); }

    QStringList texts() const
    {
        QStringList result;
        for (const Said& s : said)
            result << (s.text.isEmpty() ? QStringLiteral("(stop)") : s.text);
        return result;
    }

    std::vector<Said> said;

private:
    const FakeTimer& m_clock;
};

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
    void moraeAndBreaths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("morae");
        QTest::addColumn<int>("breaths");
        QTest::newRow("short recitation") << "いんいちが　いち" << 7 << 1;
        QTest::newRow("small ゅ joins じ") << "ろくろく　さんじゅうろく" << 10 << 1;
        QTest::newRow("small っ is a mora of its own") << "はっぱ" << 3 << 0;
        QTest::newRow("finish") << "おしまいです" << 6 << 0;
        QTest::newRow("full-width digits are not kana") << "７×８" << 0 << 0;
    }
    void moraeAndBreaths()
    {
        QFETCH(QString, text);
        QFETCH(int, morae);
        QFETCH(int, breaths);
        const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
        QCOMPARE(SpeechTiming::morae(view), morae);
        QCOMPARE(SpeechTiming::breaths(view), breaths);
    }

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
            QCOMPARE(s.rate, 0.0); // the step drill speaks at the normal rate
    }

    // In the timed drill every text is said as it appears, and the whole recitation
    // is heard, with 100 ms of quiet, before the next question, at every pause: the
    // rate rises only as far as the pause needs. Here the voice speaks exactly as
    // the estimate says, and starts 50 ms after its text,
    // the latest start measured.
    void timedDrillFitsEachTextToItsPause_data()
    {
        QTest::addColumn<int>("pauseIndex");
        QTest::addColumn<bool>("cue");
        QTest::newRow("1 s, no cue") << 0 << false;
        QTest::newRow("1 s, cue") << 0 << true;
        QTest::newRow("2 s, cue") << 1 << true;
        QTest::newRow("3 s, no cue") << 2 << false;
        QTest::newRow("4 s, cue") << 3 << true;
    }
    void timedDrillFitsEachTextToItsPause()
    {
        QFETCH(int, pauseIndex);
        QFETCH(bool, cue);
        SpokenRig rig;
        rig.choices.setChecked(TableBox::AllTablesWithZero, true);
        rig.choices.box(TableBox::MultiplierZero) = true; // all 100 rows
        rig.choices.box(TableBox::ShowCue) = cue;
        rig.choices.pauseIndex = pauseIndex;
        const std::int64_t pause = (pauseIndex + 1) * std::int64_t{1000};
        const auto pauseMs = static_cast<double>(pause);
        const SpeechTiming voice;
        constexpr double kOnset = 50;

        rig.sequencer.startTimedDrill();
        rig.timer.advanceBy(pause * 2 * 100);
        QCOMPARE(rig.display.text(4), "おしまいです");

        int raised = 0;
        for (const Said& s : rig.speaker.said) {
            if (s.text.isEmpty())
                continue;
            QCOMPARE(s.at % pause, 0); // said as it appears
            const std::u16string_view text(reinterpret_cast<const char16_t*>(s.text.utf16()), s.text.size());
            if (s.text == "おしまいです") {
                QCOMPARE(s.rate, 0.0);
                continue;
            }
            const double ends = kOnset + voice.durationMs(text, s.rate); // after the text appeared
            if (ends > pauseMs - 100)
                QFAIL(qPrintable(
                    QStringLiteral("%1 at rate %2 ends %3 ms after it appeared").arg(s.text).arg(s.rate).arg(ends)));
            // Only as fast as needed: a little slower would no longer fit.
            if (s.rate > 0) {
                ++raised;
                QVERIFY2(SpeechTiming::kOnsetAllowanceMs + voice.durationMs(text, s.rate - 0.02) +
                                 SpeechTiming::kQuietBeforeNextMs >
                             pauseMs,
                         qPrintable(s.text));
            } else {
                QCOMPARE(s.rate, 0.0);
            }
        }
        if (pause == 1000)
            QVERIFY(raised > 50); // most recitations need more speed at 1 s …
        if (pause >= 3000)
            QCOMPARE(raised, 0); // … none at 3 s
    }

    void stepDrillAndFinishSpeakAtTheNormalRate()
    {
        SpokenRig rig;
        rig.choices.pauseIndex = 0;
        chooseOneTable(rig.choices, 6);
        for (int press = 0; press < 19; ++press)
            rig.sequencer.step();
        QCOMPARE(rig.speaker.said.back().text, "おしまいです");
        for (const Said& s : rig.speaker.said)
            QCOMPARE(s.rate, 0.0);

        // A timed drill with no pause selected never ticks: nothing to fit to.
        rig.choices.pauseIndex = -1;
        rig.choices.box(TableBox::ShowCue) = true;
        rig.sequencer.startTimedDrill();
        QCOMPARE(rig.speaker.said.back().text, "ろくいちが");
        QCOMPARE(rig.speaker.said.back().rate, 0.0);
    }

    // A voice slower than the one measured (another module) is heard so in its
    // reports at the normal rate, and the rates follow: after a few recitations of
    // the step drill, the slow voice fits the 1 s pause too.
    void reportsOfASlowerVoiceRaiseTheRate()
    {
        SpeechTiming timing;
        const SpeechTiming measured;
        const auto slow = [&](std::u16string_view text, double rate) { return 1.25 * measured.durationMs(text, rate); };
        const std::u16string_view text = u"ろくろく　さんじゅうろく";
        constexpr double kBudget = 1000 - SpeechTiming::kQuietBeforeNextMs - SpeechTiming::kOnsetAllowanceMs;

        const double firstRate = timing.rateToFit(text, 1000);
        QVERIFY(measured.durationMs(text, firstRate) <= kBudget);
        QVERIFY(slow(text, firstRate) > kBudget);
        // Reports at a raised rate are not used: the quiet at the end varies with it.
        timing.observe(text, firstRate, slow(text, firstRate) + SpeechTiming::kSystemVoice.msReportLag);
        QCOMPARE(timing.correction(), 1.0);
        for (const std::u16string_view said :
             {u"いんいちが　いち", u"しちく　ろくじゅうさん", u"くく　はちじゅういち", u"にさんが　ろく",
              u"はっぱ　ろくじゅうし", u"ごご　にじゅうご", u"さんく　にじゅうしち", u"しし　じゅうろく"})
            timing.observe(said, 0, slow(said, 0) + SpeechTiming::kSystemVoice.msReportLag);
        QVERIFY(qAbs(timing.correction() - 1.25) < 0.05);
        const double rate = timing.rateToFit(text, 1000);
        QVERIFY(rate > firstRate);
        QVERIFY(slow(text, rate) <= kBudget + 10);

        // A report from a stalled daemon, or of a text cut off, is no measure.
        const double before = timing.correction();
        timing.observe(text, 0, 60'000);
        timing.observe(text, 0, 50);
        QCOMPARE(timing.correction(), before);

        // A faster voice never brings the estimate below the measured lengths:
        // better a little too fast than running into the next question.
        for (int said = 0; said < 20; ++said)
            timing.observe(text, 0, 0.7 * measured.durationMs(text, 0) + SpeechTiming::kSystemVoice.msReportLag);
        QCOMPARE(timing.correction(), 1.0);
    }

    // While the voice gets ready nothing is said; once ready, the text still on
    // screen is, in the step drill at the normal rate. A text that has left the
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
            QCOMPARE(s.rate, 0.0);
        // From now on each text is said as it comes.
        rig.sequencer.step();
        QCOMPARE(rig.speaker.said.size(), static_cast<std::size_t>(said.size() + 1));
    }

    // In the timed drill a text that waited for the voice is said only if it can
    // still end, with the quiet after it, before the next question, at the rate
    // the time left allows; then it is said at that rate.
    void timedTextShownWhileGettingReady_data()
    {
        QTest::addColumn<int>("pauseIndex");
        QTest::addColumn<int>("readyAfterMs"); // after the answer appeared
        QTest::addColumn<bool>("heard");
        QTest::newRow("4 s, ready at once") << 3 << 0 << true;
        QTest::newRow("4 s, ready after 2.5 s") << 3 << 2500 << true;
        QTest::newRow("4 s, ready after 3.5 s") << 3 << 3500 << false;
        QTest::newRow("1 s, ready after 0.1 s") << 0 << 100 << true;
        QTest::newRow("1 s, ready after 0.5 s") << 0 << 500 << false;
    }
    void timedTextShownWhileGettingReady()
    {
        QFETCH(int, pauseIndex);
        QFETCH(int, readyAfterMs);
        QFETCH(bool, heard);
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
        if (!heard) {
            QVERIFY(rig.speaker.said.empty());
            return;
        }
        QCOMPARE(rig.speaker.texts(), QStringList{"しちいちが　しち"});
        const Said& s = rig.speaker.said.front();
        const SpeechTiming voice;
        const auto leftMs = static_cast<double>(pause - readyAfterMs);
        QVERIFY(SpeechTiming::kOnsetAllowanceMs + voice.durationMs(u"しちいちが　しち", s.rate) +
                    SpeechTiming::kQuietBeforeNextMs <=
                leftMs);
        QCOMPARE(s.rate, voice.rateToFit(u"しちいちが　しち", leftMs));
    }

    // The measured lengths cover every text the drill says.
    void everyDrillTextHasAMeasuredLength()
    {
        RecitationTable table;
        fillRecitationTable(table);
        for (int a = 0; a <= 9; ++a) {
            for (int b = 0; b <= 9; ++b) {
                QVERIFY2(systemVoiceLengthMs(table[a][b].cue), qPrintable(toQString(table[a][b].cue)));
                QVERIFY2(systemVoiceLengthMs(table[a][b].recitation), qPrintable(toQString(table[a][b].recitation)));
            }
        }
        QVERIFY(systemVoiceLengthMs(kFinished));
        QVERIFY(!systemVoiceLengthMs(u"はじめますか？"));
        const double longest = *systemVoiceLengthMs(u"しちしち　しじゅうく");
        QVERIFY(longest > 1000 && longest < 2000);
    }
};

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
