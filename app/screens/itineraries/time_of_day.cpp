/*
 * Formats times of day in the app's language and keeps the state of a time picker. The clock style
 * comes from two short time formats, the platform's and the language's, where the letter "a" marks
 * a 12-hour one. The picker stores its hour on the 24-hour clock in both styles and converts only
 * for display and input; its setters end in set(), which announces a real change once.
 */
#include "time_of_day.h"

#include "l10n/translations.h"

#include <QRegularExpression>
#include <QTime>

namespace {

int wrap(int value, int modulus) {
    // C++ gives a negative remainder for a negative value, so the modulus is added and the
    // remainder taken again: -1 on 24 gives 23, and 24 gives 0.
    return ((value % modulus) + modulus) % modulus;
}

bool hasPeriod(const QString& format) {
    return format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

} // namespace

namespace TimeOfDay {

QString shortText(int hour, int minute, const QLocale& language, bool use24Hour) {
    QString format = language.timeFormat(QLocale::ShortFormat);
    if (use24Hour && hasPeriod(format)) {
        // Drop the period with the blanks around it, then write the hour on the 24-hour clock.
        static const QRegularExpression period(QStringLiteral("\\s*(ap|AP|a|A)\\s*"));
        // The pattern tries "AP" before "A", or a "P" would be left behind. "h:mm AP" becomes
        // "h:mm" here and "HH:mm" after the next replacement.
        format.replace(period, QString());
        static const QRegularExpression twelveHour(QStringLiteral("h+"));
        format.replace(twelveHour, QStringLiteral("HH"));
        format = format.trimmed();
    }
    return language.toString(QTime(hour, minute), format);
}

bool platformUses24Hour() {
    return !hasPeriod(QLocale::system().timeFormat(QLocale::ShortFormat));
}

bool uses24Hour(const QLocale& language) {
    // Either one is enough: a language whose format has no period is written on the 24-hour clock
    // even where the platform uses 12 hours.
    return platformUses24Hour() || !hasPeriod(language.timeFormat(QLocale::ShortFormat));
}

QLocale currentLanguage() {
    const QString language = Translations::current();
    return language.isEmpty() ? QLocale(QLocale::English) : QLocale(language);
}

} // namespace TimeOfDay

TimePickerState::TimePickerState(QObject* parent)
    : QObject(parent)
    , m_use24Hour(TimeOfDay::uses24Hour(TimeOfDay::currentLanguage())) {}

void TimePickerState::setHour(int hour) {
    set(wrap(hour, 24), m_minute);
}

// Minutes wrap without carrying: 60 becomes 0 and the hour stays.
void TimePickerState::setMinute(int minute) {
    set(m_hour, wrap(minute, 60));
}

void TimePickerState::setUse24Hour(bool use24Hour) {
    if (use24Hour == m_use24Hour)
        return;
    m_use24Hour = use24Hour;
    Q_EMIT use24HourChanged();
    // The time itself is unchanged, but displayHour() and text() depend on the clock style and
    // must be read again.
    Q_EMIT timeChanged();
}

int TimePickerState::displayHour() const {
    if (m_use24Hour)
        return m_hour;
    // 0 and 12 read 12, midnight AM and noon PM.
    const int twelve = m_hour % 12;
    return twelve == 0 ? 12 : twelve;
}

void TimePickerState::setDisplayHour(int displayHour) {
    if (m_use24Hour) {
        setHour(displayHour);
        return;
    }
    // The half of the day is kept: in the afternoon 3 becomes 15 and 12 becomes 12, in the morning
    // 12 becomes 0.
    const int twelve = wrap(displayHour, 12); // 12 → 0
    set(twelve + (isPm() ? 12 : 0), m_minute);
}

void TimePickerState::setPm(bool pm) {
    // Without this check a repeated choice would shift the hour by another 12 and out of the day.
    // A real change turns 15 into 3.
    if (pm == isPm())
        return;
    set(pm ? m_hour + 12 : m_hour - 12, m_minute);
}

QString TimePickerState::amText() const {
    return TimeOfDay::currentLanguage().amText();
}

QString TimePickerState::pmText() const {
    return TimeOfDay::currentLanguage().pmText();
}

QString TimePickerState::text() const {
    return TimeOfDay::shortText(m_hour, m_minute, TimeOfDay::currentLanguage(), m_use24Hour);
}

// Does not wrap or check its values; callers pass an hour of 0 to 23 and a minute of 0 to 59.
void TimePickerState::set(int hour, int minute) {
    if (hour == m_hour && minute == m_minute)
        return;
    m_hour = hour;
    m_minute = minute;
    Q_EMIT timeChanged();
}
