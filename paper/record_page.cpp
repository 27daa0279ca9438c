#include "paper/record_page.h"

#include "drill/recitation_table.h"
#include "paper/japanese_font.h"
#include "paper/mm_painter.h"
#include "paper/sheets.h"
#include "progress/standing_look.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tamireso {

namespace {

constexpr double kMarginMm = 14;
constexpr double kCellWidthMm = 15;
constexpr double kCellHeightMm = 7;
constexpr double kMarkWidthMm = 8;
constexpr double kChartHeightMm = 58;
constexpr double kLineMm = 5.2; // one line of the lists' 9 pt type
constexpr std::size_t kWeakestShown = 8;
constexpr double kWidestBarMm = 8;

QString fullWidth(std::int64_t value)
{
    return fullWidthText(static_cast<int>(value));
}

QString dateText(const QDate& date)
{
    return QStringLiteral("%1ねん%2がつ%3にち")
        .arg(fullWidth(date.year()), fullWidth(date.month()), fullWidth(date.day()));
}

QString dayText(std::chrono::sys_days day)
{
    const std::chrono::year_month_day date{day};
    return QStringLiteral("%1がつ%2にち").arg(fullWidth(unsigned(date.month())), fullWidth(unsigned(date.day())));
}

QString secondsText(std::int64_t ms)
{
    const std::int64_t tenths = (ms + 50) / 100;
    return fullWidth(tenths / 10) + u'．' + fullWidth(tenths % 10) + QStringLiteral("びょう");
}

// The screen's colours, words and marks: a parent reads the page with the child's own
// きろく beside it, and the mark tells the states apart on a page printed in black and
// white.
QColor fillOf(FactStanding standing)
{
    const Rgb fill = standingLook(standing).fill;
    return {fill.red, fill.green, fill.blue};
}

QString wordsOf(std::u16string_view words)
{
    return QString::fromUtf16(words.data(), static_cast<qsizetype>(words.size()));
}

class RecordPainter : MmPainter {
public:
    RecordPainter(QPainter& painter, const RecordPageRequest& request, const QString& family)
        : MmPainter(painter, family), m_painter(painter), m_request(request),
          m_width(paperSizeMm(request.paper).width() - 2 * kMarginMm)
    {
        fillRecitationTable(m_table);
    }

