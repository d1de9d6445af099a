/*
 * Builds each entry completely in a local string, then writes and flushes it under one
 * process-wide lock, so that threads contend only for the output itself.
 */
#include "log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace voyalo {

void logLine(std::string_view message) {
    static std::mutex mutex;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[40];
    const auto length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::string line(stamp, length);
    char fraction[8];
    // Zero-padded to three digits, so 7 ms past the second gives ".007Z "; a plain "%d" would
    // print ".7Z ", which reads as 700 ms.
    std::snprintf(fraction, sizeof fraction, ".%03dZ ", static_cast<int>(millis));
    line += fraction;
    line += message;
    line += '\n';
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace voyalo
