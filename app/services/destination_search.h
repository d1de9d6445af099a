#pragma once

#include "core/records.h"

#include <QList>
#include <QString>

// The service's search, done on this device over a saved catalogue: every word of the query must
// appear in the destination's name, location or tags, ignoring case and accents; a query without
// words gives everything. The folding is the service's own code, so both find the same places.
QList<Destination> searchDestinations(const QList<Destination>& catalogue, const QString& query);
