#pragma once

// What poppler's tools read from a PDF, as a printer or a reader would see it.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tamireso::testing {

// What `program` writes, or "(program failed: …)".
inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page, as pdftotext reads it.
inline QStringList pagesOf(const QString& pdf, bool layout = false)
{
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (layout)
        arguments << QStringLiteral("-layout");
    QStringList pages =
        run(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-")).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A text without its spaces, to find a line of the page in what pdftotext read: it
// breaks a line at each ideographic space and puts each text it meets on its own line.
inline QString squeezed(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// Why the fonts of `pdf` are not all embedded as real fonts (a Type 3 font is glyphs
// drawn as pictures); empty when they are.
inline QString fontProblem(const QString& pdf)
{
    const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    // A header of two lines, then one line a font: its "emb" column says yes.
    if (fonts.size() < 3)
        return fonts.join(u'\n');
    static const QRegularExpression kind(QStringLiteral("\\s(CID TrueType|TrueType|Type 1C|CID Type 0C)\\s"));
    static const QRegularExpression embedded(QStringLiteral("\\syes\\s+(yes|no)\\s+yes\\s"));
    for (const QString& font : fonts.mid(2)) {
        if (!font.contains(kind) || !font.contains(embedded))
            return font;
    }
    return {};
}

} // namespace tamireso::testing
