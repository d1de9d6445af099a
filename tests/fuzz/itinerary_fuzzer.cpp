// An itinerary record from any JSON, alone and in a list. Reading may only fail as a body that cannot be read,
// and every kept schedule entry has a destination.
#include "fuzz_support.h"

#include "core/records.h"
#include "services/api_client.h"
#include "core/failure.h"

namespace {

void check(const Itinerary& itinerary) {
    for (const ScheduleEntry& entry : itinerary.schedule)
        fuzz::require(!entry.destinationId.isEmpty(), "a schedule entry without a destination was kept");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    // Through the one reader of outside JSON, as the client reads it: nesting past the limit is refused.
    const Json json = fuzz::readOrDiscard(data, size);
    if (!json.is_discarded()) {
        try {
            check(Itinerary::fromJson(json));
        } catch (const Failure& failure) {
            fuzz::requireBodyFailure(failure);
        }
    }
    try {
        for (const Itinerary& itinerary : ApiClient::readItineraries(input))
            check(itinerary);
    } catch (const Failure& failure) {
        fuzz::requireBodyFailure(failure);
    }
    return 0;
}
