#include "ui/record_view/record_view.h"

#include "drill/recitation_table.h"
#include "record/recorder.h"
#include "ui/common/qt_text.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace tamireso {

namespace {

// Soft colours: a picture for a parent to read, not an alarm for the child.
QColor colourOf(FactStanding standing)
{
    switch (standing) {
    case FactStanding::NotAsked: return {0xdd, 0xdd, 0xdd};
    case FactStanding::Missed: return {0xf2, 0xa7, 0xa0};
    case FactStanding::Shaky: return {0xf5, 0xdc, 0x85};
    case FactStanding::Known: return {0xa4, 0xd8, 0x9c};
    }
    return Qt::white;
}

QString standingWord(FactStanding standing)
{
    switch (standing) {
    case FactStanding::NotAsked: return QStringLiteral("まだ");
    case FactStanding::Missed: return QStringLiteral("まちがえた");
    case FactStanding::Shaky: return QStringLiteral("もうすこし");
    case FactStanding::Known: return QStringLiteral("おぼえた");
    }
    return {};
}

QString number(std::int64_t value)
{
    return toQString(fullWidthNumber(static_cast<int>(value)));
}

// "２．３びょう", to a tenth of a second.
QString seconds(std::int64_t ms)
{
    const std::int64_t tenths = (ms + 50) / 100;
    return number(tenths / 10) + u'．' + number(tenths % 10) + QStringLiteral("びょう");
}

} // namespace

QString learnerCaption(const QString& learner)
{
    return learner.isEmpty() ? QStringLiteral("なし") : learner;
}

FactCell::FactCell(int multiplicand, int multiplier, QWidget* parent)
    : QWidget(parent), m_text(number(multiplicand) + u'×' + number(multiplier))
{
    setAccessibleName(m_text);
    setFocusPolicy(Qt::TabFocus);
    setMinimumSize(48, 32);
    setFigures({});
}

void FactCell::setFigures(const FactFigures& figures)
{
    m_standing = figures.standing;
    if (figures.asked == 0) {
        setAccessibleDescription(QStringLiteral("まだ　こたえていません"));
    } else {
        setAccessibleDescription(QStringLiteral("%1　こたえた　%2かい、せいかい　%3かい、じかん（まんなか）　%4")
                                     .arg(standingWord(figures.standing), number(figures.asked), number(figures.right),
                                          seconds(figures.medianMilliseconds)));
    }
    // A cell looks like something to press: the pointer resting on it, or a click,
    // shows what a screen reader hears.
    setToolTip(QStringLiteral("%1　%2").arg(m_text, accessibleDescription()));
    update();
}

void FactCell::mousePressEvent(QMouseEvent* event)
{
    QToolTip::showText(mapToGlobal(rect().center()), toolTip(), this);
    event->accept();
}

void FactCell::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(hasFocus() ? QPen(palette().highlight(), 3) : QPen(QColor(0x99, 0x99, 0x99), 1));
    painter.setBrush(colourOf(m_standing));
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(QColor(0x22, 0x22, 0x22));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

