// The baseline Tamireso is measured against: a bare Qt Widgets window of the same
// size with the same count and kind of plain controls, and no logic of its own.
// With --ticks, a press on the button at Tamireso's "タイマーで" place starts a bare
// precise QTimer of 1 s that changes a label at each tick, the least a timed drill
// can do: the limit of timer accuracy on this machine.
// With --quiz, a button at Tamireso's "テスト" place opens a second bare window of the
// quiz window's size whose only control is a focused QLineEdit with the answer
// field's type: the limit of a key typed into a field on this machine.

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

QFont pixelFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

template <typename Control> Control* place(QWidget* window, const QString& text, QRect geometry, int pixelSize)
{
    auto* control = new Control(text, window);
    control->setFont(pixelFont(pixelSize));
    control->setGeometry(geometry);
    return control;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK JP")}); // the font Tamireso picks here
    QApplication::setFont(font);
    const QStringList arguments = QApplication::arguments();
    const int ticks = arguments.contains("--ticks") ? arguments.at(arguments.indexOf("--ticks") + 1).toInt() : 0;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.resize(468, 690);
    QLabel* question = place<QLabel>(&window, QString(), {24, 8, 120, 57}, 42);
    place<QLabel>(&window, QString(), {152, 16, 49, 33}, 42);
    place<QLabel>(&window, QString(), {209, 8, 120, 57}, 42);
    place<QLabel>(&window, QStringLiteral("はじめますか？"), {24, 73, 436, 40}, 42);
    for (int box = 0; box < 13; ++box)
        place<QCheckBox>(&window, QStringLiteral("%1のだん").arg(box),
                         {24 + (box % 2) * 193, 144 + (box / 2) * 48, 150, 28}, 24);
    auto* list = new QListWidget(&window);
    list->addItems({"１びょうおき", "２びょうおき", "３びょうおき", "４びょうおき"});
    list->setFont(pixelFont(24));
    list->setGeometry(161, 498, 160, 162);
    list->setCurrentRow(0);
    QPushButton* start = place<QPushButton>(&window, QStringLiteral("タイマーで"), {336, 495, 108, 76}, 20);
    QPushButton* quit = place<QPushButton>(&window, QStringLiteral("おわる"), {336, 388, 96, 44}, 20);
    place<QPushButton>(&window, QStringLiteral("ひとつずつ"), {336, 597, 107, 73}, 20);
    for (int radio = 0; radio < 3; ++radio)
        place<QRadioButton>(&window, QStringLiteral("のぼり九九"), {8, 488 + radio * 54, 132, 30}, 28);
    QObject::connect(quit, &QPushButton::clicked, &window, &QWidget::close);

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    int count = 0;
    QObject::connect(start, &QPushButton::clicked, &window, [&] {
        count = 0;
        question->setText(QStringLiteral("０"));
        timer.start(1000);
    });
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
        ++count;
        question->setText(QString::number(count));
        if (count >= 2 * ticks)
            timer.stop();
    });

    if (arguments.contains("--quiz")) {
        QPushButton* opener = place<QPushButton>(&window, QStringLiteral("テ"), {356, 12, 44, 44}, 20);
        QObject::connect(opener, &QPushButton::clicked, &window, [&window] {
            auto* second = new QWidget(&window, Qt::Window);
            second->setAttribute(Qt::WA_DeleteOnClose);
            second->resize(520, 620);
            auto* layout = new QVBoxLayout(second);
            auto* title = new QLabel(QStringLiteral("テスト"), second);
            title->setFont(pixelFont(28));
            auto* field = new QLineEdit(second);
            field->setFont(pixelFont(72));
            field->setAlignment(Qt::AlignCenter);
            layout->addWidget(title);
            layout->addWidget(field);
            second->show();
            second->activateWindow(); // as Tamireso's quiz window does, with no window manager
            field->setFocus();
        });
    }

    window.show();
    return QApplication::exec();
}
