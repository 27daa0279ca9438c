#pragma once

// The drill window (tamireso_drill_window): TForm1 as designed, its controls from the
// layout tables, its zoom, full screen and voice toggle, forwarding each press to the
// drill core. It knows no other window: "テスト" asks for the test window by a signal.

#include "drill/question_list.h"
#include "drill/recitation_table.h"
#include "drill/sequencer.h"
#include "drill/table_choices.h"
#include "quiz/quiz_set.h"
#include "ui/common/blank_display.h"
#include "ui/drill_window/drill_label.h"
#include "ui/drill_window/drill_timer.h"
#include "ui/drill_window/form_layout.h"
#include "ui/drill_window/pause_list.h"
#include "ui/drill_window/quiz_button.h"
#include "ui/drill_window/scaled_radio_button.h"
#include "ui/drill_window/tform1_ui.h"
#include "ui/drill_window/voice_toggle.h"
#include "ui/drill_window/window_shortcuts.h"
#include "ui/drill_window/window_sizing.h"
#include "voice/speech.h"

#include <QCheckBox>
#include <QPushButton>
#include <QWidget>

#include <string_view>

namespace tamireso {

// How the window starts, as asked on the command line. The defaults are the window
// as designed.
struct WindowStart {
    int zoomPercent = 100; // one of kZoomSteps
    bool fullScreen = false;
    bool startSpeaking = false; // read the drill aloud from the start, where there is a voice
};

// The drill's one window. Its controls keep their designer names; its handlers
// forward to the drill core, which decides what the labels show. The controls are
// made and placed by Ui::TForm1, the zoom and full screen are WindowSizing's.
class TForm1 : public QWidget, private DrillDisplay, private DrillChoices, private TableBoxes {
    Q_OBJECT

public:
    // Lays out the window from the base layout with the device's view over it, then
    // runs FormCreate and connects the handlers.
    explicit TForm1(std::string_view device = kDesktopDevice, QWidget* parent = nullptr);
    ~TForm1() override;

    DrillLabel* label(DisplayLabel which) const { return ui.label(which); }           // Label1 … Label4
    QCheckBox* checkBox(TableBox box) const { return ui.checkBox(box); }              // CheckBox1 … CheckBox13
    ScaledRadioButton* radioButton(OrderButton b) const { return ui.radioButton(b); } // RadioButton1 … RadioButton3
    PauseList* listBox() const { return ui.listBox(); }                               // ListBox1
    QPushButton* button(CommandButton b) const { return ui.button(b); }               // Button1 … Button3
    QtDrillTimer& timer() { return m_timer; }                                         // Timer1
    const QtDrillTimer& timer() const { return m_timer; }

    const DrillState& drillState() const { return m_state; }
    const WorkList& workList() const { return m_builder.workList(); }
    const RecitationTable& recitationTable() const { return m_recitationTable; }

    // Zoom, full screen and the voice as the command line asks; returns what could not
    // be done, one line each.
    QStringList applyStartOptions(const WindowStart& start);
    const WindowShortcuts& shortcuts() const { return m_shortcuts; }

    // The whole window at one of kZoomSteps: the largest step up to `percent` that
    // fits the screen.
    void setZoom(int percent) { m_sizing.setZoom(percent); }
    int zoomPercent() const { return m_sizing.zoomPercent(); }
    // The drill's display alone, filling the screen; leaving it shows the window as it
    // was.
    void setFullScreenDisplay(bool on) { m_sizing.setFullScreenDisplay(on); }
    bool showsFullScreenDisplay() const { return m_sizing.showsFullScreenDisplay(); }

    // "こえでよむ", off at start-up.
    VoiceToggle* voiceToggle() const { return ui.voiceToggle(); }
    // The voice the toggle turns on and off, for another display to read aloud with.
    VoiceSwitch& voice() { return m_voice; }
    // Turns the voice on or off as the toggle does; where no voice can be had it
    // stays off.
    void setSpeaking(bool on) { m_voice.turn(on); }

    // The voice for another window to speak with: the drill's own while it is on and
    // ready, so that new text there cuts off the last here; nullptr otherwise.
    Speaker* readySpeaker() { return m_voice.isReady() ? m_spokenDisplay.speaker() : nullptr; }

    // "テスト": asks for the quiz over the questions the step drill would ask now. It is
    // disabled while a timed drill runs.
    QuizButton* quizButton() const { return ui.quizButton(); }

signals:
    // A start option that looked possible failed later: --speak, when the voice that
    // was getting ready could not be had after all. One line, as applyStartOptions'.
    void startOptionFailed(const QString& what);
    // The user chose a zoom step with the keys (the step the window took, which may be
    // less where the screen has no room).
    void zoomChosen(int percent);

    // "テスト" was pressed: the quiz over `set`, the choices as they stand. The window
    // that asks it is the application's to open.
    void quizRequested(const tamireso::QuizSet& set);

public:
    // B or ".": the drill's display black, a running timed drill held meanwhile.
    void setBlank(bool on);
    bool isBlank() const { return m_blank->isBlank(); }
    const BlankDisplay* blankDisplay() const { return m_blank; }
    const PointerHider& pointerHider() const { return m_sizing.pointerHider(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Timer1Timer();
    // CheckBox1 … CheckBox10 and CheckBox13: the boxes that choose tables.
    void CheckBoxTableChange(TableBox box);
    void QuizButtonClick();
    // Page Up and ← in full screen: one step back in the step drill.
    void stepBack();
    // While the display is black, a key or button that would step only brings it back.
    void unlessBlank(void (TForm1::*handler)());

    // Enter, and in full screen Space, Page Down and →.
    void stepKey();
    // "テスト" is disabled exactly while a timed drill runs.
    void showWhetherQuizCanStart() const;
    void connectHandlers();
    OrderButton selectedOrder() const;

    // DrillDisplay
    void setText(DisplayLabel which, std::u16string_view text) override;
    // DrillChoices
    TableChoices tableChoices() const override;
    bool showCue() const override;
    int selectedPauseIndex() const override;
    // TableBoxes
    bool isChecked(TableBox box) const override;
    void uncheck(TableBox box) override;

    FormLayout m_designLayout; // the base layout with the device's view, at 100 %
    Ui::TForm1 ui;
    QtDrillTimer m_timer;
    WindowShortcuts m_shortcuts;
    WindowSizing m_sizing{*this, ui, m_designLayout, m_shortcuts};

    DrillState m_state;
    RecitationTable m_recitationTable;
    ClockSeededRandom m_random;
    QuestionListBuilder m_builder{m_recitationTable, m_random};
    // The message line is also heard while the voice is on.
    SpokenDisplay m_spokenDisplay{*this};
    Sequencer m_sequencer{m_state, m_builder, *this, m_spokenDisplay, m_timer};
    // After the display it serves, so that it goes first.
    VoiceSwitch m_voice;
    bool m_speakOptionPending = false; // --speak, and the voice still getting ready
    BlankDisplay* m_blank = nullptr;
};

} // namespace tamireso
