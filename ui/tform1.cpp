#include "ui/tform1.h"

#include "drill/selection_rules.h"
#include "ui/caption_fit.h"
#include "ui/error_report.h"
#include "ui/keyboard_focus.h"
#include "ui/qt_text.h"
#include "ui/zoom.h"

#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <utility>
#include <climits>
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

template <typename Control, std::size_t N>
Control* slotOf(const std::array<Control*, N>& controls, std::string_view name)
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

QString startWithoutVoice(const QString& reason)
{
    return QStringLiteral("--speak: no voice can be had (%1); starting without it").arg(reason);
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

    m_designLayout = layoutForDevice(device);
    applyLayout(m_designLayout);
    // An addition to the designed window: it comes last in the tab order and takes
    // a corner that no designed control uses. It exists before the captions are
    // fitted and the focus frames set, so that both count it as a control.
    m_voice.addDisplay(m_spokenDisplay);
    connect(&m_voice, &VoiceSwitch::changed, this, [this] {
        if (m_voice.isReady())
            m_speakOptionPending = false;
    });
    connect(&m_voice, &VoiceSwitch::failed, this, [this](const QString& reason) {
        if (std::exchange(m_speakOptionPending, false))
            emit startOptionFailed(startWithoutVoice(reason));
    });
    m_voiceToggle = new VoiceToggle(m_voice, this);
    fitCaptions(*this);
    m_shortcuts = addWindowShortcuts(this);
    button(1)->setToolTip(shortcutHint(m_shortcuts.timedDrill));
    button(2)->setToolTip(shortcutHint(m_shortcuts.quit));
    button(3)->setToolTip(shortcutHint(m_shortcuts.step));
    showKeyboardFocusFromTheStart(*this);
    FormCreate();
    // CheckBox13 is already checked, so its handler does not run at start-up.
    connectHandlers();
}

