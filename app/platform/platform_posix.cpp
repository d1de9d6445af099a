#include "platform.h"

#include <QFileInfo>

#include <dlfcn.h>
#include <execinfo.h>
#include <time.h>

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
    std::free(symbols);
    return text;
}

QString folderOfLibraryHolding(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void returnLargeBlocksWhenFreed() {
#ifdef __GLIBC__
    // glibc raises its threshold for mapping a block of its own to the largest block freed so far,
    // so that after the first decoded picture every picture came from the heaps, and what a closed
    // page had held stayed there. A fixed threshold keeps blocks of 128 KiB and more out of them.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
