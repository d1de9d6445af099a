#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

// The one place that learns of asynchronous failures nobody handled. It writes
// "Uncaught async error: " with the failure's text and stack trace, and the application goes on.
namespace UncaughtErrors {

void report(const std::exception_ptr& failure);

// Where reports go; standard error unless a test redirects them. Returns the previous sink.
using Sink = std::function<void(const QString& message)>;
Sink setSink(Sink sink);

} // namespace UncaughtErrors

// Starts a task that nobody waits for. Its failure, if any, is reported as uncaught.
void launch(QCoro::Task<> task);
