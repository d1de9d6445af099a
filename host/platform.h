#pragma once

#include <QStringList>

// What the program does differently per operating system; each platform adds its own file
// (platform_posix.cpp, ...) and host/CMakeLists.txt picks it.

// The command-line arguments without the program's path, as texts decoded from the system's
// encoding of the command line.
QStringList utf8CommandLine(int argc, const char* const* argv);
