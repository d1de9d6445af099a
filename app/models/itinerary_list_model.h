#pragma once

#include "models/destination_directory.h"
#include "core/records.h"

#include <QAbstractListModel>
#include <QList>

// The traveller's itineraries as the cards of the itinerary page show them: the title and one tag
// per destination id, named through the directory of loaded destinations.
class ItineraryListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        DestinationIdsRole,
        // per id, the destination's name, or the id itself when the directory does not know it
        DestinationNamesRole,
        // the number of destination ids, not of schedule entries
        StopCountRole,
        HasScheduleRole,
    };
    Q_ENUM(Role)

    explicit ItineraryListModel(QObject* parent = nullptr);

    void setItineraries(QList<Itinerary> itineraries);
    // The destinations load ends on its own time; the tags follow it.
    void setDirectory(DestinationDirectory directory);
    const DestinationDirectory& directory() const { return m_directory; }
    const QList<Itinerary>& itineraries() const { return m_itineraries; }
    // The record behind a row; the row must exist.
    const Itinerary& at(int row) const { return m_itineraries.at(row); }
    int count() const { return int(m_itineraries.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Itinerary> m_itineraries;
    DestinationDirectory m_directory;
};
