// The service's request log, silenced for the fuzz target: a line per input would bury libFuzzer's
// own output and slow every run.
#include "service/src/log.h"

namespace voyalo {

void logLine(std::string_view) {}

} // namespace voyalo
