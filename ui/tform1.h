#pragma once

#include "drill/question_list.h"
#include "drill/recitation_table.h"
#include "drill/selection_rules.h"
#include "drill/sequencer.h"
#include "drill/speech.h"
#include "ui/controls.h"
#include "ui/drill_timer.h"
#include "ui/form_layout.h"
#include "ui/voice_toggle.h"

#include <QCheckBox>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <string_view>

namespace tamireso {

// The drill's one window. Its controls keep their designer names; its handlers
// forward to the drill core, which decides what the labels show.
class TForm1 : public QWidget, private DrillDisplay, private DrillChoices, private TableBoxes {
    Q_OBJECT

public:
    // Lays out the window from the base layout and the view of the device, then runs
    // FormCreate and connects the handlers.
    explicit TForm1(std::string_view device = kDesktopDevice, QWidget* parent = nullptr);
    ~TForm1() override;

    QCheckBox* checkBox(int number) const;            // CheckBox1 … CheckBox13
    ScaledRadioButton* radioButton(int number) const; // RadioButton1 … RadioButton3
    DrillLabel* label(int number) const;              // Label1 … Label4

    const DrillState& drillState() const { return m_state; }
    const WorkList& mondaiwork() const { return m_builder.mondaiwork(); }
    const RecitationTable& mondaibase() const { return m_mondaibase; }

    // "こえでよむ", off at start-up.
    VoiceToggle* voiceToggle() const { return m_voiceToggle; }
    // Turns the voice on or off as the toggle does; where no voice can be had it
    // stays off.
    void setSpeaking(bool on);

    DrillLabel* Label1 = nullptr;
    DrillLabel* Label2 = nullptr;
    DrillLabel* Label3 = nullptr;
    DrillLabel* Label4 = nullptr;
    PauseList* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QtDrillTimer Timer1;

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Timer1Timer();
    void CheckBox1To9Change(int box);
    void CheckBox10Change();
    void CheckBox13Change();

    void applyLayout(const FormLayout& layout);
    void applyView(const LayoutView& view);
    void applyControl(const ControlRow& row);
    void connectHandlers();

    // DrillDisplay
    void setText(DisplayLabel which, std::u16string_view text) override;
    // DrillChoices
    TableChoices tableChoices() const override;
    bool showCue() const override;
    int selectedPauseIndex() const override;
    // TableBoxes
    bool isChecked(int box) const override;
    void uncheck(int box) override;

    std::array<QCheckBox*, 14> m_checkBoxes{};          // [1] … [13]
    std::array<ScaledRadioButton*, 4> m_radioButtons{}; // [1] … [3]
    DrillState m_state;
    RecitationTable m_mondaibase;
    ClockSeededRandom m_random;
    QuestionListBuilder m_builder{m_mondaibase, m_random};
    // The message line is also heard while the voice is on.
    SpokenDisplay m_spokenDisplay{*this, m_state};
    Sequencer m_sequencer{m_state, m_builder, *this, m_spokenDisplay, Timer1};
    VoiceToggle* m_voiceToggle = nullptr;
};

// The application's one window, set as soon as its construction starts.
extern TForm1* Form1;

} // namespace tamireso
