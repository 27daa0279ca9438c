#pragma once

#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace tamireso {

// Shows a failure of an event handler to the user: by default a modal error box over
// the window, after which the program goes on.
using ErrorReporter = std::function<void(QWidget* window, const QString& message)>;

// Replaces the reporter (tests record instead of showing a box); returns the old one.
ErrorReporter setErrorReporter(ErrorReporter reporter);
void reportError(QWidget* window, const QString& message);
QString describeException(std::exception_ptr error);

// Wraps a handler so that no exception unwinds through Qt's event dispatch. The
// windows' handlers are connected through this (TForm1::connectHandlers,
// QuizWindow::connectHandlers), and so must be any other slot that reaches the drill,
// the quiz or the voice.
template <typename Handler> auto reportingErrors(QWidget* window, Handler handler)
{
    // The arguments a signal hands on go to the handler; one that takes none is
    // connected to a signal with arguments as Qt connects it, by dropping them.
    return [ window, handler = std::move(handler) ]<typename... Args>(
        Args && ... args) requires std::invocable<const Handler&, Args...>
    {
        try {
            handler(std::forward<Args>(args)...);
        } catch (...) {
            reportError(window, describeException(std::current_exception()));
        }
    };
}

} // namespace tamireso
