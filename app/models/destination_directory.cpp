/*
 * Copies each destination into a hash under its id, which both lookups then read.
 */
#include "destination_directory.h"

DestinationDirectory::DestinationDirectory(const QList<Destination>& destinations) {
    m_byId.reserve(destinations.size());
    for (const Destination& destination : destinations)
        m_byId.insert(destination.id, destination);
}

const Destination* DestinationDirectory::find(const QString& id) const {
    const auto found = m_byId.constFind(id);
    // The pointer refers to the record inside the hash, so it must not be kept beyond the
    // directory's life or a new assignment to it.
    return found == m_byId.constEnd() ? nullptr : &found.value();
}

QString DestinationDirectory::nameFor(const QString& id) const {
    const Destination* destination = find(id);
    return destination ? destination->name : id;
}
