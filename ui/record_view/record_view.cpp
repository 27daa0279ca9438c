#include "ui/record_view/record_view.h"

#include "drill/recitation_table.h"
#include "practice/forecast.h"
#include "record/learner_clock.h"
#include "record/recorder.h"
#include "ui/common/qt_text.h"
#include "ui/common/question_box.h"
#include "ui/record_view/record_report.h"
#include "ui/common/standing_look.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace tamireso {

namespace {

const QString kPickACell = QStringLiteral("ますを　えらぶと、ここに　くわしく　でます");

QString number(std::int64_t value)
{
    return toQString(fullWidthNumber(static_cast<int>(value)));
}

} // namespace

RecordView::RecordView(Recorder& recorder, const QString& learner, QWidget* parent)
    : QWidget(parent, Qt::Window), m_recorder(recorder), m_learner(learner)
{
    setWindowTitle(QStringLiteral("きろく"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    m_name = new QLabel(this);
    m_name->setTextFormat(Qt::PlainText);
    setLearner(learner);
    layout->addWidget(m_name);

    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            auto* cell = new FactCell(a, b, this);
            cell->installEventFilter(this);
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

    // What the tooltip says, where it stays: a tooltip goes with the pointer, and the
    // keyboard has none.
    m_figures = new QLabel(kPickACell, this);
    m_figures->setTextFormat(Qt::PlainText);
    layout->addWidget(m_figures);

    // The key to the colours and marks, each with what it means, in the words a child
    // uses: the same set as the class's view and the printed page.
    auto* key = new QGridLayout;
    key->setHorizontalSpacing(8);
    int keyRow = 0;
    for (FactStanding standing : kStandingsForKey) {
        const QString mark = standingMark(standing);
        auto* swatch = new QLabel((mark.isEmpty() ? QString() : mark + u'　') + standingWord(standing), this);
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #999; border-radius: 4px; "
                                             "padding: 2px 8px;")
                                  .arg(standingColour(standing).name()));
        auto* meaning = new QLabel(standingMeaning(standing).section(u'：', 1), this);
        swatch->setAccessibleName(standingMeaning(standing));
        meaning->setAccessibleName(standingMeaning(standing));
        key->addWidget(swatch, keyRow / 2, (keyRow % 2) * 2);
        key->addWidget(meaning, keyRow / 2, (keyRow % 2) * 2 + 1);
        ++keyRow;
    }
    const auto addMark = [&](const QString& mark, const QString& meaning) {
        auto* label = new QLabel(mark, this);
        label->setAlignment(Qt::AlignCenter);
        auto* words = new QLabel(meaning, this);
        label->setAccessibleName(mark + QStringLiteral("：") + meaning);
        words->setAccessibleName(label->accessibleName());
        key->addWidget(label, keyRow / 2, (keyRow % 2) * 2);
        key->addWidget(words, keyRow / 2, (keyRow % 2) * 2 + 1);
        ++keyRow;
    };
    addMark(QStringLiteral("◎"), QStringLiteral("だんが　ぜんぶ　できた"));
    addMark(QStringLiteral("↑"), QStringLiteral("のぼりなら　できる（バラだと　おそい）"));
    addMark(QStringLiteral("↓"), QStringLiteral("くだりなら　できる（バラだと　おそい）"));
    key->setColumnStretch(3, 1);
    layout->addLayout(key);

    m_confusions = new QLabel(this);
    m_confusions->setTextFormat(Qt::PlainText);
    m_confusions->setWordWrap(true);
    m_confusions->hide();
    layout->addWidget(m_confusions);
    m_forecast = new QLabel(this);
    m_forecast->setTextFormat(Qt::PlainText);
    m_forecast->setWordWrap(true);
    m_forecast->hide();
    layout->addWidget(m_forecast);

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
    // Nothing to rename or remove until the learner's answers have been read.
    m_rename = new QPushButton(QStringLiteral("なまえを　かえる"), this);
    m_rename->setAccessibleDescription(QStringLiteral("この　きろくの　なまえを　かえます"));
    m_rename->setEnabled(false);
    m_remove = new QPushButton(QStringLiteral("けす"), this);
    m_remove->setAccessibleName(QStringLiteral("きろくを　けす"));
    m_remove->setAccessibleDescription(QStringLiteral("この　なまえの　きろくを　ぜんぶ　けします。さきに　ききます"));
    m_remove->setEnabled(false);
    buttons->addWidget(m_export);
    buttons->addWidget(m_everyone);
    m_report = new RecordReport(
        m_recorder, *this, [this] { return m_learner; }, [this](const QString& line) { m_status->setText(line); });
    buttons->addWidget(m_report->chartButton());
    buttons->addWidget(m_report->printButton());
    buttons->addStretch();
    buttons->addWidget(m_rename);
    buttons->addWidget(m_remove);
    m_class = new QPushButton(QStringLiteral("クラス"), this);
    m_class->setAccessibleName(QStringLiteral("クラスの　きろく"));
    m_class->setToolTip(QStringLiteral("クラスの　みんなの　きろくを　サーバーから　よみます"));
    m_class->hide();
    connect(m_class, &QPushButton::clicked, this, [this] {
        if (m_openClassView)
            m_openClassView(this);
    });
    buttons->addWidget(m_class);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    m_chooseFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("かきだす"), suggested, QStringLiteral("CSV (*.csv)"));
    };
    connect(m_export, &QPushButton::clicked, this, &RecordView::exportCsv);
    connect(m_rename, &QPushButton::clicked, this, &RecordView::rename);
    connect(m_remove, &QPushButton::clicked, this, &RecordView::remove);
    connect(&m_recorder, &Recorder::learnerRenamed, this, &RecordView::renamed);
    connect(&m_recorder, &Recorder::learnerRemoved, this, &RecordView::removed);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes the view, as it closes the test window it came from.
    auto* leave = new QAction(this);
    leave->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(leave);
    connect(leave, &QAction::triggered, this, &QWidget::close);
    // The figures first, then the learner's state, asked one after the other of the
    // same thread: the grid is drawn once both are in.
    connect(&m_recorder, &Recorder::progressRead, this,
            [this](const QString& whose, const Progress& progress, const QString& problem) {
                if (whose != m_learner || m_loaded)
                    return;
                if (!problem.isEmpty())
                    m_status->setText(QStringLiteral("よめません：") + problem);
                m_progress = progress;
            });
    connect(&m_recorder, &Recorder::practiceRead, this,
            [this](const QString& whose, const std::shared_ptr<const LearnerDays>& days, const QString& /*problem*/) {
                if (whose != m_learner || m_loaded || !m_progress)
                    return;
                showProgress(*m_progress, *days);
            });
    connect(&m_recorder, &Recorder::csvExported, this, [this](const QString& path, const QString& problem) {
        m_status->setText(problem.isEmpty() ? QStringLiteral("%1 に かきだしました").arg(QDir::toNativeSeparators(path))
                                            : QStringLiteral("かきだせません：") + problem);
    });
    read();
}

