/*
 * Cuts a span into whole hours and minutes for display, and turns the form's fractional hours into
 * whole minutes.
 */
#include "format_duration.h"

#include <cmath>

QString formatDuration(std::chrono::microseconds span) {
    const qint64 micros = span.count();
    // C++ division truncates toward zero, as the text wants.
    const qint64 hours = micros / 3'600'000'000LL;
    // 90 minutes give 1 hour and 30 here. For -90 the remainder is -30, as it takes the dividend's
    // sign, and the next step lifts it to 30.
    qint64 minutes = (micros / 60'000'000LL) % 60;
    if (minutes < 0)
        minutes += 60;
    if (hours == 0)
        return QString::number(minutes) + QLatin1Char('m');
    if (minutes == 0)
        return QString::number(hours) + QLatin1Char('h');
    return QString::number(hours) + QLatin1String("h ") + QString::number(minutes) + QLatin1Char('m');
}

int availableMinutes(double hours) {
    return int(std::lround(hours * 60.0));
}

std::chrono::microseconds availableSpan(double hours) {
    return std::chrono::minutes(availableMinutes(hours));
}
