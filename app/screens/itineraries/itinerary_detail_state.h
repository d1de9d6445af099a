#pragma once

#include "models/destination_directory.h"
#include "core/records.h"
#include "models/schedule_entry_list_model.h"
#include "widgets/file_choice.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// What the timeline page shows of one saved itinerary: the header's summary, the timed stops with
// their places and time ranges, and the chips of an itinerary without a timed plan. It loads and
// changes nothing; its one action saves the plan as a calendar file where the traveller says.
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
    // The save dialog is open or the calendar file is being written.
    Q_PROPERTY(bool savingCalendar READ savingCalendar NOTIFY savingCalendarChanged)
    // The calendar file asked for by saveCalendar(), through the page's save dialog.
    Q_PROPERTY(FileChoice* calendarFile READ calendarFile CONSTANT)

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
    bool savingCalendar() const { return m_savingCalendar; }
    FileChoice* calendarFile() const { return m_calendarFile; }

    // The file name the save dialog offers: the title made safe for any file system, with ".ics".
    QString calendarFileName() const;
    // The plan's calendar file, stamped with the clock's now.
    QByteArray calendar() const;

    // Saves the plan's calendar to the file that chooseFile gives for the offered name; nothing
    // given writes nothing. A plan without timed stops says so and asks for no file. The outcome
    // is announced through message() while the page is shown; the file is written either way.
    QCoro::Task<>
    saveCalendarWith(std::function<QCoro::Task<std::optional<QString>>(QString fileName)> chooseFile);
    // Asks for the file through the page's save dialog (calendarFile), in the documents folder
    // with the offered name filled in.
    Q_INVOKABLE void saveCalendar();

Q_SIGNALS:
    void itineraryChanged();
    void textsChanged();
    void savingCalendarChanged();
    // A transient message for the window.
    void message(const QString& text);

private:
    void setSavingCalendar(bool saving);

    Itinerary m_itinerary;
    DestinationDirectory m_directory;
    ScheduleEntryListModel* m_stops;
    FileChoice* m_calendarFile;
    bool m_savingCalendar = false;
};
