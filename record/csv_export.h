#pragma once

// The record as CSV, for a spreadsheet: the one export behind both --export-record and
// the きろく view's "かきだす".

#include "progress/progress.h"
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
// learner,answered_at,answered_at_local,multiplicand,multiplier,answer,correct,milliseconds,activity:
// answered_at is UTC as the record keeps it, answered_at_local this computer's time then
// with its offset; the answer is empty where the time ran out with nothing typed, and
// the activity is test, practice (きょうのれんしゅう), timed_check or hyakumasu. A text
// field a spreadsheet would run as a formula (=, +, -, @, a tab or CR first) is quoted
// behind an apostrophe.
std::optional<RecordProblem> exportCsv(RecordStore& store, const QString& csvPath,
                                       const std::optional<QString>& learner);

// An activity as its CSV column says it: test, practice, timed_check or hyakumasu (a
// test's answers in きょうのれんしゅう's order are practice).
QString csvActivityName(AnswerActivity activity, AnswerOrder order = AnswerOrder::Unknown);

// One answer as a line of the CSV, with `more` fields after the record's own.
struct CsvAnswer {
    QString learner;
    QString answeredAt; // ISO 8601, UTC, as the record keeps it; the local time follows it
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
