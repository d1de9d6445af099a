/*
 * Gives a coroutine that nobody awaits a place for its exceptions to end up. launch wraps the task
 * in reportFailureOf, whose catch hands the exception to report, and report passes one message to
 * the current sink.
 */
#include "uncaught_errors.h"

#include "core/failure.h"
#include "l10n/failure_texts.h"
#include "core/stack_trace.h"

#include <cstdio>

namespace {

// Held in a function-local static, so it exists from the first use, even during static
// initialisation.
UncaughtErrors::Sink& sink() {
    static UncaughtErrors::Sink current = [](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        std::fflush(stderr);
    };
    return current;
}

QCoro::Task<> reportFailureOf(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        UncaughtErrors::report(std::current_exception());
    }
}

} // namespace

void UncaughtErrors::report(const std::exception_ptr& failure) {
    // Stays empty for a null pointer, since nothing is then rethrown.
    QString stack;
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Failure& f) {
        stack = f.stackTrace();
    } catch (...) {
        // This trace shows the place of reporting, not of the throw.
        stack = currentStackTrace();
    }
    sink()(QStringLiteral("Uncaught async error: ") + failureText(failure) + u'\n' + stack);
}

UncaughtErrors::Sink UncaughtErrors::setSink(Sink newSink) {
    Sink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

void launch(QCoro::Task<> task) {
    // The wrapper runs on after its Task handle is dropped here.
    reportFailureOf(std::move(task));
}
