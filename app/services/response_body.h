#pragma once

#include <QByteArray>
#include <QString>

// The text of a response body. Read as UTF-8 when the content type is "application/json" without
// a charset parameter, in the declared character set when one is given and known, and as
// ISO-8859-1 otherwise (no content type, another type, an unknown charset). Throws a Body failure
// when the bytes are invalid in that character set.
QString decodeResponseBody(const QByteArray& contentType, const QByteArray& body);

// The same text as UTF-8 bytes. A UTF-8 body is checked and handed back as it is (the same bytes,
// not a copy): a large answer is not held a second and a third time while it is read.
QByteArray responseBodyAsUtf8(const QByteArray& contentType, const QByteArray& body);