TForm1::~TForm1()
{
    // The toggle shows the voice, a member: it goes first.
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

QWidget* TForm1::createControl(const ControlRow& row)
{
    const QString text = toQString(row.text);
    QWidget* created = nullptr;
    switch (row.kind) {
    case ControlKind::Label: {
        auto* label = new DrillLabel(this);
        label->setText(text);
        created = slotOf(m_labels, row.name) = label;
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(this);
        setTextColour(box, row.textColour);
        box->setText(text);
        box->setChecked(row.checked);
        created = slotOf(m_checkBoxes, row.name) = box;
        break;
    }
    case ControlKind::RadioButton: {
        auto* radio = new ScaledRadioButton(this);
        radio->setScaleX(row.scaleX);
        radio->setText(text);
        radio->setChecked(row.checked);
        created = slotOf(m_radioButtons, row.name) = radio;
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new PauseList(this);
        list->addItems(text.split(QLatin1Char('\n')));
        if (row.checked)
            list->setCurrentRow(0);
        created = m_listBox = list;
        break;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(this);
        button->setText(text);
        created = slotOf(m_buttons, row.name) = button;
        break;
    }
    }
    if (!created)
        throw std::invalid_argument("the control " + std::string(row.name) + " is of no known kind");
    placeControl(created, row);
    return created;
}

QWidget* TForm1::control(const ControlRow& row) const
{
    switch (row.kind) {
    case ControlKind::Label: return slotOf(m_labels, row.name);
    case ControlKind::CheckBox: return slotOf(m_checkBoxes, row.name);
    case ControlKind::RadioButton: return slotOf(m_radioButtons, row.name);
    case ControlKind::ListBox: return m_listBox;
    case ControlKind::PushButton: return slotOf(m_buttons, row.name);
    }
    throw std::invalid_argument("the control " + std::string(row.name) + " is of no known kind");
}

// Every control at its rectangle, at the design's size or zoomed; fitCaptions then
// gives the captions room.
void TForm1::placeControl(QWidget* control, const ControlRow& row)
{
    const QRect designed(row.x, row.y, scaled(row.width, row.scaleX), scaled(row.height, row.scaleY));
    if (auto* list = qobject_cast<PauseList*>(control))
        list->setScale(row.scaleX, row.fontPx);
    else
        setPixelSize(control, row.fontPx);
    control->setGeometry(designed);
}

QStringList TForm1::applyStartOptions(const StartOptions& options)
{
    QStringList notDone;
    if (options.zoomPercent != m_zoomPercent) {
        setZoom(options.zoomPercent);
        if (m_zoomPercent != options.zoomPercent)
            notDone.append(QStringLiteral("--zoom %1: the screen has room for %2 % at most")
                               .arg(options.zoomPercent)
                               .arg(m_zoomPercent));
    }
    if (options.fullScreen)
        setFullScreenDisplay(true);
    if (options.startSpeaking) {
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

// Before the window is first shown the window manager has not framed it yet; the
// style's title bar stands in for the frame.
QSize TForm1::frameAroundClient() const
{
    if (isVisible())
        return frameGeometry().size() - geometry().size();
    return {0, style()->pixelMetric(QStyle::PM_TitleBarHeight)};
}

void TForm1::setZoom(int percent)
{
    const QScreen* where = screen();
    const QSize room = where ? where->availableGeometry().size() : QSize(INT_MAX, INT_MAX);
    m_zoomPercent = largestZoomStepWithin(percent, QSize(m_designLayout.clientWidth, m_designLayout.clientHeight),
                                          frameAroundClient(), room);
    if (m_fullScreenDisplay)
        return; // applies when the window comes back
    const double factor = m_zoomPercent / 100.0;
    std::unique_ptr<ZoomedIndicatorStyle> previousStyle = std::move(m_zoomedStyle);
    if (m_zoomPercent != kZoomSteps.front())
        m_zoomedStyle = std::make_unique<ZoomedIndicatorStyle>(style()->name(), factor);
    const FormLayout zoomed = scaledLayout(m_designLayout, factor);
    for (const ControlRow& row : zoomed.controls) {
        QWidget* zoomedControl = control(row);
        if (row.kind == ControlKind::CheckBox || row.kind == ControlKind::RadioButton)
            zoomedControl->setStyle(m_zoomedStyle.get()); // nullptr: the window's own style again
        placeControl(zoomedControl, row);
    }
    m_voiceToggle->setZoom(factor);
    // The window first, so that a caption may widen up to its new edge.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        resize(zoomed.clientWidth, zoomed.clientHeight);
    fitCaptions(*this);
    // A window that grew past the screen's edge comes back onto it.
    if (isVisible() && where) {
        const QRect available = where->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
        if (frame.topLeft() != frameGeometry().topLeft())
            move(frame.topLeft());
    }
}

void TForm1::setFullScreenDisplay(bool on)
{
    if (on == m_fullScreenDisplay)
        return;
    m_fullScreenDisplay = on;
    m_shortcuts.leaveFullScreen->setEnabled(on);
    m_shortcuts.fullScreenStep->setEnabled(on);
    for (QAction* zoom : {m_shortcuts.zoomIn, m_shortcuts.zoomOut, m_shortcuts.zoomReset})
        zoom->setEnabled(!on);
    QList<QWidget*> choices;
    for (const ControlRow& row : m_designLayout.controls) {
        if (row.kind != ControlKind::Label)
            choices.append(control(row));
    }
    choices.append(m_voiceToggle);
    if (on) {
        m_stateBeforeFullScreen = windowState();
        m_focusBeforeFullScreen = focusWidget();
        for (QWidget* choice : choices)
            choice->hide();
        m_geometryBeforeFullScreen = geometry();
        // Without a window manager nobody else gives the window the screen. (After the
        // state, a new geometry would end the full screen.)
        if (const QScreen* where = screen())
            setGeometry(where->geometry());
        setWindowState(m_stateBeforeFullScreen | Qt::WindowFullScreen);
        layOutFullScreenDisplay();
    } else {
        setWindowState(m_stateBeforeFullScreen);
        if (!(m_stateBeforeFullScreen & Qt::WindowMaximized))
            setGeometry(m_geometryBeforeFullScreen);
        for (QWidget* choice : choices)
            choice->show();
        setZoom(m_zoomPercent);
        if (m_focusBeforeFullScreen)
            m_focusBeforeFullScreen->setFocus();
    }
}

void TForm1::layOutFullScreenDisplay()
{
    const FormLayout display = fullScreenDisplay(m_designLayout, size());
    for (const ControlRow& row : display.controls)
        placeControl(control(row), row);
}

// Dragging the border moves and scales nothing; only the full-screen display follows
// the window's size, which is the screen's.
void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_fullScreenDisplay)
        layOutFullScreenDisplay();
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
    // The keys reach the same handlers as the clicks.
    handle(m_shortcuts.step, &QAction::triggered, [this] { Button3Click(); });
    handle(m_shortcuts.fullScreenStep, &QAction::triggered, [this] { Button3Click(); });
    handle(m_shortcuts.timedDrill, &QAction::triggered, [this] { Button1Click(); });
    handle(m_shortcuts.quit, &QAction::triggered, [this] { Button2Click(); });
    handle(m_shortcuts.zoomIn, &QAction::triggered, [this] { setZoom(zoomStepAbove(m_zoomPercent)); });
    handle(m_shortcuts.zoomOut, &QAction::triggered, [this] { setZoom(zoomStepBelow(m_zoomPercent)); });
    handle(m_shortcuts.zoomReset, &QAction::triggered, [this] { setZoom(kZoomSteps.front()); });
    handle(m_shortcuts.fullScreen, &QAction::triggered, [this] { setFullScreenDisplay(!m_fullScreenDisplay); });
    handle(m_shortcuts.leaveFullScreen, &QAction::triggered, [this] { setFullScreenDisplay(false); });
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
    m_voice.turn(on);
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
