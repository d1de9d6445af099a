/*
 * Answers from a pinned value while one is held, otherwise from the system clock, cut to whole
 * microseconds.
 */
#include "clock.h"

#include <chrono>

namespace {
// Empty means real time.
std::optional<DateTime> fixedNow;
} // namespace

DateTime Clock::now() {
    if (fixedNow)
        return *fixedNow;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime(std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count(), false);
}

void Clock::setFixedNow(std::optional<DateTime> fixed) {
    fixedNow = fixed;
}
