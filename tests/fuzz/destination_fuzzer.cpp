// A destination record from any JSON the service might send, alone and in a list. Reading may only
// fail as a body that cannot be read; absent optional texts are never empty ones.
#include "fuzz_support.h"

#include "models/display_text.h"
#include "core/records.h"
#include "services/api_client.h"
#include "core/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    // Through the one reader of outside JSON, as the client reads it: nesting past the limit is refused.
    const Json json = fuzz::readOrDiscard(data, size);
    if (!json.is_discarded()) {
        try {
            const Destination d = Destination::fromJson(json);
            for (const auto* text : {&d.imageUrl, &d.description, &d.location})
                fuzz::require(!text->has_value() || !(*text)->isEmpty(),
                              "an optional text is present but empty");
            // As shown: no control character, no direction control but the isolate around the whole.
            QString shown = displayText(d.name, TextLines::One, 160);
            if (shown.startsWith(QChar(0x2068)) && shown.endsWith(QChar(0x2069)))
                shown = shown.mid(1, shown.size() - 2);
            for (const QChar c : shown)
                fuzz::require(c.category() != QChar::Other_Control && !(c >= QChar(0x202A) && c <= QChar(0x202E)) &&
                                  !(c >= QChar(0x2066) && c <= QChar(0x2069)),
                              "a control character is shown");
        } catch (const Failure& failure) {
            fuzz::requireBodyFailure(failure);
        }
    }
    try {
        ApiClient::readDestinations(input);
    } catch (const Failure& failure) {
        fuzz::requireBodyFailure(failure);
    }
    return 0;
}
