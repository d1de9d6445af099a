#include "response_body.h"

#include "core/failure.h"

#include <QList>

#include <unicode/ucnv.h>

#include <limits>
#include <memory>
#include <optional>

namespace {

struct ContentType {
    QByteArray mediaType;              // lower case, without parameters
    std::optional<QByteArray> charset; // as declared, quotes removed
};

ContentType parseContentType(const QByteArray& header) {
    const QList<QByteArray> parts = header.split(';');
    ContentType type{parts.value(0).trimmed().toLower(), std::nullopt};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        type.charset = value;
        break;
    }
    return type;
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter for a character set ICU knows, or nothing.
Converter openConverter(const QByteArray& charset) {
    if (charset.isEmpty()) // ICU would open the platform's default converter
        return nullptr;
    UErrorCode error = U_ZERO_ERROR;
    Converter converter(ucnv_open(charset.constData(), &error));
    if (U_FAILURE(error))
        return nullptr;
    // Stop at the first invalid byte instead of substituting U+FFFD.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    return U_FAILURE(error) ? nullptr : std::move(converter);
}

[[noreturn]] void fail(const QByteArray& charset, UErrorCode error) {
    throw Failure::body(QStringLiteral("The response body is not valid %1 text (%2)")
                            .arg(QString::fromLatin1(charset), QLatin1String(u_errorName(error))));
}

QString decode(UConverter* converter, const QByteArray& charset, const QByteArray& body) {
    if (body.size() > std::numeric_limits<int32_t>::max())
        fail(charset, U_INPUT_TOO_LONG_ERROR);
    const auto length = int32_t(body.size());
    UErrorCode error = U_ZERO_ERROR;
    const int32_t needed = ucnv_toUChars(converter, nullptr, 0, body.constData(), length, &error);
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error))
        fail(charset, error);
    QString text(needed, Qt::Uninitialized);
    error = U_ZERO_ERROR;
    ucnv_toUChars(converter, reinterpret_cast<UChar*>(text.data()), needed, body.constData(), length, &error);
    if (U_FAILURE(error))
        fail(charset, error);
    return text;
}

// The character set a body is read in: the declared one, UTF-8 for JSON without one, else none
// (ISO-8859-1).
QByteArray charsetOf(const QByteArray& contentType) {
    const ContentType type = parseContentType(contentType);
    if (type.charset)
        return *type.charset;
    return type.mediaType == "application/json" ? QByteArray("UTF-8") : QByteArray();
}

} // namespace

QString decodeResponseBody(const QByteArray& contentType, const QByteArray& body) {
    const QByteArray charset = charsetOf(contentType);
    if (Converter converter = openConverter(charset))
        return decode(converter.get(), charset, body);
    return QString::fromLatin1(body);
}

QByteArray responseBodyAsUtf8(const QByteArray& contentType, const QByteArray& body) {
    const QByteArray charset = charsetOf(contentType);
    Converter converter = openConverter(charset);
    UErrorCode error = U_ZERO_ERROR;
    // Qt's check refuses what ICU's converter refuses (overlong forms, surrogates, past U+10FFFF,
    // cut sequences); a refused body goes on to the converter, which names the fault.
    if (converter && qstrcmp(ucnv_getName(converter.get(), &error), "UTF-8") == 0 && body.isValidUtf8())
        return body;
    return decodeResponseBody(contentType, body).toUtf8();
}
