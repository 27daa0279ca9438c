#include "ui/tform1.h"

#include "ui/error_report.h"

#include <QStringView>

#include <array>
#include <cmath>
#include <string>

namespace tamireso {

TForm1* Form1 = nullptr;

namespace {

QString toQString(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

QString controlName(std::string_view name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QWidget* createControl(ControlKind kind, QWidget* parent)
{
    switch (kind) {
    case ControlKind::Label: return new DrillLabel(parent);
    case ControlKind::CheckBox: return new QCheckBox(parent);
    case ControlKind::RadioButton: return new ScaledRadioButton(parent);
    case ControlKind::ListBox: return new PauseList(parent);
    case ControlKind::PushButton: return new QPushButton(parent);
    }
    return nullptr;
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

// The designed rectangle, widened to the right where the caption needs more room.
QRect widenedTo(QRect designed, int neededWidth)
{
    designed.setWidth(std::max(designed.width(), neededWidth));
    return designed;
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

    applyLayout(baseLayout());
    if (const LayoutView* view = findView("TForm1_" + std::string(device)))
        applyView(*view);

    FormCreate();
    // An addition to the designed window: it comes last in the tab order and takes
    // a corner that no designed control uses.
    m_voiceToggle = new VoiceToggle(m_spokenDisplay, this);
    // CheckBox13 is already checked, so its handler does not run at start-up.
    connectHandlers();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::applyLayout(const FormLayout& layout)
{
    resize(layout.clientWidth, layout.clientHeight);
    QWidget* previous = nullptr;
    for (const ControlRow& row : layout.controls) {
        QWidget* control = createControl(row.kind, this);
        control->setObjectName(controlName(row.name));
        applyControl(row);
        if (control->focusPolicy() != Qt::NoFocus) {
            if (previous)
                setTabOrder(previous, control);
            previous = control;
        }
    }
    // The drill reads and writes these at every step: they are found by name once.
    for (int number = 1; number <= 13; ++number)
        m_checkBoxes[number] = findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(number));
    for (int number = 1; number <= 3; ++number)
        m_radioButtons[number] = findChild<ScaledRadioButton*>(QStringLiteral("RadioButton%1").arg(number));
    Label1 = findChild<DrillLabel*>(QStringLiteral("Label1"));
    Label2 = findChild<DrillLabel*>(QStringLiteral("Label2"));
    Label3 = findChild<DrillLabel*>(QStringLiteral("Label3"));
    Label4 = findChild<DrillLabel*>(QStringLiteral("Label4"));
    ListBox1 = findChild<PauseList*>(QStringLiteral("ListBox1"));
    Button1 = findChild<QPushButton*>(QStringLiteral("Button1"));
    Button2 = findChild<QPushButton*>(QStringLiteral("Button2"));
    Button3 = findChild<QPushButton*>(QStringLiteral("Button3"));
}

void TForm1::applyView(const LayoutView& view)
{
    const FormLayout& base = baseLayout();
    if (view.clientHeight)
        resize(base.clientWidth, *view.clientHeight);
    for (const ControlOverride& change : view.overrides)
        applyControl(withOverride(base.control(change.name), change));
}

// Positions are the designer's; a caption wider than its control's designed width
// widens the control to the right, so that it shows whole on one line at its
// designed size.
void TForm1::applyControl(const ControlRow& row)
{
    QWidget* control = findChild<QWidget*>(controlName(row.name));
    const QString text = toQString(row.text);
    const QRect designed(row.x, row.y, scaled(row.width, row.scaleX), scaled(row.height, row.scaleY));

    if (auto* label = qobject_cast<DrillLabel*>(control)) {
        setPixelSize(label, row.fontPx);
        label->setGeometry(designed);
        label->setText(text);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        setPixelSize(box, row.fontPx);
        setTextColour(box, row.textColour);
        box->setText(text);
        box->setChecked(row.checked);
        box->setGeometry(widenedTo(designed, box->sizeHint().width()));
    } else if (auto* radio = qobject_cast<ScaledRadioButton*>(control)) {
        setPixelSize(radio, row.fontPx);
        radio->setScaleX(row.scaleX);
        radio->setText(text);
        radio->setChecked(row.checked);
        radio->setGeometry(widenedTo(designed, radio->scaledWidthNeeded()));
    } else if (auto* list = qobject_cast<PauseList*>(control)) {
        list->clear();
        list->addItems(text.split(QLatin1Char('\n')));
        list->setScale(row.scaleX, row.fontPx);
        if (row.checked)
            list->setCurrentRow(0);
        list->setGeometry(designed);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        setPixelSize(button, row.fontPx);
        button->setText(text);
        button->setGeometry(widenedTo(designed, button->sizeHint().width()));
    }
}

void TForm1::connectHandlers()
{
    const auto handle = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, reportingErrors(this, handler));
    };
    handle(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    handle(Button2, &QPushButton::clicked, [this] { Button2Click(); });
    handle(Button3, &QPushButton::clicked, [this] { Button3Click(); });
    handle(&Timer1, &QtDrillTimer::tick, [this] { Timer1Timer(); });
    for (int box = 1; box <= 9; ++box)
        handle(checkBox(box), &QCheckBox::toggled, [this, box] { CheckBox1To9Change(box); });
    handle(checkBox(kAllTablesWithZeroBox), &QCheckBox::toggled, [this] { CheckBox10Change(); });
    handle(checkBox(kAllTablesBox), &QCheckBox::toggled, [this] { CheckBox13Change(); });
}

void TForm1::FormCreate()
{
    m_state.start = kIdle;
    m_state.auto_ = kTimedOrNothing;
    m_state.henko = kUnchanged;
    Timer1.stop();
    Label1->setText(QString());
    Label2->setText(QString());
    Label3->setText(QString());
    Label4->setText(QStringLiteral("はじめますか？"));
    fillRecitationTable(m_mondaibase);
}

void TForm1::Button1Click()
{
    m_sequencer.Button1Click();
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::Button3Click()
{
    m_sequencer.Button3Click();
}

void TForm1::Timer1Timer()
{
    m_sequencer.Timer1Timer();
}

void TForm1::CheckBox1To9Change(int box)
{
    tamireso::CheckBox1To9Change(box, *this, m_state);
}

void TForm1::CheckBox10Change()
{
    tamireso::CheckBox10Change(*this, m_state);
}

void TForm1::CheckBox13Change()
{
    tamireso::CheckBox13Change(*this, m_state);
}

void TForm1::setSpeaking(bool on)
{
    if (m_voiceToggle->isEnabled())
        m_voiceToggle->setChecked(on);
}

QCheckBox* TForm1::checkBox(int number) const
{
    return m_checkBoxes.at(number);
}

ScaledRadioButton* TForm1::radioButton(int number) const
{
    return m_radioButtons.at(number);
}

DrillLabel* TForm1::label(int number) const
{
    const std::array labels{Label1, Label2, Label3, Label4};
    return labels.at(number - 1);
}

void TForm1::setText(DisplayLabel which, std::u16string_view text)
{
    DrillLabel* target = label(static_cast<int>(which));
    target->setText(toQString(text), DrillLabel::Fit::ShrinkToOneLine);
}

TableChoices TForm1::tableChoices() const
{
    TableChoices choices;
    for (int table = 1; table <= 9; ++table)
        choices.singleTable[table] = checkBox(table)->isChecked();
    choices.allTables = checkBox(kAllTablesBox)->isChecked();
    choices.allTablesWithZero = checkBox(kAllTablesWithZeroBox)->isChecked();
    choices.multiplierZero = checkBox(12)->isChecked();
    choices.ascending = radioButton(1)->isChecked();
    choices.random = radioButton(3)->isChecked();
    return choices;
}

bool TForm1::showCue() const
{
    return checkBox(11)->isChecked();
}

int TForm1::selectedPauseIndex() const
{
    return ListBox1->selectedIndex();
}

bool TForm1::isChecked(int box) const
{
    return checkBox(box)->isChecked();
}

void TForm1::uncheck(int box)
{
    checkBox(box)->setChecked(false);
}

} // namespace tamireso
