// Draws the teacher's view of a made-up class into a PNG, for the README: the real
// view, handed its class by a stand-in for the server. Usage: class_view_picture OUT.png

#include "app/start_up.h"
#include "ui/class_view/class_view.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <cstdio>

using namespace tamireso;

namespace {

RecordedAnswer answer(int a, int b, bool correct, int milliseconds, int quiz)
{
    return {Fact{a, b}, correct, milliseconds, quiz};
}

// Five children a few weeks into the tables: each has passed some, slips in others.
std::vector<ServerLearnerAnswers> madeUpClass()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Child {
        const char* name;
        int passedUpTo; // tables 1 to this, each answered right and quick in one test
        std::vector<std::pair<int, int>> missed;
        std::vector<std::pair<int, int>> slow;
        int daysSinceLast;
    };
    const std::vector<Child> children{
        {"あおい", 5, {{7, 8}}, {{6, 7}, {8, 6}}, 0},
        {"けんた", 3, {{7, 8}, {6, 8}}, {{4, 7}}, 1},
        {"さくら", 9, {}, {}, 0},
        {"たろう", 2, {{3, 7}, {7, 8}}, {{3, 8}, {4, 6}}, 9},
        {"はなこ", 6, {{8, 7}}, {{7, 6}, {9, 7}}, 2},
    };
    std::vector<ServerLearnerAnswers> learners;
    for (const Child& child : children) {
        ServerLearnerAnswers learner;
        learner.learner = QString::fromUtf8(child.name);
        int quiz = 0;
        for (int table = 1; table <= child.passedUpTo; ++table, ++quiz) {
            for (int b = 1; b <= 9; ++b)
                learner.answers.push_back(answer(table, b, true, 1500, quiz));
        }
        for (const auto& [a, b] : child.slow)
            learner.answers.push_back(answer(a, b, true, 5200, quiz));
        for (const auto& [a, b] : child.missed)
            learner.answers.push_back(answer(a, b, false, 4100, quiz));
        learner.lastAnswered = now.addDays(-child.daysSinceLast);
        learners.push_back(std::move(learner));
    }
    return learners;
}

// The same children's answers with their times, for the forecast at the end of each
// row: what each answered, on four days a week apart, the last the day they last
// answered.
std::vector<ServerLearnerTimes> madeUpTimes()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<ServerLearnerTimes> learners;
    for (const ServerLearnerAnswers& child : madeUpClass()) {
        ServerLearnerTimes learner;
        learner.learner = child.learner;
        const qint64 last = child.lastAnswered.toMSecsSinceEpoch();
        for (int week = 3; week >= 0; --week) {
            qint64 at = last - qint64{week} * 7 * 24 * 3600 * 1000 - qint64{3600} * 1000;
            for (const RecordedAnswer& answer : child.answers) {
                at += 5000;
                const int product = answer.fact.product();
                learner.answers.push_back({answer.fact, answer.correct ? product : product + 1, answer.correct,
                                           answer.milliseconds, std::min(at, now.toMSecsSinceEpoch()),
                                           AnswerOrder::Ascending, AnswerActivity::Test});
            }
        }
        learners.push_back(std::move(learner));
    }
    return learners;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A second argument gives the view's size, e.g. 1700x330 for a column a fact.
    // Without, the view's own width.
    const QStringList size = argc == 3 ? QString::fromLocal8Bit(argv[2]).split(u'x') : QStringList{"0", "350"};
    if ((argc != 2 && argc != 3) || size.size() != 2) {
        std::fprintf(stderr, "usage: class_view_picture OUT.png [WIDTHxHEIGHT]\n");
        return 2;
    }
    preferJapaneseFont();
    ClassView view(ClassView::Source{[](std::vector<ClassChild>& children) {
                                         for (const ServerLearnerAnswers& learner : madeUpClass())
                                             children.push_back(classChildOf(learner));
                                         return std::optional<ClassProblem>();
                                     },
                                     [](const QString& name, ServerLearnerAnswers& answers) {
                                         for (const ServerLearnerAnswers& learner : madeUpClass()) {
                                             if (learner.learner == name)
                                                 answers = learner;
                                         }
                                         return std::optional<ClassProblem>();
                                     },
                                     [](std::vector<CsvAnswer>&) { return std::optional<ClassProblem>(); },
                                     {},
                                     {},
                                     {},
                                     [](std::vector<ServerLearnerTimes>& learners) {
                                         learners = madeUpTimes();
                                         return std::optional<ClassProblem>();
                                     }},
                   QStringLiteral("3ねん1くみ"));
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy loaded(&view, &ClassView::loaded);
    view.resize(size.at(0).toInt() > 0 ? size.at(0).toInt() : view.width(), size.at(1).toInt());
    view.show();
    QSignalSpy foretold(&view, &ClassView::forecastsRead);
    if (loaded.isEmpty() && !loaded.wait(5000))
        return 1;
    if (foretold.isEmpty() && !foretold.wait(5000))
        return 1;
    view.grid()->setCurrentCell(4, 0);
    QTest::qWait(200); // the lines under the grid wrap to the window's width
    if (!view.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "class_view_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
