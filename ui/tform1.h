#pragma once

#include "drill/question_list.h"
#include "drill/recitation_table.h"
#include "drill/sequencer.h"
#include "voice/speech.h"
#include "drill/table_choices.h"
#include "ui/controls.h"
#include "ui/drill_timer.h"
#include "ui/form_layout.h"
#include "ui/start_options.h"
#include "ui/window_shortcuts.h"
#include "ui/zoom_style.h"
#include "ui/voice_toggle.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>
#include <string_view>

namespace tamireso {

// The drill's one window. Its controls keep their designer names; its handlers
// forward to the drill core, which decides what the labels show.
class TForm1 : public QWidget, private DrillDisplay, private DrillChoices, private TableBoxes {
    Q_OBJECT

public:
    // Lays out the window from the base layout with the device's view over it, then
    // runs FormCreate and connects the handlers.
    explicit TForm1(std::string_view device = kDesktopDevice, QWidget* parent = nullptr);
    ~TForm1() override;

    DrillLabel* label(int number) const;                      // Label1 … Label4
    QCheckBox* checkBox(TableBox box) const;                  // CheckBox1 … CheckBox13
    ScaledRadioButton* radioButton(OrderButton button) const; // RadioButton1 … RadioButton3
    PauseList* listBox() const { return m_listBox; }          // ListBox1
    QPushButton* button(int number) const;                    // Button1 … Button3
    QtDrillTimer& timer() { return m_timer; }                 // Timer1
    const QtDrillTimer& timer() const { return m_timer; }

    const DrillState& drillState() const { return m_state; }
    const WorkList& workList() const { return m_builder.workList(); }
    const RecitationTable& recitationTable() const { return m_recitationTable; }

    // Zoom, full screen and the voice as the command line asks; returns what could not
    // be done, one line each.
    QStringList applyStartOptions(const StartOptions& options);
    const WindowShortcuts& shortcuts() const { return m_shortcuts; }

    // The whole window at one of kZoomSteps: the largest step up to `percent` that
    // fits the screen.
    void setZoom(int percent);
    int zoomPercent() const { return m_zoomPercent; }
    // The drill's display alone, filling the screen; leaving it shows the window as it
    // was.
    void setFullScreenDisplay(bool on);
    bool showsFullScreenDisplay() const { return m_fullScreenDisplay; }

    // "こえでよむ", off at start-up.
    VoiceToggle* voiceToggle() const { return m_voiceToggle; }
    // Turns the voice on or off as the toggle does; where no voice can be had it
    // stays off.
    void setSpeaking(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Timer1Timer();
    void CheckBox1To9Change(TableBox box);
    void CheckBox10Change();
    void CheckBox13Change();

    void applyLayout(const FormLayout& layout);
    QWidget* createControl(const ControlRow& row);
    QWidget* control(const ControlRow& row) const;
    void placeControl(QWidget* control, const ControlRow& row);
    void connectHandlers();
    void layOutFullScreenDisplay();
    QSize frameAroundClient() const;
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

    // Each control as its creation returned it, at its designer number minus one.
    std::array<DrillLabel*, 4> m_labels{};
    std::array<QCheckBox*, 13> m_checkBoxes{};
    std::array<ScaledRadioButton*, 3> m_radioButtons{};
    PauseList* m_listBox = nullptr;
    std::array<QPushButton*, 3> m_buttons{};
    QtDrillTimer m_timer;

    DrillState m_state;
    RecitationTable m_recitationTable;
    ClockSeededRandom m_random;
    QuestionListBuilder m_builder{m_recitationTable, m_random};
    // The message line is also heard while the voice is on.
    SpokenDisplay m_spokenDisplay{*this, m_state};
    Sequencer m_sequencer{m_state, m_builder, *this, m_spokenDisplay, m_timer};
    VoiceToggle* m_voiceToggle = nullptr;

    FormLayout m_designLayout; // the base layout with the device's view, at 100 %
    int m_zoomPercent = 100;
    std::unique_ptr<ZoomedIndicatorStyle> m_zoomedStyle; // none at 100 %
    bool m_fullScreenDisplay = false;
    Qt::WindowStates m_stateBeforeFullScreen;
    QRect m_geometryBeforeFullScreen;
    QPointer<QWidget> m_focusBeforeFullScreen;
    WindowShortcuts m_shortcuts;
};

// The application's one window, set as soon as its construction starts.
extern TForm1* Form1;

} // namespace tamireso
