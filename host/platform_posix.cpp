#include "platform.h"

QStringList utf8CommandLine(int argc, const char* const* argv) {
    // POSIX hands the arguments over as bytes in the locale's encoding.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
