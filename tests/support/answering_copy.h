#pragma once

// What the programs that stand for one copy of Tamireso share: a recorder on the
// record named on their command line, given answers as a child in a test gives them,
// one every few milliseconds. Each prints "saved N" as the N-th answer is written, so
// that a test can kill it at a known point; a record that cannot be written ends the
// program with 1. Header-only: the programs link the record and the session, the test
// support links neither.

#include "record/recorder.h"
#include "support/recording_session.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace tamireso::testing {

class AnsweringCopy {
public:
    // COUNT answers (0: until killed) by LEARNER into RECORD.
    AnsweringCopy(const QString& record, const QString& learner, int count, std::chrono::milliseconds interval)
        : m_recorder(record), m_learner(learner), m_count(count)
    {
        QObject::connect(&m_recorder, &Recorder::answersSaved, [](int saved) {
            std::printf("saved %d\n", saved);
            std::fflush(stdout);
        });
        QObject::connect(&m_recorder, &Recorder::cannotRecord, [](const QString& line, const QString& detail) {
            std::fprintf(stderr, "%s: %s\n", line.toLocal8Bit().constData(), detail.toLocal8Bit().constData());
            QCoreApplication::exit(1);
        });
        m_answering.setInterval(interval);
        QObject::connect(&m_answering, &QTimer::timeout, [this] { giveAnswer(); });
    }

    Recorder& recorder() { return m_recorder; }
    // After the caller has connected what it needs to the recorder.
    void start()
    {
        m_session.begin(m_learner, testActivity(QuestionOrder::Ascending));
        m_answering.start();
    }

private:
    // Every product of 0–9 in turn, all marked right.
    void giveAnswer()
    {
        const int a = m_given % 10;
        const int b = m_given / 10 % 10;
        m_session.answerGiven({{a, b}, a * b, true, m_given});
        if (++m_given == m_count)
            m_answering.stop();
    }

    Recorder m_recorder;
    Session m_session = sessionInto(m_recorder);
    QString m_learner;
    QTimer m_answering;
    int m_count;
    int m_given = 0;
};

// The program's arguments after its name, or none after printing USAGE where there
// are not exactly `count` of them.
inline QStringList copyArguments(qsizetype count, const char* usage)
{
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == count)
        return arguments;
    std::fprintf(stderr, "usage: %s\n", usage);
    return {};
}

} // namespace tamireso::testing
