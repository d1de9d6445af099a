/*
 * Formats instants with ICU for a language code, passing time as milliseconds since the epoch, the
 * unit that ICU's UDate also uses. One function leaves the formatter in the default time zone, the
 * other sets UTC.
 */
#include "date_texts.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

QString toQString(const icu::UnicodeString& text) {
    // The length is passed because the buffer need not end in a null character. QString copies the
    // text, so the result outlives the ICU string.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale localeOf(const QString& language) {
    return icu::Locale(language.toLatin1().constData());
}

} // namespace

namespace DateTexts {

std::optional<QString> mediumDateShortTime(const QDateTime& when, const QString& language) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kShort, localeOf(language)));
    if (!format)
        return std::nullopt;
    icu::UnicodeString formatted;
    format->format(UDate(when.toMSecsSinceEpoch()), formatted);
    return toQString(formatted);
}

std::optional<QString> monthYearUtc(qint64 msecsSinceEpoch, const QString& language) {
    const icu::Locale locale = localeOf(language);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // The status is tested after each step, so a failed generator is not used.
    if (U_FAILURE(status))
        return std::nullopt;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"yMMM"), status);
    if (U_FAILURE(status))
        return std::nullopt;
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // The formatter takes ownership of the zone. Without UTC, an instant at 00:30 UTC on 1 March
    // would read as February in a zone west of Greenwich.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
    icu::UnicodeString formatted;
    format.format(UDate(msecsSinceEpoch), formatted);
    return toQString(formatted);
}

} // namespace DateTexts
