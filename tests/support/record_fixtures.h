#pragma once

// Small records written as text, so that a test's rows read like the answers they
// stand for: "7x8 +1200" is 7×8 answered right in 1200 ms, "7x8 -900" wrong in 900 ms;
// answers are separated by commas, and "|" starts the next test.

#include "progress/progress.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace tamireso {

inline std::vector<RecordedAnswer> answersFrom(const QString& text)
{
    std::vector<RecordedAnswer> answers;
    const QStringList quizzes = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (int quiz = 0; quiz < quizzes.size(); ++quiz) {
        for (const QString& item : quizzes.at(quiz).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (item.simplified().isEmpty())
                continue;
            const QStringList parts = item.simplified().split(QLatin1Char(' '));
            const QStringList factors = parts.value(0).split(QLatin1Char('x'));
            const QString result = parts.value(1);
            bool okA = false;
            bool okB = false;
            bool okMs = false;
            RecordedAnswer answer;
            answer.fact.multiplicand = factors.value(0).toInt(&okA);
            answer.fact.multiplier = factors.value(1).toInt(&okB);
            answer.correct = result.startsWith(QLatin1Char('+'));
            answer.milliseconds = result.mid(1).toLongLong(&okMs);
            answer.quiz = quiz;
            if (parts.size() != 2 || !okA || !okB || !okMs || !(result.startsWith('+') || result.startsWith('-')))
                throw std::invalid_argument("bad fixture item: " + item.toStdString());
            answers.push_back(answer);
        }
    }
    return answers;
}

// Every fact of table n, ×1 to ×9, answered right in `ms` each, as fixture text.
inline QString wholeTable(int n, int ms)
{
    QStringList items;
    for (int b = 1; b <= 9; ++b)
        items.append(QStringLiteral("%1x%2 +%3").arg(n).arg(b).arg(ms));
    return items.join(QStringLiteral(", "));
}

} // namespace tamireso