    void paint()
    {
        double y = kMarginMm;
        text(QRectF(kMarginMm, y, m_width, 9), Qt::AlignLeft | Qt::AlignVCenter, recordPageTitle(m_request.learner),
             font(14, true));
        text(QRectF(kMarginMm, y, m_width, 9), Qt::AlignRight | Qt::AlignVCenter, dateText(m_request.printedOn),
             font(9));
        y += 12;
        y = grid(y);
        y = chart(y + 5);
        y = weakest(y + 5);
        confusions(y + 4);
    }

private:
    void pen(const QColor& colour, double widthMm)
    {
        m_painter.setPen(QPen(colour, widthMm * dotsPerMm(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    double heading(double y, const QString& words)
    {
        text(QRectF(kMarginMm, y, m_width, 7), Qt::AlignLeft | Qt::AlignVCenter, words, font(11, true));
        return y + 8;
    }

    double grid(double top);
    double chart(double top);
    double weakest(double top);
    void confusions(double top);

    QPainter& m_painter;
    const RecordPageRequest& m_request;
    double m_width;
    RecitationTable m_table;
};

double RecordPainter::grid(double top)
{
    double y = heading(top, QStringLiteral("九九の　ひょう"));
    const Progress& progress = m_request.report.progress;
    const QFont cellFont = font(9);
    const QFont markFont = font(5.5);
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            const QRectF cell(kMarginMm + b * kCellWidthMm, y + a * kCellHeightMm, kCellWidthMm, kCellHeightMm);
            const FactStanding standing = progress.at(a, b).standing;
            m_painter.setBrush(fillOf(standing));
            pen(QColor(0x88, 0x88, 0x88), 0.2);
            m_painter.drawRect(dots(cell));
            text(cell, Qt::AlignCenter, paperText(factText({a, b})), cellFont);
            text(cell.adjusted(0.6, 0.2, 0, 0), Qt::AlignLeft | Qt::AlignTop, wordsOf(standingLook(standing).mark),
                 markFont);
        }
        if (progress.tablePassed.at(static_cast<std::size_t>(a)))
            text(QRectF(kMarginMm + 10 * kCellWidthMm, y + a * kCellHeightMm, kMarkWidthMm, kCellHeightMm),
                 Qt::AlignCenter, QStringLiteral("◎"), cellFont);
    }
    // The key, beside the grid where the page has room.
    const double keyX = kMarginMm + 10 * kCellWidthMm + kMarkWidthMm + 2;
    const double keyWidth = kMarginMm + m_width - keyX;
    double keyY = y;
    for (FactStanding standing : kStandingsForKey) {
        const StandingLook look = standingLook(standing);
        m_painter.setBrush(fillOf(standing));
        pen(QColor(0x88, 0x88, 0x88), 0.2);
        const QRectF swatch(keyX, keyY + 1, 5, 4);
        m_painter.drawRect(dots(swatch));
        text(swatch, Qt::AlignCenter, wordsOf(look.mark), font(6));
        text(QRectF(keyX + 6, keyY, keyWidth - 6, 6), Qt::AlignLeft | Qt::AlignVCenter, wordsOf(look.word), font(8));
        keyY += 7;
    }
    text(QRectF(keyX, keyY, keyWidth, 12), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
         QStringLiteral("◎　だんが\nぜんぶ　できた"), font(8));
    return y + 10 * kCellHeightMm;
}

// Answers a day as bars against the left scale; the share right (％) and the facts
// すらすら (out of the grid's 100) as lines against the right one, which both run to 100.
double RecordPainter::chart(double top)
{
    double y = heading(top, QStringLiteral("ひごとの　ようす"));
    const std::vector<DayFigures>& history = m_request.report.history;
    const QRectF frame(kMarginMm + 12, y, m_width - 24, kChartHeightMm - 14);
    if (history.empty()) {
        text(QRectF(kMarginMm, y, m_width, 10), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("まだ　きろくが　ありません。テストで　こたえると、ひごとの　ようすが　でます。"), font(9));
        return y + 10;
    }
    const int days = static_cast<int>((history.back().day - history.front().day).count()) + 1;
    int mostAnswers = 1;
    for (const DayFigures& figures : history)
        mostAnswers = std::max(mostAnswers, figures.answers);
    // About four steps up the left scale, each a round number.
    int step = 1;
    for (int i = 0; mostAnswers > step * 4; ++i)
        step *= (i % 3 == 1) ? 5 : 2;
    const int topAnswers = (mostAnswers + step - 1) / step * step;
    const double dayWidth = frame.width() / days;
    const auto xOf = [&](std::chrono::sys_days day) {
        return frame.left() + (static_cast<double>((day - history.front().day).count()) + 0.5) * dayWidth;
    };
    const auto yOf = [&](double value, double topValue) { return frame.bottom() - frame.height() * value / topValue; };

    const QFont scale = font(7);
    pen(QColor(0xcc, 0xcc, 0xcc), 0.15);
    for (int value = 0; value <= topAnswers; value += step) {
        const double lineY = yOf(value, topAnswers);
        m_painter.drawLine(dots(frame.left(), lineY), dots(frame.right(), lineY));
        text(QRectF(kMarginMm, lineY - 2, 11, 4), Qt::AlignRight | Qt::AlignVCenter, fullWidth(value), scale);
    }
    for (int value = 0; value <= 100; value += 25)
        text(QRectF(frame.right() + 1, yOf(value, 100) - 2, 11, 4), Qt::AlignLeft | Qt::AlignVCenter, fullWidth(value),
             scale);

    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(QColor(0x9c, 0xc0, 0xe6));
    // A bar as wide as most of its day, but no wider than a finger's width where the
    // days are few.
    const double barWidth = std::min(dayWidth * 0.8, kWidestBarMm);
    for (const DayFigures& figures : history) {
        const double barTop = yOf(figures.answers, topAnswers);
        m_painter.drawRect(dots(QRectF(xOf(figures.day) - barWidth / 2, barTop, barWidth, frame.bottom() - barTop)));
    }
    // A day without answers breaks a line rather than pulling it down to nothing.
    const auto line = [&](const QColor& colour, double (*value)(const DayFigures&)) {
        pen(colour, 0.6);
        m_painter.setBrush(colour);
        QPointF last;
        std::chrono::sys_days lastDay{};
        bool first = true;
        for (const DayFigures& figures : history) {
            const QPointF point = dots(xOf(figures.day), yOf(value(figures), 100));
            if (!first && (figures.day - lastDay).count() == 1)
                m_painter.drawLine(last, point);
            if (days <= 62)
                m_painter.drawEllipse(point, 0.6 * dotsPerMm(), 0.6 * dotsPerMm());
            last = point;
            lastDay = figures.day;
            first = false;
        }
    };
    line(QColor(0xd9, 0x7b, 0x14), [](const DayFigures& f) { return 100.0 * f.right / std::max(f.answers, 1); });
    line(QColor(0x2e, 0x8b, 0x3a), [](const DayFigures& f) { return static_cast<double>(f.fluentFacts); });

    pen(Qt::black, 0.25);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawLine(dots(frame.left(), frame.bottom()), dots(frame.right(), frame.bottom()));
    text(QRectF(frame.left(), frame.bottom() + 0.5, 40, 4), Qt::AlignLeft | Qt::AlignTop, dayText(history.front().day),
         scale);
    text(QRectF(frame.right() - 40, frame.bottom() + 0.5, 40, 4), Qt::AlignRight | Qt::AlignTop,
         dayText(history.back().day), scale);

    // The key under the chart, each in its line's colour.
    double x = frame.left();
    const double keyY = frame.bottom() + 6;
    for (const auto& [colour, words] :
         {std::pair{QColor(0x9c, 0xc0, 0xe6), QStringLiteral("こたえた　かず（ひだりの　めもり）")},
          std::pair{QColor(0xd9, 0x7b, 0x14), QStringLiteral("せいかい（％）")},
          std::pair{QColor(0x2e, 0x8b, 0x3a), QStringLiteral("すらすら（もん）")}}) {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(colour);
        m_painter.drawRect(dots(QRectF(x, keyY + 1, 5, 2.5)));
        const double width = QFontMetricsF(scale, m_painter.device()).horizontalAdvance(words) / dotsPerMm() + 1;
        text(QRectF(x + 6, keyY, width, 4.5), Qt::AlignLeft | Qt::AlignVCenter, words, scale);
        x += 6 + width + 4;
    }
    return keyY + 5;
}

double RecordPainter::weakest(double top)
{
    double y = heading(top, QStringLiteral("にがてな　もんだい"));
    const Progress& progress = m_request.report.progress;
    std::vector<Fact> facts = m_request.report.weakest;
    if (facts.size() > kWeakestShown)
        facts.resize(kWeakestShown);
    const QFont listFont = font(9);
    if (facts.empty()) {
        text(QRectF(kMarginMm + 4, y, m_width - 4, kLineMm), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("まだ　ありません"), listFont);
        return y + kLineMm;
    }
    for (const Fact& fact : facts) {
        const FactFigures& figures = progress[fact];
        const QuestionRow& row = m_table[fact.multiplicand][fact.multiplier];
        text(QRectF(kMarginMm + 4, y, 30, kLineMm), Qt::AlignLeft | Qt::AlignVCenter,
             paperText(row.question) + u'＝' + paperText(row.answer), listFont);
        text(QRectF(kMarginMm + 34, y, 44, kLineMm), Qt::AlignLeft | Qt::AlignVCenter, paperText(row.recitation),
             listFont);
        text(QRectF(kMarginMm + 80, y, m_width - 80, kLineMm), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("こたえた　%1かい、せいかい　%2かい、じかん　%3")
                 .arg(fullWidth(figures.asked), fullWidth(figures.right), secondsText(figures.medianMilliseconds)),
             listFont);
        y += kLineMm;
    }
    return y;
}

void RecordPainter::confusions(double top)
{
    double y = heading(top, QStringLiteral("くりかえす　まちがい"));
    const QFont listFont = font(9);
    const std::vector<RepeatedMistake>& confusions = m_request.report.confusions;
    if (confusions.empty()) {
        text(QRectF(kMarginMm + 4, y, m_width - 4, kLineMm), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("おなじ　まちがいを　２かい　いじょう　した　もんだいは　ありません"), listFont);
        return;
    }
    const double bottom = paperSizeMm(m_request.paper).height() - kMarginMm;
    for (const RepeatedMistake& confusion : confusions) {
        if (y + kLineMm > bottom)
            break;
        text(QRectF(kMarginMm + 4, y, m_width - 4, kLineMm), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("%1を　%2と　こたえた（%3かい）。ただしくは　%4")
                 .arg(paperText(factText(confusion.fact)), fullWidth(confusion.given), fullWidth(confusion.times),
                      fullWidth(confusion.fact.product())),
             listFont);
        y += kLineMm;
    }
}

} // namespace

QString recordPageTitle(const QString& learner)
{
    return QStringLiteral("%1　の　きろく").arg(learner.isEmpty() ? QStringLiteral("なまえ　なし") : learner);
}

bool paintRecordPage(QPagedPaintDevice& device, const RecordPageRequest& request, const QString& fontFamily)
{
    setWholePage(device, request.paper);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    RecordPainter(painter, request, fontFamily).paint();
    return painter.end();
}

std::optional<QString> writeRecordPagePdf(const RecordPageRequest& request, const QString& path)
{
    const std::optional<QString> family = japaneseFontFamily();
    if (!family)
        return QStringLiteral("no font that writes Japanese is installed (on Debian: fonts-noto-cjk)");
    return writePdf(path, recordPageTitle(request.learner),
                    [&](QPagedPaintDevice& device) { return paintRecordPage(device, request, *family); });
}

} // namespace tamireso
