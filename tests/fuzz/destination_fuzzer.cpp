// A destination record from any JSON the service might send, alone and in a list. Reading may only
// fail with a FormatFailure; absent optional texts are never empty ones.
#include "fuzz_support.h"

#include "models/models.h"
#include "services/api_client.h"
#include "services/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const Json json = Json::parse(input.constData(), input.constData() + input.size(), nullptr, false);
    if (!json.is_discarded()) {
        try {
            const Destination d = Destination::fromJson(json);
            for (const auto* text : {&d.imageUrl, &d.description, &d.location})
                fuzz::require(!text->has_value() || !(*text)->isEmpty(),
                              "an optional text is present but empty");
        } catch (const FormatFailure&) {
        }
    }
    try {
        ApiClient::readDestinations(input);
    } catch (const FormatFailure&) {
    }
    return 0;
}
