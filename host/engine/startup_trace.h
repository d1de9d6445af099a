#pragma once

// The host's side of VOYALO_STARTUP_TRACE (bench/startup): "startup-trace <event> <ns>" on standard
// error, in the format of the application library's own events and on the same clock (the
// monotonic one, which std::chrono::steady_clock reads on Linux).

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
inline void startupTrace(const char* event) {
    static const bool enabled = [] {
        const char* value = std::getenv("VOYALO_STARTUP_TRACE");
        return value && value[0] == '1' && value[1] == '\0';
    }();
    if (!enabled)
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "startup-trace %s %lld\n", event,
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stderr);
}
} // namespace
