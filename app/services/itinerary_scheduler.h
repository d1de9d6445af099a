#pragma once

#include "core/records.h"

#include <chrono>

// Time between the end of one stop and the start of the next.
inline constexpr std::chrono::microseconds travelGap = std::chrono::minutes(20);
// The shortest stop a plan may have.
inline constexpr std::chrono::microseconds minimumStop = std::chrono::minutes(20);

// Lays out one stop per destination, in order: equal stops that share what the travel gaps leave
// of the available time (never shorter than minimumStop), travelGap apart. Elapsed-time arithmetic
// only: every entry keeps the UTC-or-local flag of start.
QList<ScheduleEntry> generateSchedule(const QStringList& destinationIds, const DateTime& start,
                                      std::chrono::microseconds available);
