#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <optional>

// A point in time with microsecond precision: microseconds since the Unix epoch plus a flag that
// says whether its calendar fields are read in UTC or in the local time zone. QDateTime stops at
// milliseconds, and the schedule and member-since texts carry microseconds.
class DateTime {
public:
    using Micros = std::chrono::microseconds;

    DateTime() = default;
    DateTime(qint64 microsecondsSinceEpoch, bool isUtc) : m_micros(microsecondsSinceEpoch), m_utc(isUtc) {}

    // Builds a value from calendar fields read in UTC or in the local zone. A local wall-clock time
    // that falls in a daylight-saving gap resolves as the platform does (moved forward).
    static std::optional<DateTime> fromFields(int year, int month, int day, int hour, int minute, int second,
                                              int microsecond, bool isUtc);

    // Parses ISO-8601 date or date-time text: a date, optionally "T" or a space and a time with
    // optional seconds and fraction, optionally "Z" or a numeric offset. A zone designator gives a
    // UTC value; none gives a local one. Anything else gives no value.
    static std::optional<DateTime> parse(const QString& text);

    // YYYY-MM-DDTHH:MM:SS.mmm, three more digits when the microseconds are not zero, "Z" for UTC.
    QString toIsoString() const;

    qint64 microsecondsSinceEpoch() const { return m_micros; }
    bool isUtc() const { return m_utc; }

    DateTime toUtc() const { return DateTime(m_micros, true); }
    DateTime toLocal() const { return DateTime(m_micros, false); }

    // Calendar fields in the value's own zone.
    struct Fields {
        qint64 year;
        int month, day, hour, minute, second, microsecond;
    };
    Fields fields() const;

    // Elapsed-time arithmetic: the flag is kept, no calendar rules apply.
    DateTime operator+(Micros span) const { return DateTime(m_micros + span.count(), m_utc); }
    DateTime operator-(Micros span) const { return DateTime(m_micros - span.count(), m_utc); }
    Micros operator-(const DateTime& other) const { return Micros(m_micros - other.m_micros); }

    bool operator==(const DateTime&) const = default;

private:
    qint64 m_micros = 0;
    bool m_utc = false;
};
