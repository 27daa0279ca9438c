// A class set of 百ます sheets written as PDF, as `tamireso --print-sheet hyakumasu
// --copies 30` writes it: dealing, laying out, painting and the file, in process, on
// Qt's offscreen platform. Also a 九九 class set, shuffled, for comparison.
//
// paper_bench [--copies N] [--runs N] [--folder DIR]

#include "bench/median.h"
#include "paper/sheets.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tamireso;
using bench::median;

namespace {

struct Figures {
    double median = 0;
    double max = 0;
    qint64 bytes = 0;
};

Figures measure(const SheetRequest& request, const QString& path, int runs)
{
    std::vector<double> times;
    Figures figures;
    ClockSeededRandom random;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (const auto problem = writeSheetsPdf(request, path, random)) {
            std::fprintf(stderr, "paper_bench: %s\n", qPrintable(*problem));
            std::exit(1);
        }
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    figures.median = median(times);
    figures.max = *std::ranges::max_element(times);
    figures.bytes = QFileInfo(path).size();
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption copiesOption(QStringLiteral("copies"), QString(), QStringLiteral("N"),
                                          QStringLiteral("30"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QString(), QStringLiteral("N"), QStringLiteral("7"));
    const QCommandLineOption folderOption(QStringLiteral("folder"), QString(), QStringLiteral("DIR"));
    parser.addOptions({copiesOption, runsOption, folderOption});
    parser.process(app);
    const int copies = parser.value(copiesOption).toInt();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    QTemporaryDir temporary;
    const QString folder = parser.isSet(folderOption) ? parser.value(folderOption) : temporary.path();

    // The first run loads the font and Qt's PDF engine; it is left out.
    SheetRequest grids{SheetKind::HundredGrid, {}, copies, PaperSize::A4};
    measure(grids, folder + QStringLiteral("/warm.pdf"), 1);

    const Figures gridFigures = measure(grids, folder + QStringLiteral("/hyakumasu.pdf"), runs);
    std::printf("%d hyakumasu sheets and their answers to PDF: median %.1f ms, max %.1f ms, %lld bytes (%d runs)\n",
                copies, gridFigures.median, gridFigures.max, static_cast<long long>(gridFigures.bytes), runs);

    SheetRequest kuku{SheetKind::Kuku, {}, copies, PaperSize::A4};
    kuku.choices.allTables = true;
    kuku.choices.random = true;
    const Figures kukuFigures = measure(kuku, folder + QStringLiteral("/kuku.pdf"), runs);
    std::printf("%d kuku sheets of all tables, shuffled, and their answers: median %.1f ms, max %.1f ms, %lld bytes\n",
                copies, kukuFigures.median, kukuFigures.max, static_cast<long long>(kukuFigures.bytes));
    return 0;
}
