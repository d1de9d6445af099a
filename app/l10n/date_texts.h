#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Dates in a language's own words, from ICU's locale data (Qt's own formats are English-shaped for
// some of them). Both give nothing without the locale data: the caller chooses its fallback.
namespace DateTexts {

// The medium date and the short time, in the local time zone: "Dec 15, 2026, 11:39 PM",
// "15 déc. 2026, 23:21".
std::optional<QString> mediumDateShortTime(const QDateTime& when, const QString& language);

// The month and year of an instant read in UTC, in the language's pattern for the skeleton
// "yMMM": "Mar 2025", "mars 2025".
std::optional<QString> monthYearUtc(qint64 msecsSinceEpoch, const QString& language);

} // namespace DateTexts
