#include "itinerary_detail_state.h"

#include "format_duration.h"
#include "time_of_day.h"

#include "l10n/app_localizations.h"
#include "services/itinerary_scheduler.h"

#include <QCoreApplication>
#include "l10n/language_follower.h"

ItineraryDetailState::ItineraryDetailState(QObject* parent)
    : QObject(parent)
    , m_stops(new ScheduleEntryListModel(this)) {
    m_stops->setLanguage(TimeOfDay::currentLanguage());
    connect(new LanguageFollower(this), &LanguageFollower::changed, this, [this] {
        m_stops->setLanguage(TimeOfDay::currentLanguage());
        Q_EMIT textsChanged();
    });
}

void ItineraryDetailState::setItinerary(Itinerary itinerary, DestinationDirectory directory) {
    m_itinerary = std::move(itinerary);
    m_directory = std::move(directory);
    m_stops->setEntries(m_itinerary.schedule, m_directory);
    Q_EMIT itineraryChanged();
    Q_EMIT textsChanged();
}

std::chrono::microseconds ItineraryDetailState::total() const {
    if (m_itinerary.schedule.isEmpty())
        return std::chrono::microseconds(0);
    return m_itinerary.schedule.last().end - m_itinerary.schedule.first().start;
}

QString ItineraryDetailState::totalText() const {
    return formatDuration(total());
}

QString ItineraryDetailState::summary() const {
    return AppLocalizations::itineraryStopsSummary(QString::number(stopCount()), totalText());
}

QStringList ItineraryDetailState::destinationNames() const {
    QStringList names;
    names.reserve(m_itinerary.destinations.size());
    for (const QString& id : m_itinerary.destinations)
        names.append(m_directory.nameFor(id));
    return names;
}

QString ItineraryDetailState::travelText() const {
    return qtTrId("travelTime") + QLatin1String(": ") + formatDuration(travelGap);
}

