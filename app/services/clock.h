#pragma once

#include "core/date_time.h"

#include <optional>

// The one source of "now" in the application, so that tests can pin it.
class Clock {
public:
    // The current time as a local value, to the microsecond.
    static DateTime now();

    // Makes now() return this value until it is reset with std::nullopt (tests only).
    static void setFixedNow(std::optional<DateTime> fixed);
};
