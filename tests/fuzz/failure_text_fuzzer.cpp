// The failure text of an answer that is not a success. The input's first two bytes give the status
// code, its first line after them the content type, the rest the body. A success passes; anything
// else fails with an Http failure and a text, whatever the body holds.
#include "fuzz_support.h"

#include "services/api_client.h"
#include "core/failure.h"

struct ApiClientFuzzAccess {
    static void throwIfNotOk(const ApiClient::Response& response) { ApiClient::_throwIfNotOk(response); }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    ApiClient::Response response;
    response.statusCode = (data[0] << 8 | data[1]) % 600;
    auto [contentType, body] = fuzz::firstLineAndRest(fuzz::bytes(data + 2, size - 2));
    response.contentType = std::move(contentType);
    response.body = std::move(body);
    const bool success = response.statusCode >= 200 && response.statusCode <= 299;
    try {
        ApiClientFuzzAccess::throwIfNotOk(response);
        fuzz::require(success, "a failure status passed");
    } catch (const Failure& failure) {
        fuzz::require(!success, "a success status failed");
        fuzz::require(failure.kind() == Failure::Kind::Http, "a failure status of another kind");
        fuzz::require(!failure.message().isEmpty(), "a failure without a text");
    }
    return 0;
}
