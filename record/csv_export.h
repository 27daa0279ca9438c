#pragma once

// The record as CSV, for a spreadsheet: the one export behind both --export-record and
// the きろく view's "かきだす".

#include "record/record_problem.h"

#include <QString>

#include <optional>

namespace tamireso {

class RecordStore;

// Every answer of `learner` (nullopt: of every learner) into `csvPath`, whole or not at
// all, replacing a file of that name: UTF-8 behind a byte-order mark, RFC 4180 quoting,
// CRLF line ends, with the header
// learner,answered_at,multiplicand,multiplier,answer,correct,milliseconds.
std::optional<RecordProblem> exportCsv(RecordStore& store, const QString& csvPath,
                                       const std::optional<QString>& learner);

// The same of the record at `recordPath`, every learner's answers, for the command
// line; "-" is standard output.
std::optional<RecordProblem> exportRecord(const QString& recordPath, const QString& csvPath);

} // namespace tamireso
