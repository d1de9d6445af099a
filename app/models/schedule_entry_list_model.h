#pragma once

#include "models/destination_directory.h"
#include "core/records.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QLocale>

// The timed stops of one itinerary as its timeline shows them, each with its destination looked up
// in the directory of loaded destinations. An unknown destination is no error: its id stands in
// for the name, the place is empty and there is no picture.
class ScheduleEntryListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        DestinationIdRole = Qt::UserRole + 1,
        // the destination's name, or the id for an unknown destination
        NameRole,
        // location, else country, else empty
        LocationTextRole,
        ImageUrlRole,
        HasImageRole,
        // The times as read from the service, as wall-clock QDateTimes in the local zone: a QML
        // Date shows local fields, and the timeline shows the hour and minute as they were
        // written, whatever zone they were written in.
        StartRole,
        EndRole,
        // the exact values in their date-time text
        StartTextRole,
        EndTextRole,
        // "start – end", each as its hour and minute in the language's short time format
        TimeRangeRole,
        // whether a travel connector leads to this stop (every stop but the first)
        HasConnectorRole,
    };
    Q_ENUM(Role)

    explicit ScheduleEntryListModel(QObject* parent = nullptr);

    void setEntries(QList<ScheduleEntry> entries, DestinationDirectory directory);
    const QList<ScheduleEntry>& entries() const { return m_entries; }
    // The language the time ranges are written in; English until set.
    void setLanguage(const QLocale& language);
    // The hour and minute as they were written, in the language's short time format: no zone
    // conversion, and the platform's 12/24-hour choice does not apply.
    static QString timeRange(const ScheduleEntry& entry, const QLocale& language);
    int count() const { return int(m_entries.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A point in time with its calendar fields kept and its zone dropped (milliseconds only).
    static QDateTime wallClock(const DateTime& value);

Q_SIGNALS:
    void countChanged();

private:
    QList<ScheduleEntry> m_entries;
    DestinationDirectory m_directory;
    QLocale m_language{QLocale::English};
};
