#include "ui/common/error_report.h"
#include "ui/drill_window/form_layout.h"
#include "app/start_options.h"
#include "ui/drill_window/tform1.h"
#include "support/window_helpers.h"
#include "support/window_test_main.h"

#include <QSignalSpy>

#include <stdexcept>

using namespace tamireso;
using namespace tamireso::testing;

namespace {

// An engine that remembers what it was told; the test plays its reports.
class FakeEngine : public VoiceEngine {
public:
    explicit FakeEngine(VoiceEvents events) : events(std::move(events)) {}
    void say(std::u16string_view text, double rate) override
    {
        said << QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        rates << rate;
    }
    void stop() override { said << QStringLiteral("(stop)"); }

    VoiceEvents events;
    QStringList said;
    QList<double> rates;
};

class FakeSource : public VoiceSource {
public:
    QString missing() const override { return missingText; }
    std::unique_ptr<VoiceEngine> load(VoiceEvents events, QString* why) override
    {
        ++loads;
        if (!loadFailure.isEmpty()) {
            *why = loadFailure;
            return nullptr;
        }
        if (!voiceName.isEmpty())
            events.named(voiceName);
        auto engine = std::make_unique<FakeEngine>(std::move(events));
        last = engine.get();
        return engine;
    }

    QString missingText;
    QString voiceName; // a renderer's name, which it gives at its load
    QString loadFailure;
    int loads = 0;
    FakeEngine* last = nullptr;
};

FakeSource* useFakeVoice(TForm1& form)
{
    auto source = std::make_unique<FakeSource>();
    FakeSource* fake = source.get();
    form.voice().setSource(std::move(source));
    return fake;
}

} // namespace

class TestVoiceToggle : public QObject {
    Q_OBJECT

private slots:
    // The toggle is an addition: off at start.
    void offAtStart()
    {
        TForm1 form;
        QVERIFY(!form.voiceToggle()->isChecked());
        QCOMPARE(form.voice().state(), VoiceSwitch::State::Off);
    }

