/*
 * Works out one stop length, then steps a cursor through the destinations to place them.
 */
#include "itinerary_scheduler.h"

QList<ScheduleEntry> generateSchedule(const QStringList& destinationIds, const DateTime& start,
                                      std::chrono::microseconds available) {
    QList<ScheduleEntry> schedule;
    const qint64 n = destinationIds.size();
    // An empty list would divide by zero below.
    if (n == 0)
        return schedule;
    const std::chrono::microseconds travelTotal = travelGap * (n - 1);
    // Integer division truncates toward zero, for a negative remainder as for a positive one.
    const std::chrono::microseconds evenShare = (available - travelTotal) / n;
    // Three stops in 60 minutes leave 20 after travel, or 6:40 each; raised to 20, the plan takes
    // 100 minutes.
    const std::chrono::microseconds stop = evenShare >= minimumStop ? evenShare : minimumStop;

    schedule.reserve(n);
    DateTime cursor = start;
    for (const QString& id : destinationIds) {
        const DateTime end = cursor + stop;
        schedule.append(ScheduleEntry{id, cursor, end});
        cursor = end + travelGap;
    }
    return schedule;
}
