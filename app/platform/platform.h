#pragma once

#include <QByteArray>
#include <QString>

// What differs between operating systems, behind one small interface each. Every platform adds its
// own file (platform_posix.cpp, ...) and app/platform/CMakeLists.txt picks it.

// The folder of the shared library (or program) that holds `address`; empty when unknown.
QString folderOfLibraryHolding(const void* address);

// Nanoseconds on the system's monotonic clock, the one bench/startup reads from outside.
long long monotonicNanoseconds();

// Large blocks (decoded pictures, textures with software rendering) are given back to the system
// when freed, instead of staying in the allocator's heaps once a page that held them has closed.
void returnLargeBlocksWhenFreed();

// A local file read whole, only when it is a regular file of at most maxBytes. A FIFO, a device or a
// folder is never read (a FIFO would block the reader for good, /dev/zero would never end), and the
// cap holds while reading, whatever size the file reports. With a folder given, a path that leads out
// of it through a link is refused like a file that is not regular.
struct LocalFileRead {
    enum class Outcome { Read, Missing, NotRegular, TooLarge, Unreadable };
    Outcome outcome = Outcome::Missing;
    QByteArray content;
    bool ok() const { return outcome == Outcome::Read; }
};
LocalFileRead readRegularFile(const QString& path, qint64 maxBytes, const QString& folder = {});

// Whether `path` names a regular file that stays inside `folder` (any folder when it is empty), without
// opening it: for files read by a library of their own (the preference file, a picture).
bool isRegularFileInside(const QString& path, const QString& folder = {});
