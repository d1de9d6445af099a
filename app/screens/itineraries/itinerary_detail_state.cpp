/*
 * Presents one itinerary and writes it to a calendar file. setItinerary stores the plan with the
 * directory that names its places, and fills the stops model; the texts are computed from these
 * when read. Saving builds the file's content first, waits for a path, writes, and then reports
 * the outcome if the object still exists. The flag m_savingCalendar keeps two saves from
 * overlapping.
 */
#include "itinerary_detail_state.h"

#include "format_duration.h"
#include "time_of_day.h"

#include "l10n/app_localizations.h"
#include "l10n/language_follower.h"
#include "services/clock.h"
#include "core/failure.h"
#include "l10n/failure_texts.h"
#include "services/itinerary_calendar.h"
#include "services/itinerary_scheduler.h"
#include "services/uncaught_errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>

ItineraryDetailState::ItineraryDetailState(QObject* parent)
    : QObject(parent)
    , m_stops(new ScheduleEntryListModel(this))
    , m_calendarFile(new FileChoice(this)) {
    m_stops->setLanguage(TimeOfDay::currentLanguage());
    // Only the stops model has to be told the language; the other texts are looked up afresh when
    // textsChanged makes their readers ask.
    connect(new LanguageFollower(this), &LanguageFollower::changed, this, [this] {
        m_stops->setLanguage(TimeOfDay::currentLanguage());
        Q_EMIT textsChanged();
    });
}

void ItineraryDetailState::setItinerary(Itinerary itinerary, DestinationDirectory directory) {
    m_itinerary = std::move(itinerary);
    m_directory = std::move(directory);
    // The stops are filled before the signals go out, so a handler that reads them finds the new
    // plan.
    m_stops->setEntries(m_itinerary.schedule, m_directory);
    Q_EMIT itineraryChanged();
    Q_EMIT textsChanged();
}

std::chrono::microseconds ItineraryDetailState::total() const {
    if (m_itinerary.schedule.isEmpty())
        return std::chrono::microseconds(0);
    // Stops from 9:00 to 10:00 and from 10:30 to 12:00 give 3 hours, the half hour between them
    // included. The list must not be empty here, as first() and last() need an element.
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

QString ItineraryDetailState::calendarFileName() const {
    // The leading :: picks the free function. Without it the member of the same name would hide
    // it, and that one takes no arguments.
    return ::calendarFileName(m_itinerary.title, qtTrId("calendarDefaultFileName"));
}

QByteArray ItineraryDetailState::calendar() const {
    return itineraryCalendar(m_itinerary, m_directory, Clock::now());
}

QCoro::Task<> ItineraryDetailState::saveCalendarWith(
    std::function<QCoro::Task<std::optional<QString>>(QString fileName)> chooseFile) {
    // A call made while an earlier save is still under way ends without a message.
    if (m_savingCalendar)
        co_return;
    // Tested before the flag is set, so this return leaves nothing to reset.
    if (!hasSchedule()) {
        Q_EMIT message(qtTrId("calendarNoSchedule"));
        co_return;
    }
    const QPointer<ItineraryDetailState> self(this);
    setSavingCalendar(true);
    // Built before the dialog opens: what is saved is the plan the traveller was looking at, and
    // the write needs nothing of the page once a file is chosen.
    QString outcome;
    try {
        const QByteArray content = calendar();
        const std::optional<QString> path = co_await chooseFile(calendarFileName());
        // No path, or an empty one, writes nothing and leaves outcome empty, which also means no
        // message below.
        if (path && !path->isEmpty()) {
            writeCalendarFile(*path, content);
            outcome = qtTrId("calendarSaved");
        }
    } catch (...) {
        // Failures in building the content, choosing the file and writing it all end here as text,
        // so the flag is reset after each of them.
        outcome = AppLocalizations::calendarSaveError(failureText(std::current_exception()));
    }
    // Since the wait only locals have been used, which is why the file gets written even when this
    // object is gone. Members are reached through self from here on.
    if (!self)
        co_return;
    self->setSavingCalendar(false);
    if (!outcome.isEmpty())
        Q_EMIT self->message(outcome);
}

void ItineraryDetailState::saveCalendar() {
    // Asked at once, while the page is there.
    launch(saveCalendarWith([this](const QString& fileName) {
        // It opens in the documents folder, where there is one, with the offered name filled in.
        QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // A documents folder that does not exist is replaced by the home folder, so the dialog has
        // a place to open in.
        if (folder.path().isEmpty() || !folder.exists())
            folder = QDir::home();
        return m_calendarFile->ask(QUrl::fromLocalFile(folder.absolutePath()),
                                   QUrl::fromLocalFile(folder.absoluteFilePath(fileName)));
    }));
}

void ItineraryDetailState::setSavingCalendar(bool saving) {
    if (saving == m_savingCalendar)
        return;
    m_savingCalendar = saving;
    Q_EMIT savingCalendarChanged();
}
