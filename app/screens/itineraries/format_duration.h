#pragma once

#include <QString>

#include <chrono>

// A span as hours and minutes: "20m", "1h", "1h 30m". Seconds and smaller are dropped, never
// rounded; the minutes of a negative span are still 0 to 59. The letters are the same in every
// language.
QString formatDuration(std::chrono::microseconds span);

// The planning form's available time in whole minutes: hours × 60, halves away from zero. The form
// and the save both go through here, so the shown and the sent time cannot differ.
int availableMinutes(double hours);
std::chrono::microseconds availableSpan(double hours);
