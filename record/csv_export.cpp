#include "record/csv_export.h"

#include "record/record_store.h"

#include <QSaveFile>

namespace tamireso {

namespace {

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
void appendCsvField(QByteArray& line, const QString& field)
{
    const QByteArray utf8 = field.toUtf8();
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n') && !utf8.contains('\r')) {
        line += utf8;
        return;
    }
    line += '"';
    for (const char c : utf8) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

std::optional<RecordProblem> writeCsv(RecordStore& store, QIODevice& out, const QString& csvPath,
                                      const std::optional<QString>& learner)
{
    const auto cannotWrite = [&] { return RecordProblem{RecordProblem::Kind::Other, csvPath, out.errorString()}; };
    const QByteArray header = "learner,answered_at,multiplicand,multiplier,answer,correct,milliseconds\r\n";
    if (out.write(header) != header.size())
        return cannotWrite();
    bool written = true;
    QByteArray line;
    auto problem = store.answers(learner, 0, [&](const StoredAnswer& answer) {
        line.clear();
        appendCsvField(line, answer.learner);
        line += ',';
        line += answer.answeredAt.toUtf8();
        for (const qint64 number : {qint64{answer.fact.multiplicand}, qint64{answer.fact.multiplier},
                                    qint64{answer.given}, qint64{answer.correct ? 1 : 0}, answer.milliseconds}) {
            line += ',';
            line += QByteArray::number(number);
        }
        line += "\r\n";
        written = out.write(line) == line.size();
        return written;
    });
    if (!problem && !written)
        return cannotWrite();
    return problem;
}

} // namespace

std::optional<RecordProblem> exportCsv(RecordStore& store, const QString& csvPath,
                                       const std::optional<QString>& learner)
{
    QSaveFile csv(csvPath);
    if (!csv.open(QIODevice::WriteOnly))
        return RecordProblem{RecordProblem::Kind::Other, csvPath, csv.errorString()};
    if (auto problem = writeCsv(store, csv, csvPath, learner)) {
        csv.cancelWriting();
        return problem;
    }
    if (!csv.commit())
        return RecordProblem{RecordProblem::Kind::Other, csvPath, csv.errorString()};
    return std::nullopt;
}

std::optional<RecordProblem> exportRecord(const QString& recordPath, const QString& csvPath)
{
    RecordStore store(recordPath);
    return exportCsv(store, csvPath, std::nullopt);
}

} // namespace tamireso
