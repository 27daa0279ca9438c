#include "ui/drill_window/tform1.h"

#include "ui/drill_window/caption_fit.h"
#include "ui/common/error_report.h"
#include "ui/drill_window/keyboard_focus.h"
#include "ui/common/pointer_hider.h"
#include "ui/common/qt_text.h"
#include "ui/common/reading_type.h"
#include "ui/drill_window/zoom.h"

#include <utility>

namespace tamireso {

namespace {

QString startWithoutVoice(const QString& reason)
{
    return QStringLiteral("--speak: no voice can be had (%1); starting without it").arg(reason);
}

} // namespace

TForm1::TForm1(std::string_view device, QWidget* parent) : QWidget(parent), m_designLayout(layoutForDevice(device))
{
    setWindowTitle(QStringLiteral("Tamireso"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    ui.setupUi(this, m_designLayout);
    connect(&ReadingType::instance(), &ReadingType::changed, this, [this] { m_sizing.layOutAgain(); });
    // The two tool buttons exist before the captions are fitted and the focus frames
    // set, so that both count them as controls.
    m_voice.addDisplay(m_spokenDisplay);
    connect(&m_voice, &VoiceSwitch::changed, this, [this] {
        if (m_voice.isReady())
            m_speakOptionPending = false;
    });
    connect(&m_voice, &VoiceSwitch::failed, this, [this](const QString& reason) {
        if (std::exchange(m_speakOptionPending, false))
            emit startOptionFailed(startWithoutVoice(reason));
    });
    ui.setupQuizButton(this);
    ui.setupVoiceToggle(this, m_voice);
    fitCaptions(*this);
    m_shortcuts = addWindowShortcuts(this);
    button(CommandButton::TimedDrill)->setToolTip(shortcutHint(m_shortcuts.timedDrill));
    button(CommandButton::Quit)->setToolTip(shortcutHint(m_shortcuts.quit));
    button(CommandButton::Step)->setToolTip(shortcutHint(m_shortcuts.step));
    showKeyboardFocusFromTheStart(*this);
    m_blank = new BlankDisplay({label(DisplayLabel::Question), label(DisplayLabel::Equals), label(DisplayLabel::Answer),
                                label(DisplayLabel::Message)},
                               this);
    FormCreate();
    // CheckBox13 is already checked, so its handler does not run at start-up.
    connectHandlers();
}

TForm1::~TForm1()
{
    // The toggle shows the voice, a member: it goes first.
    delete ui.voiceToggle();
}

QStringList TForm1::applyStartOptions(const WindowStart& start)
{
    const int percent = start.zoomPercent;
    QStringList notDone;
    if (percent != zoomPercent()) {
        setZoom(percent);
        if (zoomPercent() != percent)
            notDone.append(
                QStringLiteral("--zoom %1: the screen has room for %2 % at most").arg(percent).arg(zoomPercent()));
    }
    if (start.fullScreen)
        setFullScreenDisplay(true);
    if (start.startSpeaking) {
        // The voice gets ready while the window shows; if it cannot be had after
        // all, that is said then.
        setSpeaking(true);
        if (m_voice.state() == VoiceSwitch::State::Off)
            notDone.append(startWithoutVoice(m_voice.problem()));
        else
            m_speakOptionPending = !m_voice.isReady();
    }
    return notDone;
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sizing.windowResized();
    m_blank->cover(showsFullScreenDisplay());
}

void TForm1::connectHandlers()
{
    const auto handle = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, reportingErrors(this, handler));
    };
    handle(button(CommandButton::TimedDrill), &QPushButton::clicked, [this] { unlessBlank(&TForm1::Button1Click); });
    handle(button(CommandButton::Quit), &QPushButton::clicked, [this] { Button2Click(); });
    handle(button(CommandButton::Step), &QPushButton::clicked, [this] { unlessBlank(&TForm1::Button3Click); });
    handle(&m_timer, &QtDrillTimer::tick, [this] { Timer1Timer(); });
    handle(quizButton(), &QToolButton::clicked, [this] { QuizButtonClick(); });
    // The keys reach the same handlers as the clicks.
    handle(m_shortcuts.step, &QAction::triggered, [this] { stepKey(); });
    handle(m_shortcuts.fullScreenStep, &QAction::triggered, [this] { stepKey(); });
    handle(m_shortcuts.fullScreenStepBack, &QAction::triggered, [this] { unlessBlank(&TForm1::stepBack); });
    handle(m_shortcuts.timedDrill, &QAction::triggered, [this] { unlessBlank(&TForm1::Button1Click); });
    handle(m_shortcuts.quit, &QAction::triggered, [this] { Button2Click(); });
    const auto zoomTo = [this](int percent) {
        setZoom(percent);
        emit zoomChosen(zoomPercent());
    };
    // At the largest step that fits, Ctrl+Plus says why it does nothing.
    handle(m_shortcuts.zoomIn, &QAction::triggered, [this] {
        m_sizing.zoomIn();
        emit zoomChosen(zoomPercent());
    });
    handle(m_shortcuts.zoomOut, &QAction::triggered, [this, zoomTo] { zoomTo(zoomStepBelow(zoomPercent())); });
    handle(m_shortcuts.zoomReset, &QAction::triggered, [zoomTo] { zoomTo(kZoomSteps.front()); });
    handle(m_shortcuts.fullScreen, &QAction::triggered, [this] { setFullScreenDisplay(!showsFullScreenDisplay()); });
    handle(m_shortcuts.leaveFullScreen, &QAction::triggered, [this] {
        setBlank(false);
        setFullScreenDisplay(false);
    });
    handle(m_shortcuts.blank, &QAction::triggered, [this] { setBlank(!isBlank()); });
    // In the window, Ctrl+R is the toggle's own key; in full screen the hidden toggle
    // is pressed for it.
    handle(m_shortcuts.fullScreenVoice, &QAction::triggered, [this] { voiceToggle()->click(); });
    // The same for "テスト", which stays disabled, and so unpressed, while a timed drill
    // runs.
    handle(m_shortcuts.fullScreenQuiz, &QAction::triggered, [this] { quizButton()->click(); });
    for (int number = 1; number <= 13; ++number) {
        const auto box = static_cast<TableBox>(number);
        if (choosesTables(box))
            handle(checkBox(box), &QCheckBox::toggled, [this, box] { CheckBoxTableChange(box); });
    }
}

void TForm1::FormCreate()
{
    m_sequencer.startUp();
    fillRecitationTable(m_recitationTable);
}

void TForm1::Button1Click()
{
    m_sequencer.startTimedDrill();
    showWhetherQuizCanStart();
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::Button3Click()
{
    m_sequencer.step();
    showWhetherQuizCanStart();
}

void TForm1::Timer1Timer()
{
    m_sequencer.tick();
    showWhetherQuizCanStart();
}

// The quiz reads the choices as they stand and has a builder of its own: the drill's
// list, phase and labels stay as they are, and the drill waits behind the modal quiz.
void TForm1::QuizButtonClick()
{
    if (quizButton()->isEnabled())
        emit quizRequested(QuizSet::fromChoices(tableChoices()));
}

void TForm1::showWhetherQuizCanStart() const
{
    quizButton()->setTimedDrillRunning(m_sequencer.runsTimedDrill());
}

// In full screen the step keys are a presentation clicker's "next", pressed without a
// look at the screen: a step during a timed drill would start it again at the first
// question, so there they wait for the drill to end. In the window, Enter steps as
// "ひとつずつ" does.
void TForm1::stepKey()
{
    if (showsFullScreenDisplay() && m_sequencer.runsTimedDrill() && !isBlank())
        return;
    unlessBlank(&TForm1::Button3Click);
}

void TForm1::CheckBoxTableChange(TableBox box)
{
    m_sequencer.tableBoxChanged(box, *this);
}

void TForm1::stepBack()
{
    m_sequencer.stepBack();
}

void TForm1::unlessBlank(void (TForm1::*handler)())
{
    if (isBlank())
        setBlank(false);
    else
        (this->*handler)();
}

void TForm1::setBlank(bool on)
{
    if (on == isBlank())
        return;
    m_blank->cover(showsFullScreenDisplay());
    m_blank->setBlank(on);
    if (on)
        m_sequencer.holdTimedDrill();
    else
        m_sequencer.resumeTimedDrill();
}

// Label1 shows the question, Label2 the equals sign, Label3 the answer and Label4
// the message line, as the display numbers them.
void TForm1::setText(DisplayLabel which, std::u16string_view text)
{
    label(which)->setText(toQString(text));
}

OrderButton TForm1::selectedOrder() const
{
    // The three form one group, so exactly one is selected; with none, the builder
    // would read the order as descending too.
    for (const OrderButton order : {OrderButton::Ascending, OrderButton::Descending, OrderButton::Random}) {
        if (radioButton(order)->isChecked())
            return order;
    }
    return OrderButton::Descending;
}

TableChoices TForm1::tableChoices() const
{
    return readTableChoices(*this, selectedOrder());
}

bool TForm1::showCue() const
{
    return isChecked(TableBox::ShowCue);
}

int TForm1::selectedPauseIndex() const
{
    return listBox()->selectedIndex();
}

bool TForm1::isChecked(TableBox box) const
{
    return checkBox(box)->isChecked();
}

void TForm1::uncheck(TableBox box)
{
    checkBox(box)->setChecked(false);
}

} // namespace tamireso
