/*
 * Serves the stops of one schedule as rows, joining each entry with its destination by id on every
 * read. Entries and directory arrive together in one reset, while a change of language only
 * refreshes the time ranges. Times leave in three forms: local QDateTimes, exact text and a
 * formatted range; the first and last are built from the calendar fields alone.
 */
#include "schedule_entry_list_model.h"

#include "models/display_text.h"
#include "core/asset_url.h"

ScheduleEntryListModel::ScheduleEntryListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void ScheduleEntryListModel::setEntries(QList<ScheduleEntry> entries, DestinationDirectory directory) {
    const bool countChanges = entries.size() != m_entries.size();
    // Both members change within one reset, so no view reads the new stops against the old
    // directory.
    beginResetModel();
    m_entries = std::move(entries);
    m_directory = std::move(directory);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void ScheduleEntryListModel::setLanguage(const QLocale& language) {
    if (language == m_language)
        return;
    m_language = language;
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {TimeRangeRole});
}

QString ScheduleEntryListModel::timeRange(const ScheduleEntry& entry, const QLocale& language) {
    // Only hour and minute go in, so the date and seconds never show: 09:05 to 17:30 reads "09:05
    // – 17:30" in German, even when the end falls on another day.
    const auto text = [&language](const DateTime& value) {
        const DateTime::Fields f = value.fields();
        return language.toString(QTime(f.hour, f.minute), QLocale::ShortFormat);
    };
    return text(entry.start) + QStringLiteral(" \u2013 ") + text(entry.end);
}

int ScheduleEntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QDateTime ScheduleEntryListModel::wallClock(const DateTime& value) {
    const DateTime::Fields f = value.fields();
    // QTime holds milliseconds, so the division drops the rest: 123456 microseconds become 123.
    return QDateTime(QDate(int(f.year), f.month, f.day),
                     QTime(f.hour, f.minute, f.second, f.microsecond / 1000), Qt::LocalTime);
}

QVariant ScheduleEntryListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ScheduleEntry& entry = m_entries.at(index.row());
    // Null when the directory does not know the id; each case that reads the destination tests it
    // first.
    const Destination* destination = m_directory.find(entry.destinationId);
    switch (role) {
    case DestinationIdRole:
        return entry.destinationId;
    case Qt::DisplayRole:
    case NameRole:
        return displayText(destination ? destination->name : entry.destinationId, TextLines::One, 160);
    case LocationTextRole:
        // The country steps in only when location holds no value; a location that is present but
        // empty is shown as empty.
        return destination ? displayText(destination->location.value_or(destination->country), TextLines::One, 160)
                           : QString();
    case ImageUrlRole:
        // An address that does not resolve gives empty text, just as an unknown destination does,
        // and HasImageRole is then false by the same test.
        return destination ? resolveAssetUrl(destination->imageUrl).value_or(QString())
                           : QString();
    case HasImageRole:
        return destination && resolveAssetUrl(destination->imageUrl).has_value();
    case StartRole:
        return wallClock(entry.start);
    case EndRole:
        return wallClock(entry.end);
    case StartTextRole:
        return entry.start.toIsoString();
    case EndTextRole:
        return entry.end.toIsoString();
    case TimeRangeRole:
        return timeRange(entry, m_language);
    case HasConnectorRole:
        return index.row() > 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScheduleEntryListModel::roleNames() const {
    return {
        {DestinationIdRole, "destinationId"},
        {NameRole, "name"},
        {LocationTextRole, "locationText"},
        {ImageUrlRole, "imageUrl"},
        {HasImageRole, "hasImage"},
        {StartRole, "start"},
        {EndRole, "end"},
        {StartTextRole, "startText"},
        {EndTextRole, "endText"},
        {TimeRangeRole, "timeRange"},
        {HasConnectorRole, "hasConnector"},
    };
}
