/*
 * Holds one reporter for the whole program, which reportError calls and setErrorReporter swaps,
 * and turns a caught exception into text for it.
 */
#include "ui/common/error_report.h"

#include <QMessageBox>

namespace tamireso {

namespace {

void showErrorBox(QWidget* window, const QString& message)
{
    QMessageBox::critical(window, QStringLiteral("Tamireso"),
                          QStringLiteral("エラーがおきました。\nAn error occurred:\n\n%1").arg(message));
}

ErrorReporter& currentReporter()
{
    // Made on the first call, so the default box is in place before anything reads or replaces it.
    static ErrorReporter reporter = showErrorBox;
    return reporter;
}

} // namespace

ErrorReporter setErrorReporter(ErrorReporter reporter)
{
    return std::exchange(currentReporter(), std::move(reporter));
}

void reportError(QWidget* window, const QString& message)
{
    currentReporter()(window, message);
}

QString describeException(std::exception_ptr error)
{
    // Rethrowing is how the type is found; `error` must not be null.
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& known) {
        return QString::fromUtf8(known.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

} // namespace tamireso
