#include "ui/quiz_window/status_line.h"

#include <QStringList>

namespace tamireso {

StatusLine::StatusLine(QWidget* parent) : FittedLabel(parent)
{
    setObjectName(QStringLiteral("QuizStatus"));
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

bool StatusLine::set(Part part, const QString& line, const QString& detail)
{
    (part == Part::Record ? m_record : m_class) = line;
    (part == Part::Record ? m_recordDetail : m_classDetail) = line.isEmpty() ? QString() : detail;
    QStringList lines;
    for (const QString* line : {&m_record, &m_class}) {
        if (!line->isEmpty())
            lines.append(*line);
    }
    QStringList details;
    for (const QString* line : {&m_recordDetail, &m_classDetail}) {
        if (!line->isEmpty())
            details.append(*line);
    }
    setToolTip(details.join(u'\n'));
    setAccessibleDescription(details.join(u'\n'));
    const QString shown = lines.join(u'\n');
    const bool changed = shown != text();
    setText(shown);
    setAccessibleName(shown);
    return changed;
}

} // namespace tamireso
