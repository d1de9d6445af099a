// A schedule entry from any JSON object. An entry that reads is written back and must read again as
// the same entry: the client sends what it read, and the service keeps the texts as they come.
#include "fuzz_support.h"

#include "core/records.h"

#include <cstdlib>
#include <ctime>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The zone of the tests: local times are read and written through it.
    setenv("TZ", "Africa/Douala", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Through the one reader of outside JSON, as the client reads it: nesting past the limit is refused.
    const Json json = fuzz::readOrDiscard(data, size);
    if (json.is_discarded())
        return 0;
    const auto entry = ScheduleEntry::fromJson(json);
    if (!entry)
        return 0;
    fuzz::require(!entry->destinationId.isEmpty(), "an entry without a destination was read");
    const Json written = entry->toJson();
    const auto again = ScheduleEntry::fromJson(written);
    fuzz::require(again.has_value(), "a written entry does not read again");
    fuzz::require(*again == *entry, "a written entry reads as another one");
    return 0;
}
