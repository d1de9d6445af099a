// Response body decoding. The input's first line is the content type, so that every character set
// ICU knows (and the parameter parsing around it) is reached; the rest is the body. Decoding may only
// fail as a body that cannot be read, and the two plain cases give what Qt's own decoders give.
#include "fuzz_support.h"

#include "core/failure.h"
#include "services/response_body.h"

#include <QList>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [contentType, body] = fuzz::firstLineAndRest(fuzz::bytes(data, size));
    QString text;
    try {
        text = decodeResponseBody(contentType, body);
    } catch (const Failure& failure) {
        fuzz::requireBodyFailure(failure);
        return 0;
    }
    // No charset parameter and another type than JSON: the bytes are Latin-1, one character each.
    if (!contentType.contains('=') &&
        contentType.split(';').value(0).trimmed().toLower() != "application/json")
        fuzz::require(text == QString::fromLatin1(body), "a body without a charset is not read as Latin-1");
    if (contentType.trimmed().toLower() == "application/json; charset=utf-8")
        fuzz::require(text == QString::fromUtf8(body), "a UTF-8 body reads differently from Qt's decoder");
    return 0;
}