    // Ctrl+R works wherever the drill shows: in full screen, where the toggle is
    // hidden, it turns the voice on and off as the toggle does.
    void shortcutWorksInFullScreen()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        FakeSource* source = useFakeVoice(form);
        VoiceToggle* toggle = form.voiceToggle();
        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(!toggle->isVisible());
        QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(toggle->isChecked());
        QCOMPARE(source->loads, 1);
        QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(!toggle->isChecked());
        QTest::keyClick(&form, Qt::Key_Escape);
        QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier); // the toggle's own key again
        QTRY_VERIFY(toggle->isChecked());
    }

    void turnsOnByClickAndShortcutAndSaysTheNextTextOnly()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        FakeSource* source = useFakeVoice(form);
        VoiceToggle* toggle = form.voiceToggle();
        QVERIFY(toggle->isEnabled());
        QVERIFY(toggle->toolTip().contains(toggle->shortcut().toString(QKeySequence::NativeText)));

        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step)); // "いんいちが　いち" on screen
        QCOMPARE(source->loads, 0);              // nothing loaded while off

        QTest::keySequence(&form, toggle->shortcut());
        QTRY_VERIFY(toggle->isChecked()); // a shortcut presses the button visibly, briefly
        QCOMPARE(source->loads, 1);
        QVERIFY(source->last->said.isEmpty());
        QVERIFY(toggle->toolTip().contains("じゅんび"));
        source->last->events.named(QStringLiteral("Open JTalk（nitech-jp-atr503-m001）"));
        source->last->events.ready();
        QCOMPARE(form.voice().state(), VoiceSwitch::State::On);
        QVERIFY(!toggle->toolTip().contains("じゅんび"));
        // The tooltip names the voice in use.
        QVERIFY2(toggle->toolTip().contains("Open JTalk"), qPrintable(toggle->toolTip()));

        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        QCOMPARE(source->last->said, (QStringList{"(stop)", "いんにが　に"}));
        QCOMPARE(source->last->rates.last(), 0.0);

        click(toggle); // off: the engine stays loaded, silent
        QVERIFY(!toggle->isChecked());
        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        QCOMPARE(source->last->said.last(), "(stop)");
        QCOMPARE(form.label(DisplayLabel::Message)->text(), "いんさんが　さん");
        click(toggle);
        QCOMPARE(source->loads, 1);
        QCOMPARE(form.voice().state(), VoiceSwitch::State::On);
        QVERIFY(form.voiceToggle()->toolTip().startsWith("こえでよむ"));
    }

    void setSpeakingTurnsTheVoiceOn()
    {
        TForm1 form;
        FakeSource* source = useFakeVoice(form);
        form.setSpeaking(true);
        QVERIFY(form.voiceToggle()->isChecked());
        QCOMPARE(source->loads, 1);
        form.setSpeaking(false);
        QVERIFY(!form.voiceToggle()->isChecked());
    }

    // --speak turns the voice on where one can be had; elsewhere the window starts as
    // designed and one line says why.
    void speakOnTheCommandLine_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("a voice") << QString();
        QTest::newRow("no speech-dispatcher") << "speech-dispatcher がありません。";
    }
    void speakOnTheCommandLine()
    {
        QFETCH(QString, missing);
        TForm1 form;
        auto source = std::make_unique<FakeSource>();
        source->missingText = missing;
        form.voice().setSource(std::move(source));
        StartOptions options;
        options.startSpeaking = true;
        const QStringList notDone = form.applyStartOptions(options);
        QCOMPARE(form.voiceToggle()->isChecked(), missing.isEmpty());
        if (missing.isEmpty()) {
            QVERIFY(notDone.isEmpty());
        } else {
            QCOMPARE(notDone.size(), 1);
            QVERIFY2(notDone.front().startsWith("--speak") && notDone.front().contains(missing),
                     qPrintable(notDone.front()));
        }
    }

    // --speak with a voice that fails while it gets ready: the window says so once,
    // and a later loss of the voice is no start option's failure.
    void speakOnTheCommandLineFailingLater()
    {
        TForm1 form;
        FakeSource* source = useFakeVoice(form);
        QSignalSpy failures(&form, &TForm1::startOptionFailed);
        StartOptions options;
        options.startSpeaking = true;
        QVERIFY(form.applyStartOptions(options).isEmpty());
        QCOMPARE(form.voice().state(), VoiceSwitch::State::GettingReady);
        source->last->events.failed("こえがありません：/run/x で speech-dispatcher が応答しません。", false);
        QCOMPARE(failures.size(), 1);
        const QString line = failures.first().first().toString();
        QVERIFY2(line.startsWith("--speak") && line.contains("応答しません"), qPrintable(line));

        form.setSpeaking(true);
        source->last->events.ready();
        source->last->events.failed("speech-dispatcher が終了しました", false);
        QCOMPARE(failures.size(), 1);
    }

    // Off, getting ready and on look different, and the toggle changes its look,
    // its tooltip and what a screen reader hears as the voice's state changes,
    // without the mouse coming back.
    void showsThreeStates()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FakeSource* source = useFakeVoice(form);
        VoiceToggle* toggle = form.voiceToggle();
        const auto look = [toggle] { return toggle->icon().pixmap(32, 32).toImage(); };
        const QImage off = look();
        QCOMPARE(toggle->accessibleDescription(), QString());

        click(toggle);
        QCOMPARE(form.voice().state(), VoiceSwitch::State::GettingReady);
        QVERIFY(toggle->isChecked());
        const QImage gettingReady = look();
        QVERIFY(gettingReady != off);
        QVERIFY(toggle->toolTip().contains("じゅんびしています"));
        QCOMPARE(toggle->accessibleDescription(), "じゅんびしています…");

        source->last->events.ready();
        QCOMPARE(form.voice().state(), VoiceSwitch::State::On);
        const QImage on = look();
        QVERIFY(on != off && on != gettingReady);
        QVERIFY(!toggle->toolTip().contains("じゅんび"));
        QCOMPARE(toggle->accessibleDescription(), QString());

        click(toggle);
        QCOMPARE(form.voice().state(), VoiceSwitch::State::Off);
        QCOMPARE(look(), off);
    }

    // A voice that never gets ready (a voice service that cannot sound) does not leave
    // the toggle getting ready for minutes: past the limit it is off and says so in
    // one line; pressed again, it tries again.
    void aVoiceThatNeverGetsReadyIsTurnedOff()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FakeSource* source = useFakeVoice(form);
        VoiceToggle* toggle = form.voiceToggle();
        form.voice().setReadyLimit(50);
        click(toggle);
        QCOMPARE(form.voice().state(), VoiceSwitch::State::GettingReady);
        QTRY_COMPARE(form.voice().state(), VoiceSwitch::State::Off);
        QVERIFY(!toggle->isChecked());
        QVERIFY(toggle->isEnabled());
        const QString line = "こえが　でません：じゅんびが　おわりません（スピーカーが　ないかもしれません）";
        QCOMPARE(toggle->accessibleDescription(), line);
        QVERIFY(toggle->toolTip().contains(line));
        QVERIFY(!toggle->toolTip().contains('\n'));

        form.voice().setReadyLimit(VoiceSwitch::kReadyLimitMs);
        click(toggle);
        QCOMPARE(form.voice().state(), VoiceSwitch::State::GettingReady);
        QCOMPARE(toggle->accessibleDescription(), "じゅんびしています…");
        source->last->events.ready();
        QCOMPARE(form.voice().state(), VoiceSwitch::State::On);
        QCOMPARE(toggle->accessibleDescription(), QString());
    }

    // A voice that renders its clips has named itself: its first rendering may take
    // longer than the limit on a slow machine, and it is waited for.
    void aVoiceRenderingItsClipsIsWaitedFor()
    {
        TForm1 form;
        FakeSource* source = useFakeVoice(form);
        source->voiceName = QStringLiteral("Open JTalk");
        VoiceToggle* toggle = form.voiceToggle();
        form.voice().setReadyLimit(20);
        click(toggle);
        QTest::qWait(100);
        QCOMPARE(form.voice().state(), VoiceSwitch::State::GettingReady);
        source->last->events.ready();
        QCOMPARE(form.voice().state(), VoiceSwitch::State::On);
    }

    // --speak with a voice that never gets ready: the terminal hears why, once.
    void speakOnTheCommandLineNeverReady()
    {
        TForm1 form;
        useFakeVoice(form);
        form.voice().setReadyLimit(50);
        QSignalSpy failures(&form, &TForm1::startOptionFailed);
        StartOptions options;
        options.startSpeaking = true;
        QVERIFY(form.applyStartOptions(options).isEmpty());
        QTRY_COMPARE(failures.size(), 1);
        const QString line = failures.first().first().toString();
        QVERIFY2(line.startsWith("--speak") && line.contains("じゅんびが　おわりません"), qPrintable(line));
        QCOMPARE(form.voice().state(), VoiceSwitch::State::Off);
    }

    // The answer pressed while the voice gets ready is said once it is ready, if it
    // is still on screen; an answer gone from the screen by then is never said.
    void answerShownWhileGettingReady()
    {
        TForm1 form;
        FakeSource* source = useFakeVoice(form);
        form.setSpeaking(true);
        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        QVERIFY(source->last->said.isEmpty());
        source->last->events.ready();
        QCOMPARE(source->last->said, QStringList{"いんいちが　いち"});

        form.setSpeaking(false);
        form.setSpeaking(true); // ready at once now
        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        QCOMPARE(source->last->said.last(), "いんにが　に");

        // A fresh engine, its answer replaced by the next question before it is ready.
        source->last->events.failed("speech-dispatcher が終了しました", false);
        form.setSpeaking(true);
        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        source->last->events.ready();
        QVERIFY(source->last->said.isEmpty());
    }

    // Another display (the test window's) reads aloud with the same voice: it is
    // served while the voice is on, waits with it while it gets ready, and is
    // silent once removed.
    void aSecondDisplayUsesTheSameVoice()
    {
        class Screen : public DrillDisplay {
        public:
            void setText(DisplayLabel, std::u16string_view) override {}
        } screen;
        SpokenDisplay second(screen);
        TForm1 form;
        FakeSource* source = useFakeVoice(form);
        form.voice().addDisplay(second);
        QCOMPARE(second.speaker(), nullptr);

        form.setSpeaking(true);
        second.setText(DisplayLabel::Message, u"しちしち　しじゅうく");
        QVERIFY(source->last->said.isEmpty());
        source->last->events.ready();
        QCOMPARE(source->last->said, QStringList{"しちしち　しじゅうく"});

        form.voice().removeDisplay(second);
        second.setText(DisplayLabel::Message, u"くく　はちじゅういち");
        QCOMPARE(source->last->said.size(), 1);
    }

    // A failure in turning the voice on is reported like any handler's, and the
    // window goes on.
    void togglingGoesThroughTheErrorBarrier()
    {
        class ThrowingSource : public FakeSource {
        public:
            std::unique_ptr<VoiceEngine> load(VoiceEvents, QString*) override
            {
                throw std::runtime_error("the plug-in's folder cannot be read");
            }
        };
        QStringList reported;
        const ErrorReporter previous =
            setErrorReporter([&reported](QWidget*, const QString& message) { reported << message; });
        TForm1 form;
        form.voice().setSource(std::make_unique<ThrowingSource>());
        click(form.voiceToggle());
        setErrorReporter(previous);
        QCOMPARE(reported.size(), 1);
        QVERIFY2(reported.front().contains("cannot be read"), qPrintable(reported.front()));
        QVERIFY(!form.voiceToggle()->isChecked());
        click(form.button(CommandButton::Step));
        QCOMPARE(form.label(DisplayLabel::Question)->text(), "１×１");
    }

    // Where no voice can be had the toggle is disabled and says why, at once or when
    // turned on; the drill runs as without it.
    void noVoice_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("loadFailure");
        QTest::addColumn<QString>("reportedFailure");
        QTest::newRow("speech-dispatcher not installed")
            << "speech-dispatcher がありません。speech-dispatcher をインストールしてください。" << QString()
            << QString();
        QTest::newRow("plug-in fails to load") << QString() << "音声部分を読み込めません" << QString();
        QTest::newRow("no Japanese voice, found when turned on")
            << QString() << QString()
            << "日本語の声がありません。speech-dispatcher-espeak-ng をインストールしてください。";
    }
    void noVoice()
    {
        QFETCH(QString, missing);
        QFETCH(QString, loadFailure);
        QFETCH(QString, reportedFailure);
        TForm1 form;
        auto source = std::make_unique<FakeSource>();
        source->missingText = missing;
        source->loadFailure = loadFailure;
        FakeSource* fake = source.get();
        VoiceToggle* toggle = form.voiceToggle();
        form.voice().setSource(std::move(source));

        form.setSpeaking(true);
        if (!reportedFailure.isEmpty()) {
            QVERIFY(toggle->isChecked());
            fake->last->events.failed(reportedFailure, true);
        }
        const QString reason = missing + loadFailure + reportedFailure;
        QVERIFY(!toggle->isChecked());
        QVERIFY(!toggle->isEnabled());
        QVERIFY2(toggle->toolTip().contains(reason), qPrintable(toggle->toolTip()));
        QCOMPARE(toggle->accessibleDescription(), reason);

        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        QCOMPARE(form.label(DisplayLabel::Message)->text(), "いんいちが　いち");
    }

    // The daemon goes while a text is said: the toggle turns itself off and says
    // why, stays usable for another try, and the drill goes on.
    void lostVoiceTurnsTheToggleOff()
    {
        TForm1 form;
        FakeSource* source = useFakeVoice(form);
        VoiceToggle* toggle = form.voiceToggle();
        form.setSpeaking(true);
        source->last->events.ready();
        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        QCOMPARE(source->last->said.last(), "いんいちが　いち");

        source->last->events.failed("speech-dispatcher が終了しました", false);
        QVERIFY(!toggle->isChecked());
        QVERIFY(toggle->isEnabled());
        QVERIFY(toggle->toolTip().contains("speech-dispatcher が終了しました"));
        QVERIFY(form.voice().state() != VoiceSwitch::State::On);

        click(form.button(CommandButton::Step));
        click(form.button(CommandButton::Step));
        QCOMPARE(form.label(DisplayLabel::Message)->text(), "いんにが　に");

        form.setSpeaking(true); // a fresh engine
        QCOMPARE(source->loads, 2);
        QVERIFY(toggle->isChecked());
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestVoiceToggle)
#include "tst_voice_toggle.moc"
