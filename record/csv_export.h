#pragma once

// The record as CSV, for a spreadsheet: the one export behind both --export-record and
// the きろく view's "かきだす".

#include "record/progress.h"
#include "record/record_problem.h"

#include "drill/fact.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tamireso {

class RecordStore;

// Every answer of `learner` (nullopt: of every learner) into `csvPath`, whole or not at
// all, replacing a file of that name: UTF-8 behind a byte-order mark, RFC 4180 quoting,
// CRLF line ends, with the header
// learner,answered_at,multiplicand,multiplier,answer,correct,milliseconds,activity:
// the answer is empty where the time ran out with nothing typed, and the activity is
// test, timed_check or hyakumasu.
std::optional<RecordProblem> exportCsv(RecordStore& store, const QString& csvPath,
                                       const std::optional<QString>& learner);

// An activity as its CSV column says it: test, timed_check or hyakumasu.
QString csvActivityName(AnswerActivity activity);

// One answer as a line of the CSV, with `more` fields after the record's own.
struct CsvAnswer {
    QString learner;
    QString answeredAt; // ISO 8601, UTC, as the record keeps it
    Fact fact;
    std::optional<int> given; // none: an empty field
    bool correct = false;
    qint64 milliseconds = 0;
    QStringList more;
};

// `answers` into `csvPath` as exportCsv() writes a record, the header's columns
// followed by `moreColumns`.
std::optional<RecordProblem> exportAnswersCsv(const QString& csvPath, const QStringList& moreColumns,
                                              const std::vector<CsvAnswer>& answers);

// The same of the record at `recordPath`, every learner's answers, for the command
// line; "-" is standard output.
std::optional<RecordProblem> exportRecord(const QString& recordPath, const QString& csvPath);

} // namespace tamireso
