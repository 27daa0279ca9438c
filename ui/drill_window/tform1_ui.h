#pragma once

#include "drill/sequencer.h"
#include "drill/table_choices.h"
#include "ui/drill_window/form_layout.h"

#include <QList>

#include <array>

class QCheckBox;
class QPushButton;
class QWidget;

namespace tamireso {

class DrillLabel;
class PauseList;
class QuizButton;
class ScaledRadioButton;
class VoiceSwitch;
class VoiceToggle;

// The window's three push buttons, numbered as the form numbers them (Button1 …
// Button3).
enum class CommandButton { TimedDrill = 1, Quit = 2, Step = 3 };

namespace Ui {

// The window's controls, held as a designer's generated form class holds them:
// setupUi creates each control of the layout on the form, with its designer name, in
// the layout's tab order, and places it; the accessors give each control by what it
// is. It owns no logic: the window connects the handlers.
class TForm1 {
public:
    void setupUi(QWidget* form, const FormLayout& layout);
    // "テスト" and "こえでよむ", additions to the designed window: they come after the
    // designed controls in the tab order, in that order, and take a corner that no
    // designed control uses.
    void setupQuizButton(QWidget* form);
    void setupVoiceToggle(QWidget* form, VoiceSwitch& voice);

    DrillLabel* label(DisplayLabel which) const;              // Label1 … Label4
    QCheckBox* checkBox(TableBox box) const;                  // CheckBox1 … CheckBox13
    ScaledRadioButton* radioButton(OrderButton button) const; // RadioButton1 … RadioButton3
    PauseList* listBox() const { return m_listBox; }          // ListBox1
    QPushButton* button(CommandButton button) const;          // Button1 … Button3
    VoiceToggle* voiceToggle() const { return m_voiceToggle; }
    QuizButton* quizButton() const { return m_quizButton; }

    // The control that a row of the layout (the designed one, zoomed or full screen)
    // describes.
    QWidget* control(const ControlRow& row) const;
    // Every control a press can reach: the designed ones in tab order, then "テスト"
    // and the toggle.
    QList<QWidget*> pressable(const FormLayout& layout) const;

    // A control at its row's rectangle and font size, at the design's size or zoomed;
    // fitCaptions then gives the captions room.
    static void place(QWidget* control, const ControlRow& row);

private:
    QWidget* create(QWidget* form, const ControlRow& row);

    // Each control as its creation returned it, at its designer number minus one.
    std::array<DrillLabel*, 4> m_labels{};
    std::array<QCheckBox*, 13> m_checkBoxes{};
    std::array<ScaledRadioButton*, 3> m_radioButtons{};
    PauseList* m_listBox = nullptr;
    std::array<QPushButton*, 3> m_buttons{};
    QuizButton* m_quizButton = nullptr;
    VoiceToggle* m_voiceToggle = nullptr;
};

} // namespace Ui

} // namespace tamireso
