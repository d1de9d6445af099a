// The service's diagnostic output: whole lines on standard error, never interleaved between threads.
#pragma once

#include <string_view>

namespace voyalo {

// Writes "<UTC time> <message>" as one line.
void logLine(std::string_view message);

} // namespace voyalo
