#include "platform.h"

#include "path_inside.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <time.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

bool isRegularFileInside(const QString& path, const QString& folder) {
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           staysInside(path, folder);
}

LocalFileRead readRegularFile(const QString& path, qint64 maxBytes, const QString& folder) {
    using Outcome = LocalFileRead::Outcome;
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {errno == ENOENT ? Outcome::Missing : Outcome::Unreadable, {}};
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        return {Outcome::Unreadable, {}};
    if (!S_ISREG(info.st_mode) || !staysInside(path, folder))
        return {Outcome::NotRegular, {}};
    QByteArray content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return {Outcome::Unreadable, {}};
        }
        if (got == 0)
            break;
        if (content.size() + got > maxBytes)
            return {Outcome::TooLarge, {}};
        content.append(buffer, got);
    }
    return {Outcome::Read, std::move(content)};
}
