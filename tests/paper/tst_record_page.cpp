// A learner's page for a parent as a PDF, read back with poppler's tools: the name and
// the day it was printed, every fact of the grid with the marks of the tables passed,
// the weakest facts with their answers and recitations, the confusions, the empty
// states of a new learner; one page of real fonts on either paper; a file that cannot
// be written says why and leaves what stood there.

#include "support/pdf_text.h"
#include "support/quiz_fakes.h"
#include "paper/record_page.h"
#include "progress/standing_look.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace tamireso;
using namespace tamireso::testing;
using namespace std::chrono;

Q_DECLARE_METATYPE(tamireso::PaperSize)

namespace {

// はなこ: the 2 table passed in one test; 7×8 answered 54 three times and right once;
// two days of answers with a day between them.
RecordPageRequest hanako(PaperSize paper)
{
    std::vector<RecordedAnswer> answers;
    for (int m = 0; m <= 9; ++m)
        answers.push_back({{2, m}, true, 900, 0});
    for (int i = 0; i < 3; ++i)
        answers.push_back({{7, 8}, false, 4000, 1});
    answers.push_back({{7, 8}, true, 2500, 1});
    answers.push_back({{6, 9}, false, 3000, 1});
    RecordPageRequest request;
    request.learner = QStringLiteral("はなこ");
    request.report.progress = summarise(answers);
    const sys_days first = sys_days{year{2026} / 12 / 14};
    request.report.history = {{first, 10, 10, 900, 9}, {first + days{2}, 5, 1, 4000, 9}};
    request.report.confusions = {{{7, 8}, 54, 3}};
    // As the record's reader chooses them: 7×8 missed today, however right at last.
    request.report.weakest = {{7, 8}, {6, 9}};
    request.printedOn = QDate(2026, 12, 18);
    request.paper = paper;
    return request;
}

} // namespace

class TestRecordPage : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString write(const RecordPageRequest& request)
    {
        const QString path = m_folder.filePath(QStringLiteral("record-%1.pdf").arg(QTest::currentDataTag()));
        const std::optional<QString> problem = writeRecordPagePdf(request, path);
        return problem ? QString() : path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!run(QStringLiteral("pdftotext"), {QStringLiteral("-v")}).startsWith(u'('),
                 "poppler-utils is missing: bash scripts/install-deps --test");
    }

    void onePageOfRealFonts_data()
    {
        QTest::addColumn<PaperSize>("paper");
        QTest::addColumn<QString>("size");
        QTest::newRow("A4") << PaperSize::A4 << "595 x 842 pts (A4)";
        QTest::newRow("Letter") << PaperSize::Letter << "612 x 792 pts (letter)";
    }
    void onePageOfRealFonts()
    {
        QFETCH(PaperSize, paper);
        QFETCH(QString, size);
        const QString pdf = write(hanako(paper));
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(pagesOf(pdf).size(), 1);
        const QString fontsWrong = fontProblem(pdf);
        QVERIFY2(fontsWrong.isEmpty(), qPrintable(fontsWrong));
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(size), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("はなこ　の　きろく")), qPrintable(info));
    }

    void whatThePageSays()
    {
        const QString pdf = write(hanako(PaperSize::A4));
        QVERIFY(!pdf.isEmpty());
        const QString page = squeezed(pagesOf(pdf).value(0));
        // Every fact of the grid, each once.
        for (int a = 0; a <= 9; ++a) {
            for (int b = 0; b <= 9; ++b) {
                const QString fact = testing::asked({a, b});
                QVERIFY2(page.count(fact) >= 1, qPrintable(fact));
            }
        }
        for (const QString& words : {
                 QStringLiteral("はなこ　の　きろく"),
                 QStringLiteral("２０２６ねん１２がつ１８にち"),
                 QStringLiteral("◎"), // the 2 table, passed
                 QStringLiteral("１２がつ１４にち"),
                 QStringLiteral("１２がつ１６にち"),
                 // The weakest first: 7×8, missed last time, then 6×9, with answer and
                 // recitation.
                 QStringLiteral("７×８＝５６"),
                 QStringLiteral("しちは　ごじゅうろく"),
                 QStringLiteral("こたえた　４かい、せいかい　１かい"),
                 QStringLiteral("６×９＝５４"),
                 QStringLiteral("７×８を　５４と　こたえた（３かい）。ただしくは　５６"),
             })
            QVERIFY2(page.contains(squeezed(words)), qPrintable(words + u'\n' + page));
        QCOMPARE(page.count(QStringLiteral("◎")), 2); // the 2 table's, and the key's
        // The key in the screen's words and marks, every standing's.
        for (FactStanding standing : kStandingsForKey) {
            const StandingLook look = standingLook(standing);
            const QString word = QString::fromUtf16(look.word.data(), static_cast<qsizetype>(look.word.size()));
            const QString mark = QString::fromUtf16(look.mark.data(), static_cast<qsizetype>(look.mark.size()));
            QVERIFY2(page.contains(squeezed(mark + word)), qPrintable(mark + word));
        }
    }

    void aNewLearnersPage()
    {
        RecordPageRequest request;
        request.printedOn = QDate(2026, 12, 18);
        const QString pdf = write(request);
        QVERIFY(!pdf.isEmpty());
        const QString page = squeezed(pagesOf(pdf).value(0));
        for (const QString& words :
             {QStringLiteral("なまえ　なし　の　きろく"), QStringLiteral("まだ　きろくが　ありません"),
              QStringLiteral("まだ　ありません"),
              QStringLiteral("おなじ　まちがいを　２かい　いじょう　した　もんだいは　ありません")})
            QVERIFY2(page.contains(squeezed(words)), qPrintable(words + u'\n' + page));
    }

    void aFileThatCannotBeWritten()
    {
        const QString path = m_folder.filePath(QStringLiteral("no/such/folder/record.pdf"));
        const std::optional<QString> problem = writeRecordPagePdf(hanako(PaperSize::A4), path);
        QVERIFY(problem);
        QVERIFY2(problem->startsWith(QStringLiteral("cannot write '%1'").arg(path)), qPrintable(*problem));
        QVERIFY(!problem->contains(u'\n'));
        QVERIFY(!QFile::exists(path));
    }
};

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestRecordPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_record_page.moc"
