#pragma once

#include <QString>

// What differs between operating systems, behind one small interface each. Every platform adds its
// own file (platform_posix.cpp, ...) and app/platform/CMakeLists.txt picks it.

// The stack of the calling thread as text, one frame a line.
QString currentStackTrace();

// The folder of the shared library (or program) that holds `address`; empty when unknown.
QString folderOfLibraryHolding(const void* address);

// Nanoseconds on the system's monotonic clock, the one bench/startup reads from outside.
long long monotonicNanoseconds();

// Large blocks (decoded pictures, textures with software rendering) are given back to the system
// when freed, instead of staying in the allocator's heaps once a page that held them has closed.
void returnLargeBlocksWhenFreed();