void RecordView::read()
{
    m_loaded = false;
    m_progress.reset();
    m_recorder.readProgress(m_learner);
    m_recorder.readPractice(m_learner);
}

const FactCell* RecordView::cell(int multiplicand, int multiplier) const
{
    return m_cells.at(static_cast<std::size_t>(multiplicand)).at(static_cast<std::size_t>(multiplier));
}

void RecordView::setLearner(const QString& learner)
{
    m_learner = learner;
    // A name may be as long as anyone typed it: shown to the grid's width, whole in the
    // tooltip and for a screen reader.
    const QString wholeName = QStringLiteral("なまえ：%1").arg(learnerCaption(learner));
    m_name->setText(m_name->fontMetrics().elidedText(wholeName, Qt::ElideRight, kLongestNameWidth));
    m_name->setToolTip(wholeName);
    m_name->setAccessibleName(wholeName);
}

bool RecordView::eventFilter(QObject* watched, QEvent* event)
{
    const auto* cell = qobject_cast<FactCell*>(watched);
    if (cell) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress: m_figures->setText(cell->figuresLine()); break;
        case QEvent::Leave:
            // Back to the focused cell's, if any: the pointer passed over the grid.
            if (const auto* focused = qobject_cast<FactCell*>(focusWidget()))
                m_figures->setText(focused->figuresLine());
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecordView::showProgress(const Progress& progress, const LearnerDays& days)
{
    const QDate today = QDate::currentDate();
    m_answers = 0;
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            FactCell* cell = m_cells.at(static_cast<std::size_t>(a)).at(static_cast<std::size_t>(b));
            cell->setFigures(progress.at(a, b), today);
            cell->setChain(days.now().at({a, b}).chainText());
            m_answers += progress.at(a, b).asked;
        }
    }
    m_rename->setEnabled(m_answers > 0);
    m_remove->setEnabled(m_answers > 0);
    if (const auto* focused = qobject_cast<FactCell*>(focusWidget()))
        m_figures->setText(focused->figuresLine());
    for (int n = 0; n < 10; ++n) {
        QLabel* mark = m_passed.at(static_cast<std::size_t>(n));
        const bool passed = progress.tablePassed.at(static_cast<std::size_t>(n));
        mark->setText(passed ? QStringLiteral("◎") : QString());
        mark->setAccessibleName(passed ? QStringLiteral("%1のだん　できた").arg(number(n)) : QString());
    }
    QStringList confusions;
    for (const Confusion& confusion : days.now().confusions(3))
        confusions.append(toQString(confusionText(confusion)));
    const QString confusionsLine = QStringLiteral("よく　ある　まちがい：") + confusions.join(QStringLiteral("、"));
    m_confusions->setText(confusionsLine);
    m_confusions->setAccessibleName(confusionsLine);
    m_confusions->setVisible(!confusions.isEmpty());
    const QString forecastLine = toQString(forecastText(forecast(days.now(), learnerClockMs(*m_wallClock))));
    m_forecast->setText(forecastLine);
    m_forecast->setAccessibleName(forecastLine);
    m_forecast->setVisible(days.now().answerCount() > 0);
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

