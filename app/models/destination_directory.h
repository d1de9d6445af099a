#pragma once

#include "core/records.h"

#include <QHash>
#include <QList>
#include <QString>

// Destinations by their id, built from a loaded list: the itinerary cards name their stops with it
// and the itinerary detail page looks up each stop's picture and place. When the list holds an id
// twice, the later record is the one found.
class DestinationDirectory {
public:
    DestinationDirectory() = default;
    explicit DestinationDirectory(const QList<Destination>& destinations);

    // Nothing for an id the list did not hold.
    const Destination* find(const QString& id) const;
    // The destination's name, or the id itself for an unknown destination.
    QString nameFor(const QString& id) const;
    qsizetype size() const { return m_byId.size(); }

private:
    QHash<QString, Destination> m_byId;
};

// The lookup the itinerary page builds from its destination load and hands to the detail page.
inline DestinationDirectory destinationsById(const QList<Destination>& destinations) {
    return DestinationDirectory(destinations);
}
