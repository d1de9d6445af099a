#pragma once

#include "models/destination_directory.h"
#include "core/records.h"
#include "core/date_time.h"

#include <QByteArray>
#include <QString>

// An itinerary as an iCalendar file (RFC 5545), for any calendar program: one event per timed stop,
// the travel between stops left free.

// The name a save dialog offers: the title with the characters that some file system refuses
// replaced by "_", trimmed, never a device name Windows reserves, and ".ics" appended. A title
// that leaves nothing gives `fallback` (itself cleaned the same way).
QString calendarFileName(const QString& title, const QString& fallback);

// A key that stays the same for the same plan, so that saving it again gives the same event
// identifiers and a calendar program updates its events instead of adding them twice. The record
// holds no service id, so the key is a digest of what the plan is made of.
QString itineraryCalendarKey(const Itinerary& itinerary);

// The calendar of one itinerary. Each stop's event is named after its destination (its id when
// the directory does not know it) and placed at its location, else its country. Times written
// without a zone stay floating local times; times that carried one are written in UTC. `stamp` is
// the moment of the export (DTSTAMP). Throws Failure when the calendar cannot be built.
QByteArray itineraryCalendar(const Itinerary& itinerary, const DestinationDirectory& directory,
                             const DateTime& stamp);

// Writes `content` to `path` as a whole or not at all: the file appears only once everything is
// on disk, and an earlier file of that name stays as it was on failure. Throws Failure with the
// system's reason.
void writeCalendarFile(const QString& path, const QByteArray& content);
