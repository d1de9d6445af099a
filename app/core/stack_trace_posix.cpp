/*
 * Captures up to 64 return addresses with backtrace, turns them into text and numbers the callers
 * from zero.
 */
#include "stack_trace.h"

#include <execinfo.h>

#include <cstdlib>

QString currentStackTrace() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QString text;
    // The first frame is this function itself.
    for (int i = 1; i < count; ++i)
        text += QStringLiteral("#%1 %2\n").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i]));
    // The array and its strings share one allocation, so this single call frees both, after the
    // last read.
    std::free(symbols);
    return text;
}
