#include "itinerary_detail_state.h"

#include "format_duration.h"
#include "time_of_day.h"

#include "l10n/app_localizations.h"
#include "services/itinerary_scheduler.h"

#include <QCoreApplication>
#include <QEvent>

ItineraryDetailState::ItineraryDetailState(QObject* parent)
    : QObject(parent)
    , m_stops(new ScheduleEntryListModel(this)) {
    m_stops->setLanguage(TimeOfDay::currentLanguage());
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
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

bool ItineraryDetailState::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance()) {
        // The event comes while the new catalogue is being installed, before the installed
        // language is known: the time format follows once it is, once for the several events of
        // one change.
        if (std::exchange(m_languagePending, true))
            return QObject::eventFilter(watched, event);
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_languagePending = false;
                m_stops->setLanguage(TimeOfDay::currentLanguage());
                Q_EMIT textsChanged();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