QString RecordView::shortCaption(const QString& learner) const
{
    return m_name->fontMetrics().elidedText(learnerCaption(learner), Qt::ElideRight, kLongestNameWidth / 2);
}

bool RecordView::ask(const QString& question)
{
    // What cannot be undone waits for a clear はい.
    return askWithNoChosen(this, QStringLiteral("きろく"), question);
}

void RecordView::rename()
{
    QInputDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("なまえを　かえる"));
    dialog.setLabelText(QStringLiteral("あたらしい　なまえ"));
    dialog.setTextValue(m_learner);
    dialog.setOkButtonText(QStringLiteral("かえる"));
    dialog.setCancelButtonText(QStringLiteral("やめる"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_recorder.renameLearner(m_learner, dialog.textValue(), false);
}

void RecordView::renamed(const QString& from, const QString& to, RenameOutcome outcome, const QString& problem)
{
    if (from != m_learner)
        return;
    if (!problem.isEmpty()) {
        m_status->setText(QStringLiteral("なまえを　かえられません：") + problem);
        return;
    }
    switch (outcome) {
    case RenameOutcome::EmptyName:
        m_status->setText(QStringLiteral("なまえが　ありません。もじを　いれてください"));
        return;
    case RenameOutcome::SentToClass:
        // The server keeps the name it was sent: a new one here would make two
        // children of one. The class's teacher renames it on the server's list, and
        // this record follows at its next contact.
        m_status->setText(QStringLiteral("%1 の　きろくは　クラスの　サーバーに　おくりました。なまえは　せんせいが　"
                                         "クラスの　なまえの　リストで　かえます")
                              .arg(shortCaption(from)));
        return;
    case RenameOutcome::NameTaken:
        if (ask(QStringLiteral("%1 の　きろくは　もう　あります。%2 の　きろくと　ひとつに　しますか？")
                    .arg(shortCaption(to), shortCaption(from))))
            m_recorder.renameLearner(from, to, true);
        return;
    case RenameOutcome::Renamed:
    case RenameOutcome::Joined: break;
    }
    if (to == m_learner)
        return;
    setLearner(to);
    m_status->setText(outcome == RenameOutcome::Joined
                          ? QStringLiteral("%1 の　きろくに　まとめました").arg(shortCaption(to))
                          : QStringLiteral("なまえを　%1 に　かえました").arg(shortCaption(to)));
    read();
}

void RecordView::remove()
{
    if (!ask(QStringLiteral("%1 の　きろく（%2もん）を　けします。よろしいですか？")
                 .arg(shortCaption(m_learner), number(m_answers))))
        return;
    m_recorder.removeLearner(m_learner);
}

void RecordView::removed(const QString& learner, int count, const QString& problem)
{
    if (learner != m_learner)
        return;
    if (!problem.isEmpty()) {
        m_status->setText(QStringLiteral("けせません：") + problem);
        return;
    }
    m_status->setText(
        QStringLiteral("%1 の　きろく（%2もん）を　けしました").arg(shortCaption(learner), number(count)));
    m_figures->setText(kPickACell);
    showProgress(Progress{}, LearnerDays{});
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

void RecordView::setClassViewOpener(std::function<void(QWidget* over)> open)
{
    m_openClassView = std::move(open);
    m_class->setVisible(static_cast<bool>(m_openClassView));
}

} // namespace tamireso
