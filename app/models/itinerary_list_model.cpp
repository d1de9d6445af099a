/*
 * Serves a list of itineraries as rows, working out each value when a view asks for it. Names are
 * looked up in the directory at that moment, so the two setters may come in either order. New
 * itineraries reset the whole model; a new directory only announces changed names, and the rows
 * stay.
 */
#include "itinerary_list_model.h"

#include "models/display_text.h"

ItineraryListModel::ItineraryListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void ItineraryListModel::setItineraries(QList<Itinerary> itineraries) {
    // Compared before the move replaces the old list; the signal waits until the reset has ended,
    // so listeners read the new count.
    const bool countChanges = itineraries.size() != m_itineraries.size();
    beginResetModel();
    m_itineraries = std::move(itineraries);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void ItineraryListModel::setDirectory(DestinationDirectory directory) {
    m_directory = std::move(directory);
    // An empty list has no first or last row to name in the signal.
    if (!m_itineraries.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {DestinationNamesRole});
}

int ItineraryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ItineraryListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Itinerary& itinerary = m_itineraries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return displayText(itinerary.title, TextLines::One, 200);
    case DestinationIdsRole:
        return itinerary.destinations;
    case DestinationNamesRole: {
        QStringList names;
        names.reserve(itinerary.destinations.size());
        // One name per id, in the same order and with repeats kept, so names and destinationIds
        // match by position.
        for (const QString& id : itinerary.destinations)
            names.append(displayText(m_directory.nameFor(id), TextLines::One, 160));
        return names;
    }
    case StopCountRole:
        return int(itinerary.destinations.size());
    case HasScheduleRole:
        return !itinerary.schedule.isEmpty();
    default:
        return {};
    }
}

QHash<int, QByteArray> ItineraryListModel::roleNames() const {
    return {
        {TitleRole, "title"},
        {DestinationIdsRole, "destinationIds"},
        {DestinationNamesRole, "destinationNames"},
        {StopCountRole, "stopCount"},
        {HasScheduleRole, "hasSchedule"},
    };
}
