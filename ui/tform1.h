#pragma once

#include "drill/question_list.h"
#include "drill/recitation_table.h"
#include "drill/selection_rules.h"
#include "drill/sequencer.h"
#include "ui/controls.h"
#include "ui/drill_timer.h"
#include "ui/form_layout.h"
#include "ui/start_options.h"
#include "ui/window_shortcuts.h"

#include <QCheckBox>
#include <QPointer>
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

    DrillLabel* Label1 = nullptr;
    DrillLabel* Label2 = nullptr;
    DrillLabel* Label3 = nullptr;
    DrillLabel* Label4 = nullptr;
    PauseList* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QtDrillTimer Timer1;

protected:
    void resizeEvent(QResizeEvent* event) override;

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
    void placeControl(QWidget* control, const ControlRow& row);
    void connectHandlers();
    void layOutFullScreenDisplay();
    QSize frameAroundClient() const;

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
    Sequencer m_sequencer{m_state, m_builder, *this, *this, Timer1};

    FormLayout m_designLayout; // the base layout with the device's view, at 100 %
    int m_zoomPercent = 100;
    bool m_fullScreenDisplay = false;
    Qt::WindowStates m_stateBeforeFullScreen;
    QRect m_geometryBeforeFullScreen;
    QPointer<QWidget> m_focusBeforeFullScreen;
    WindowShortcuts m_shortcuts;
};

// The application's one window, set as soon as its construction starts.
extern TForm1* Form1;

} // namespace tamireso
