/*
 * Renders the current call stack and a held exception as text.
 */
#include "failure.h"

#include <execinfo.h>

#include <cstdlib>

QString currentStackTrace() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    // One malloc'd block holds the array and its strings, so a single free releases everything.
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QString text;
    // The first frame is this function itself.
    for (int i = 1; i < count; ++i)
        text += QStringLiteral("#%1 %2\n").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i]));
    std::free(symbols);
    return text;
}

// Rethrowing recovers the type; a null pointer skips that and falls through to the last return.
QString failureText(const std::exception_ptr& failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Failure& f) {
        return f.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}
