#pragma once

#include "models/destination_directory.h"
#include "models/models.h"
#include "models/schedule_entry_list_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the timeline page shows of one saved itinerary: the header's summary, the timed stops with
// their places and time ranges, and the chips of an itinerary without a timed plan. It only
// displays: nothing here changes or loads anything.
class ItineraryDetailState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY itineraryChanged)
    // The number of destination ids, not of timed stops.
    Q_PROPERTY(int stopCount READ stopCount NOTIFY itineraryChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY itineraryChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY textsChanged)
    Q_PROPERTY(bool hasSchedule READ hasSchedule NOTIFY itineraryChanged)
    Q_PROPERTY(ScheduleEntryListModel* stops READ stops CONSTANT)
    // Per destination id, its name or the id itself: the chips of an empty schedule.
    Q_PROPERTY(QStringList destinationNames READ destinationNames NOTIFY itineraryChanged)
    // What every travel connector reads, the fixed gap between two stops.
    Q_PROPERTY(QString travelText READ travelText NOTIFY textsChanged)

public:
    explicit ItineraryDetailState(QObject* parent = nullptr);

    void setItinerary(Itinerary itinerary, DestinationDirectory directory);

    QString title() const { return m_itinerary.title; }
    int stopCount() const { return int(m_itinerary.destinations.size()); }
    // From the first stop's start to the last one's end, travel included; zero without stops.
    std::chrono::microseconds total() const;
    QString totalText() const;
    QString summary() const;
    bool hasSchedule() const { return !m_itinerary.schedule.isEmpty(); }
    ScheduleEntryListModel* stops() const { return m_stops; }
    QStringList destinationNames() const;
    QString travelText() const;

Q_SIGNALS:
    void itineraryChanged();
    void textsChanged();

private:
    Itinerary m_itinerary;
    DestinationDirectory m_directory;
    ScheduleEntryListModel* m_stops;
};