RecordView::RecordView(Recorder& recorder, const QString& learner, QWidget* parent)
    : QWidget(parent, Qt::Window), m_recorder(recorder), m_learner(learner)
{
    setWindowTitle(QStringLiteral("きろく"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    // A name may be as long as anyone typed it: shown to the grid's width, whole in the
    // tooltip and for a screen reader.
    const QString wholeName = QStringLiteral("なまえ：%1").arg(learnerCaption(learner));
    m_name = new QLabel(this);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setText(m_name->fontMetrics().elidedText(wholeName, Qt::ElideRight, kLongestNameWidth));
    m_name->setToolTip(wholeName);
    m_name->setAccessibleName(wholeName);
    layout->addWidget(m_name);

    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            auto* cell = new FactCell(a, b, this);
            m_cells.at(static_cast<std::size_t>(a)).at(static_cast<std::size_t>(b)) = cell;
            grid->addWidget(cell, a, b);
        }
        // Beside the row: a quiet mark once the table was passed, blank until then.
        auto* mark = new QLabel(this);
        mark->setMinimumWidth(28);
        mark->setAlignment(Qt::AlignCenter);
        m_passed.at(static_cast<std::size_t>(a)) = mark;
        grid->addWidget(mark, a, 10);
    }
    layout->addLayout(grid);

    // The key to the colours, in the words a child uses.
    auto* key = new QHBoxLayout;
    for (FactStanding standing :
         {FactStanding::Known, FactStanding::Shaky, FactStanding::Missed, FactStanding::NotAsked}) {
        auto* swatch = new QLabel(standingWord(standing), this);
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #999; border-radius: 4px; "
                                             "padding: 2px 8px;")
                                  .arg(colourOf(standing).name()));
        key->addWidget(swatch);
    }
    auto* passedKey = new QLabel(QStringLiteral("◎　だんが　ぜんぶ　できた"), this);
    key->addWidget(passedKey);
    key->addStretch();
    layout->addLayout(key);

    auto* buttons = new QHBoxLayout;
    m_everyone = new QCheckBox(QStringLiteral("みんなのぶん"), this);
    // It changes what "かきだす" writes, not the picture: it sits after the button and
    // says so.
    const QString everyoneSays =
        QStringLiteral("かきだす ファイルに みんなの こたえを いれます（ひょうは かわりません）");
    m_everyone->setToolTip(everyoneSays);
    m_everyone->setAccessibleDescription(everyoneSays);
    m_export = new QPushButton(QStringLiteral("かきだす"), this);
    m_export->setToolTip(QStringLiteral("きろくを CSV ファイルに かきだします"));
    auto* close = new QPushButton(QStringLiteral("とじる"), this);
    buttons->addWidget(m_export);
    buttons->addWidget(m_everyone);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    m_chooseFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("かきだす"), suggested, QStringLiteral("CSV (*.csv)"));
    };
    connect(m_export, &QPushButton::clicked, this, &RecordView::exportCsv);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes the view, as it closes the test window it came from.
    auto* leave = new QAction(this);
    leave->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(leave);
    connect(leave, &QAction::triggered, this, &QWidget::close);
    connect(&m_recorder, &Recorder::progressRead, this,
            [this](const QString& whose, const Progress& progress, const QString& problem) {
                if (whose != m_learner || m_loaded)
                    return;
                if (!problem.isEmpty())
                    m_status->setText(QStringLiteral("よめません：") + problem);
                showProgress(progress);
            });
    connect(&m_recorder, &Recorder::csvExported, this, [this](const QString& path, const QString& problem) {
        m_status->setText(problem.isEmpty() ? QStringLiteral("%1 に かきだしました").arg(QDir::toNativeSeparators(path))
                                            : QStringLiteral("かきだせません：") + problem);
    });
    m_recorder.readProgress(m_learner);
}

const FactCell* RecordView::cell(int multiplicand, int multiplier) const
{
    return m_cells.at(static_cast<std::size_t>(multiplicand)).at(static_cast<std::size_t>(multiplier));
}

void RecordView::showProgress(const Progress& progress)
{
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            m_cells.at(static_cast<std::size_t>(a)).at(static_cast<std::size_t>(b))->setFigures(progress.at(a, b));
    for (int n = 0; n < 10; ++n) {
        QLabel* mark = m_passed.at(static_cast<std::size_t>(n));
        const bool passed = progress.tablePassed.at(static_cast<std::size_t>(n));
        mark->setText(passed ? QStringLiteral("◎") : QString());
        mark->setAccessibleName(passed ? QStringLiteral("%1のだん　できた").arg(number(n)) : QString());
    }
    m_loaded = true;
    emit loaded();
}

QString suggestedCsvName(const QString& learner)
{
    // A file system takes 255 bytes for a name, a kana takes three of them in UTF-8,
    // and a name need only tell the files apart: its first 40 characters do.
    constexpr qsizetype kLongestNamePart = 40;
    QString part = learnerCaption(learner).replace(u'/', u'_');
    if (part.size() > kLongestNamePart) {
        const bool splitsAPair = part.at(kLongestNamePart - 1).isHighSurrogate();
        part = part.left(kLongestNamePart - (splitsAPair ? 1 : 0)) + QStringLiteral("…");
    }
    return QStringLiteral("tamireso-%1.csv").arg(part);
}

void RecordView::exportCsv()
{
    const bool everyone = m_everyone->isChecked();
    const QString suggested =
        QDir::home().filePath(everyone ? QStringLiteral("tamireso-record.csv") : suggestedCsvName(m_learner));
    const QString path = m_chooseFile(suggested);
    if (path.isEmpty())
        return;
    m_recorder.exportCsv(path, everyone ? std::nullopt : std::optional<QString>(m_learner));
}

} // namespace tamireso
