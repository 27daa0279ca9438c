// One copy of the program's recording, alone: gives answers as a child in a test would
// (a new one every few milliseconds) into the record named on the command line, and
// prints "saved N" as each is written. For the tests that run two at once into one
// file, or kill one in the middle.
//
// record_copy RECORD LEARNER COUNT   (COUNT 0: until killed)

#include "support/answering_copy.h"

using namespace std::chrono_literals;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = tamireso::testing::copyArguments(3, "record_copy RECORD LEARNER COUNT");
    if (arguments.isEmpty())
        return 2;
    const int count = arguments.at(2).toInt();
    tamireso::testing::AnsweringCopy copy(arguments.at(0), arguments.at(1), count, 2ms);
    QObject::connect(&copy.recorder(), &tamireso::Recorder::answersSaved, [count](int saved) {
        if (saved == count)
            QCoreApplication::quit();
    });
    copy.start();
    return QCoreApplication::exec();
}
