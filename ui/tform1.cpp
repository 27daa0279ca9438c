#include "ui/tform1.h"

#include "drill/selection_rules.h"
#include "ui/caption_fit.h"
#include "ui/error_report.h"
#include "ui/keyboard_focus.h"
#include "ui/qt_text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tamireso {

TForm1* Form1 = nullptr;

namespace {

QString controlName(std::string_view name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The designer numbers the controls of a kind: the digits a name ends in, "CheckBox13"
// is check box 13.
int controlNumber(std::string_view name)
{
    const auto digits = std::ranges::find_if(name, [](char c) { return c >= '0' && c <= '9'; });
    if (digits == name.end())
        throw std::invalid_argument("the control " + std::string(name) + " has no number");
    return std::stoi(std::string(digits, name.end()));
}

// The control of a given number, kept where it was created.
template <typename Control, std::size_t N> Control*& slotOf(std::array<Control*, N>& controls, std::string_view name)
{
    return controls.at(static_cast<std::size_t>(controlNumber(name) - 1));
}

void setPixelSize(QWidget* widget, int pixelSize)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    widget->setFont(font);
}

void setTextColour(QWidget* widget, QRgb colour)
{
    if (colour == 0)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(colour));
    widget->setPalette(palette);
}

int scaled(int length, double scale)
{
    return static_cast<int>(std::lround(length * scale));
}

} // namespace

TForm1::TForm1(std::string_view device, QWidget* parent) : QWidget(parent)
{
    Form1 = this;
    setWindowTitle(QStringLiteral("Tamireso"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    applyLayout(layoutForDevice(device));
    fitCaptions(*this);
    showKeyboardFocusFromTheStart(*this);
    FormCreate();
    // An addition to the designed window: it comes last in the tab order and takes
    // a corner that no designed control uses.
    m_voiceToggle = new VoiceToggle(m_spokenDisplay, this);
    // CheckBox13 is already checked, so its handler does not run at start-up.
    connectHandlers();
}

TForm1::~TForm1()
{
    // The toggle hands its voice to the display, a member: it goes first.
    delete m_voiceToggle;
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::applyLayout(const FormLayout& layout)
{
    resize(layout.clientWidth, layout.clientHeight);
    QWidget* previous = nullptr;
    for (const ControlRow& row : layout.controls) {
        QWidget* control = createControl(row);
        control->setObjectName(controlName(row.name));
        if (control->focusPolicy() != Qt::NoFocus) {
            if (previous)
                setTabOrder(previous, control);
            previous = control;
        }
    }
}

// Every control at its designed rectangle; fitCaptions then gives the captions room.
QWidget* TForm1::createControl(const ControlRow& row)
{
    const QString text = toQString(row.text);
    const QRect designed(row.x, row.y, scaled(row.width, row.scaleX), scaled(row.height, row.scaleY));

    switch (row.kind) {
    case ControlKind::Label: {
        auto* label = new DrillLabel(this);
        setPixelSize(label, row.fontPx);
        label->setGeometry(designed);
        label->setText(text);
        slotOf(m_labels, row.name) = label;
        return label;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(this);
        setPixelSize(box, row.fontPx);
        setTextColour(box, row.textColour);
        box->setText(text);
        box->setChecked(row.checked);
        box->setGeometry(designed);
        slotOf(m_checkBoxes, row.name) = box;
        return box;
    }
    case ControlKind::RadioButton: {
        auto* radio = new ScaledRadioButton(this);
        setPixelSize(radio, row.fontPx);
        radio->setScaleX(row.scaleX);
        radio->setText(text);
        radio->setChecked(row.checked);
        radio->setGeometry(designed);
        slotOf(m_radioButtons, row.name) = radio;
        return radio;
    }
    case ControlKind::ListBox: {
        auto* list = new PauseList(this);
        list->addItems(text.split(QLatin1Char('\n')));
        list->setScale(row.scaleX, row.fontPx);
        if (row.checked)
            list->setCurrentRow(0);
        list->setGeometry(designed);
        m_listBox = list;
        return list;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(this);
        setPixelSize(button, row.fontPx);
        button->setText(text);
        button->setGeometry(designed);
        slotOf(m_buttons, row.name) = button;
        return button;
    }
    }
    throw std::invalid_argument("the control " + std::string(row.name) + " is of no known kind");
}

void TForm1::connectHandlers()
{
    const auto handle = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, reportingErrors(this, handler));
    };
    handle(button(1), &QPushButton::clicked, [this] { Button1Click(); });
    handle(button(2), &QPushButton::clicked, [this] { Button2Click(); });
    handle(button(3), &QPushButton::clicked, [this] { Button3Click(); });
    handle(&m_timer, &QtDrillTimer::tick, [this] { Timer1Timer(); });
    for (int table = 1; table <= 9; ++table) {
        const TableBox box = singleTableBox(table);
        handle(checkBox(box), &QCheckBox::toggled, [this, box] { CheckBox1To9Change(box); });
    }
    handle(checkBox(TableBox::AllTablesWithZero), &QCheckBox::toggled, [this] { CheckBox10Change(); });
    handle(checkBox(TableBox::AllTables), &QCheckBox::toggled, [this] { CheckBox13Change(); });
}

void TForm1::FormCreate()
{
    m_sequencer.startUp();
    fillRecitationTable(m_recitationTable);
}

void TForm1::Button1Click()
{
    m_sequencer.startTimedDrill();
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::Button3Click()
{
    m_sequencer.step();
}

void TForm1::Timer1Timer()
{
    m_sequencer.tick();
}

void TForm1::CheckBox1To9Change(TableBox box)
{
    tableBoxChanged(box, *this, m_state);
}

void TForm1::CheckBox10Change()
{
    tableBoxChanged(TableBox::AllTablesWithZero, *this, m_state);
}

void TForm1::CheckBox13Change()
{
    tableBoxChanged(TableBox::AllTables, *this, m_state);
}

void TForm1::setSpeaking(bool on)
{
    if (m_voiceToggle->isEnabled())
        m_voiceToggle->setChecked(on);
}

DrillLabel* TForm1::label(int number) const
{
    return m_labels.at(static_cast<std::size_t>(number - 1));
}

QCheckBox* TForm1::checkBox(TableBox box) const
{
    return m_checkBoxes.at(static_cast<std::size_t>(box) - 1);
}

ScaledRadioButton* TForm1::radioButton(OrderButton button) const
{
    return m_radioButtons.at(static_cast<std::size_t>(button) - 1);
}

QPushButton* TForm1::button(int number) const
{
    return m_buttons.at(static_cast<std::size_t>(number - 1));
}

// Label1 shows the question, Label2 the equals sign, Label3 the answer and Label4
// the message line, as the display numbers them.
void TForm1::setText(DisplayLabel which, std::u16string_view text)
{
    label(static_cast<int>(which))->setText(toQString(text), DrillLabel::Fit::ShrinkToOneLine);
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
    return m_listBox->selectedIndex();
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
