// One copy of the program's recording, alone: gives answers as a child in a test would
// (a new one every few milliseconds) into the record named on the command line, and
// prints "saved N" as each is written. For the tests that run two at once into one
// file, or kill one in the middle.
//
// record_copy RECORD LEARNER COUNT   (COUNT 0: until killed)

#include "record/recorder.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: record_copy RECORD LEARNER COUNT\n", stderr);
        return 2;
    }
    const int count = arguments.at(3).toInt();
    tamireso::Recorder recorder(arguments.at(1));
    QObject::connect(&recorder, &tamireso::Recorder::answersSaved, [count](int saved) {
        std::printf("saved %d\n", saved);
        std::fflush(stdout);
        if (saved == count)
            QCoreApplication::quit();
    });
    QObject::connect(&recorder, &tamireso::Recorder::cannotRecord, [](const QString& line) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        QCoreApplication::exit(1);
    });
    recorder.startQuiz(arguments.at(2));
    int given = 0;
    QTimer answering;
    answering.setInterval(2);
    QObject::connect(&answering, &QTimer::timeout, [&] {
        const int a = given % 10;
        const int b = given / 10 % 10;
        recorder.answerGiven({{a, b}, a * b, true, given});
        if (++given == count)
            answering.stop();
    });
    answering.start();
    return QCoreApplication::exec();
}
