#include "ui/tform1.h"

#include "ui/error_report.h"
#include "ui/zoom.h"

#include <QScreen>
#include <QStringView>
#include <QStyle>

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
    m_designLayout = baseLayout();
    if (const LayoutView* view = findView("TForm1_" + std::string(device))) {
        applyView(*view);
        m_designLayout = withView(baseLayout(), *view);
    }

    m_shortcuts = addWindowShortcuts(this);
    Button1->setToolTip(shortcutHint(m_shortcuts.timedDrill));
    Button2->setToolTip(shortcutHint(m_shortcuts.quit));
    Button3->setToolTip(shortcutHint(m_shortcuts.step));

    FormCreate();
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

void TForm1::applyControl(const ControlRow& row)
{
    QWidget* control = findChild<QWidget*>(controlName(row.name));
    const QString text = toQString(row.text);
    if (auto* label = qobject_cast<DrillLabel*>(control)) {
        label->setText(text);
    } else if (auto* list = qobject_cast<PauseList*>(control)) {
        list->clear();
        list->addItems(text.split(QLatin1Char('\n')));
        if (row.checked)
            list->setCurrentRow(0);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        setTextColour(button, row.textColour);
        button->setText(text);
        button->setChecked(row.checked);
        if (auto* radio = qobject_cast<ScaledRadioButton*>(button))
            radio->setScaleX(row.scaleX);
    }
    placeControl(control, row);
}

// Positions are the designer's; a caption wider than its control's designed width
// widens the control to the right, so that it shows whole on one line at its
// designed size.
void TForm1::placeControl(QWidget* control, const ControlRow& row)
{
    const QRect designed(row.x, row.y, scaled(row.width, row.scaleX), scaled(row.height, row.scaleY));
    if (auto* list = qobject_cast<PauseList*>(control)) {
        list->setScale(row.scaleX, row.fontPx);
        list->setGeometry(designed);
        return;
    }
    setPixelSize(control, row.fontPx);
    if (auto* radio = qobject_cast<ScaledRadioButton*>(control))
        radio->setGeometry(widenedTo(designed, radio->scaledWidthNeeded()));
    else if (qobject_cast<QAbstractButton*>(control))
        control->setGeometry(widenedTo(designed, control->sizeHint().width()));
    else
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
    if (options.startSpeaking)
        notDone.append(QStringLiteral("--speak: this build has no voice; starting without it"));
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
    const FormLayout zoomed = scaledLayout(m_designLayout, m_zoomPercent / 100.0);
    for (const ControlRow& row : zoomed.controls)
        placeControl(findChild<QWidget*>(controlName(row.name)), row);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        resize(zoomed.clientWidth, zoomed.clientHeight);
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
            choices.append(findChild<QWidget*>(controlName(row.name)));
    }
    if (on) {
        m_stateBeforeFullScreen = windowState();
        m_focusBeforeFullScreen = focusWidget();
        for (QWidget* control : choices)
            control->hide();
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
        for (QWidget* control : choices)
            control->show();
        setZoom(m_zoomPercent);
        if (m_focusBeforeFullScreen)
            m_focusBeforeFullScreen->setFocus();
    }
}

void TForm1::layOutFullScreenDisplay()
{
    const FormLayout display = fullScreenDisplay(m_designLayout, size());
    for (const ControlRow& row : display.controls)
        placeControl(findChild<QWidget*>(controlName(row.name)), row);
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
    handle(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    handle(Button2, &QPushButton::clicked, [this] { Button2Click(); });
    handle(Button3, &QPushButton::clicked, [this] { Button3Click(); });
    handle(&Timer1, &QtDrillTimer::tick, [this] { Timer1Timer(); });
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
