#include "date_time.h"

#include <QDateTime>

namespace {

constexpr qint64 kMicrosPerSecond = 1'000'000;
constexpr qint64 kMicrosPerDay = 86'400 * kMicrosPerSecond;
// Values reach 100,000,000 days either side of the epoch (years -271821 to 275760). Six-digit years
// go further, and their microseconds would not fit in 64 bits.
constexpr qint64 kMaxDays = 100'000'000;
constexpr qint64 kMaxMicros = kMaxDays * kMicrosPerDay;

bool inRange(qint64 micros) {
    return micros >= -kMaxMicros && micros <= kMaxMicros;
}

qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
qint64 floorMod(qint64 a, qint64 b) {
    return a - floorDiv(a, b) * b;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, int m, int d) {
    y -= m <= 2;
    const qint64 era = floorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(qint64 z, qint64& y, int& m, int& d) {
    z += 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// Offset of the local zone from UTC at an instant, daylight saving included.
qint64 localOffsetMicros(qint64 instantMicros) {
    return qint64(
               QDateTime::fromMSecsSinceEpoch(floorDiv(instantMicros, 1000), Qt::LocalTime).offsetFromUtc()) *
           kMicrosPerSecond;
}

bool isLeap(qint64 y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(qint64 y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// A small cursor over the text being parsed.
class Scanner {
public:
    explicit Scanner(const QString& text)
        : m_text(text) {}
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    bool accept(QChar c) {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    bool acceptAny(QStringView set) {
        if (atEnd() || !set.contains(peek()))
            return false;
        ++m_pos;
        return true;
    }
    bool nextIsDigit() const { return !atEnd() && peek() >= u'0' && peek() <= u'9'; }
    // Reads exactly n ASCII digits.
    std::optional<qint64> digits(int n) {
        qint64 value = 0;
        for (int i = 0; i < n; ++i) {
            if (!nextIsDigit())
                return std::nullopt;
            value = value * 10 + (m_text.at(m_pos++).unicode() - u'0');
        }
        return value;
    }
    // Reads one or more digits as a fraction of a second in microseconds; digits past the sixth
    // are dropped.
    std::optional<int> fractionMicros() {
        if (!nextIsDigit())
            return std::nullopt;
        int value = 0, count = 0;
        while (nextIsDigit()) {
            const int digit = m_text.at(m_pos++).unicode() - u'0';
            if (count < 6) {
                value = value * 10 + digit;
                ++count;
            }
        }
        while (count++ < 6)
            value *= 10;
        return value;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<DateTime> DateTime::fromFields(int year, int month, int day, int hour, int minute, int second,
                                             int microsecond, bool isUtc) {
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59 || microsecond < 0 || microsecond > 999'999)
        return std::nullopt;
    // Bounded before the multiplication, which would overflow for six-digit years; the day of slack
    // leaves room for a local offset.
    const qint64 days = daysFromCivil(year, month, day);
    if (days < -kMaxDays - 1 || days > kMaxDays + 1)
        return std::nullopt;
    const qint64 naive =
        days * kMicrosPerDay + ((hour * 60 + minute) * 60 + second) * kMicrosPerSecond + microsecond;
    if (isUtc)
        return inRange(naive) ? std::optional(DateTime(naive, true)) : std::nullopt;
    // Find the instant whose local offset turns it into this wall-clock time. Two rounds settle
    // every ordinary time; a time in a daylight-saving gap keeps the offset from before the gap,
    // which moves it forward by the gap's length.
    const qint64 firstGuess = naive - localOffsetMicros(naive);
    const qint64 value = naive - localOffsetMicros(firstGuess);
    return inRange(value) ? std::optional(DateTime(value, false)) : std::nullopt;
}

DateTime::Fields DateTime::fields() const {
    // Local fields are the UTC fields of the instant shifted by the local offset.
    const qint64 wall = m_utc ? m_micros : m_micros + localOffsetMicros(m_micros);
    Fields f{};
    const qint64 days = floorDiv(wall, kMicrosPerDay);
    qint64 inDay = floorMod(wall, kMicrosPerDay);
    civilFromDays(days, f.year, f.month, f.day);
    f.microsecond = int(inDay % kMicrosPerSecond);
    inDay /= kMicrosPerSecond;
    f.second = int(inDay % 60);
    f.minute = int(inDay / 60 % 60);
    f.hour = int(inDay / 3600);
    return f;
}

QString DateTime::toIsoString() const {
    const Fields f = fields();
    QString year;
    if (f.year >= 0 && f.year <= 9999)
        year = QStringLiteral("%1").arg(f.year, 4, 10, QLatin1Char('0'));
    else
        year = QLatin1Char(f.year < 0 ? '-' : '+') +
               QStringLiteral("%1").arg(f.year < 0 ? -f.year : f.year, 6, 10, QLatin1Char('0'));
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString text = year + u'-' + two(f.month) + u'-' + two(f.day) + u'T' + two(f.hour) + u':' +
                   two(f.minute) + u':' + two(f.second) + u'.' +
                   QStringLiteral("%1").arg(f.microsecond / 1000, 3, 10, QLatin1Char('0'));
    if (f.microsecond % 1000 != 0)
        text += QStringLiteral("%1").arg(f.microsecond % 1000, 3, 10, QLatin1Char('0'));
    if (m_utc)
        text += u'Z';
    return text;
}

std::optional<DateTime> DateTime::parse(const QString& text) {
    Scanner s(text);

    // Date: YYYY or a signed six-digit year, then -MM-DD or MMDD.
    qint64 year = 0;
    if (s.peek() == u'+' || s.peek() == u'-') {
        const bool negative = s.peek() == u'-';
        s.acceptAny(u"+-");
        const auto y = s.digits(6);
        if (!y || (negative && *y == 0))
            return std::nullopt;
        year = negative ? -*y : *y;
    } else {
        const auto y = s.digits(4);
        if (!y)
            return std::nullopt;
        year = *y;
    }
    const bool extended = s.accept(u'-');
    const auto month = s.digits(2);
    if (!month || (extended && !s.accept(u'-')))
        return std::nullopt;
    const auto day = s.digits(2);
    if (!day)
        return std::nullopt;

    // Time: HH, optional [:]MM, optional [:]SS, optional [.,]fraction.
    qint64 hour = 0, minute = 0, second = 0;
    int micros = 0;
    bool hasZone = false;
    qint64 offsetMinutes = 0;
    if (s.acceptAny(u"Tt ")) {
        const auto h = s.digits(2);
        if (!h)
            return std::nullopt;
        hour = *h;
        const bool colon = s.accept(u':');
        if (colon || s.nextIsDigit()) {
            const auto m = s.digits(2);
            if (!m)
                return std::nullopt;
            minute = *m;
            const bool colon2 = s.accept(u':');
            if (colon2 || s.nextIsDigit()) {
                const auto sec = s.digits(2);
                if (!sec)
                    return std::nullopt;
                second = *sec;
                if (s.acceptAny(u".,")) {
                    const auto f = s.fractionMicros();
                    if (!f)
                        return std::nullopt;
                    micros = *f;
                }
            }
        }
        // Zone designator, optionally after a space.
        s.accept(u' ');
        if (s.acceptAny(u"Zz")) {
            hasZone = true;
        } else if (s.peek() == u'+' || s.peek() == u'-') {
            const int sign = s.peek() == u'-' ? -1 : 1;
            s.acceptAny(u"+-");
            const auto oh = s.digits(2);
            if (!oh || *oh > 23)
                return std::nullopt;
            qint64 om = 0;
            if (s.accept(u':') || s.nextIsDigit()) {
                const auto m = s.digits(2);
                if (!m || *m > 59)
                    return std::nullopt;
                om = *m;
            }
            hasZone = true;
            offsetMinutes = sign * (*oh * 60 + om);
        }
    }
    if (!s.atEnd())
        return std::nullopt;

    // 24:00:00 is the end of the day, the same instant as the next day's midnight.
    bool endOfDay = false;
    if (hour == 24 && minute == 0 && second == 0 && micros == 0) {
        hour = 0;
        endOfDay = true;
    }
    const auto base =
        fromFields(int(year), int(*month), int(*day), int(hour), int(minute), int(second), micros, hasZone);
    if (!base)
        return std::nullopt;
    if (!endOfDay && !hasZone)
        return base;
    qint64 value = base->m_micros;
    if (endOfDay && hasZone)
        value += kMicrosPerDay;
    value -= offsetMinutes * 60 * kMicrosPerSecond;
    if (!inRange(value))
        return std::nullopt;
    if (endOfDay && !hasZone) {
        // The next local midnight, found through its calendar date so daylight saving is respected.
        const qint64 days = daysFromCivil(year, int(*month), int(*day)) + 1;
        qint64 y;
        int m, d;
        civilFromDays(days, y, m, d);
        return fromFields(int(y), m, d, 0, 0, 0, 0, false);
    }
    return DateTime(value, true);
}
