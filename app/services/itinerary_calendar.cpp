#include "itinerary_calendar.h"

#include "core/failure.h"

#include <QCryptographicHash>
#include <QSaveFile>
#include <QStringView>

#include <libical/ical.h>

#include <memory>

namespace {

// Long enough to say what the plan is; short enough that the name, ".ics" included, stays within
// the 255 bytes most file systems allow even when every character takes three bytes in UTF-8.
constexpr qsizetype maxStemLength = 80;

bool refusedInFileNames(QChar c) {
    return c.category() == QChar::Other_Control || QStringView(u"\\/:*?\"<>|").contains(c);
}

// Windows trims trailing blanks and dots away, and a leading dot hides the file elsewhere.
bool strippedAtEnds(QChar c) {
    return c.isSpace() || c == u'.';
}

QString stripEnds(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && strippedAtEnds(text.at(first)))
        ++first;
    while (last > first && strippedAtEnds(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

// Windows keeps these names for devices whatever extension follows them.
bool isReservedDeviceName(const QString& base) {
    static const QStringList fixed{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL")};
    const QString upper = base.trimmed().toUpper();
    if (fixed.contains(upper))
        return true;
    return upper.size() == 4 && (upper.startsWith(u"COM") || upper.startsWith(u"LPT")) &&
           upper.at(3).isDigit();
}

QString cleanedStem(const QString& text) {
    QString name;
    name.reserve(text.size());
    for (QChar c : text)
        name.append(refusedInFileNames(c) ? u'_' : c);
    name = stripEnds(name);
    if (name.size() > maxStemLength) {
        name.truncate(maxStemLength);
        // Never half of a character outside the basic plane.
        if (name.back().isHighSurrogate())
            name.chop(1);
        name = stripEnds(name);
    }
    const qsizetype dot = name.indexOf(u'.');
    const qsizetype baseEnd = dot < 0 ? name.size() : dot;
    if (isReservedDeviceName(name.left(baseEnd)))
        name.insert(baseEnd, u'_');
    return name;
}

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// A text value as RFC 5545 takes it: line breaks become one "\n" (which the writer escapes), other
// control characters, which TEXT values may not hold, become spaces.
QByteArray textValue(const QString& text) {
    QString value = text;
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (QChar& c : value)
        if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\t')
            c = u' ';
    return value.toUtf8();
}

icaltimetype icalTime(const DateTime& value) {
    const DateTime::Fields fields = value.fields();
    icaltimetype time = icaltime_null_time();
    time.year = int(fields.year);
    time.month = fields.month;
    time.day = fields.day;
    time.hour = fields.hour;
    time.minute = fields.minute;
    time.second = fields.second;
    time.is_date = 0;
    // No zone is a floating time: the same wall-clock time wherever the calendar is opened, as the
    // planner meant it.
    time.zone = value.isUtc() ? icaltimezone_get_utc_timezone() : nullptr;
    return time;
}

// A value in the same form as `reference`, UTC or floating: an event's start and end must agree.
DateTime inFormOf(const DateTime& value, const DateTime& reference) {
    return reference.isUtc() ? value.toUtc() : value.toLocal();
}

QString locationOf(const Destination* destination) {
    if (!destination)
        return {};
    if (destination->location && !destination->location->isEmpty())
        return *destination->location;
    return destination->country;
}

} // namespace

QString calendarFileName(const QString& title, const QString& fallback) {
    // Blanks at the ends go before control characters become "_": a blank title gives the fallback.
    QString stem = cleanedStem(title.trimmed());
    if (stem.isEmpty())
        stem = cleanedStem(fallback.trimmed());
    if (stem.isEmpty())
        stem = QStringLiteral("itinerary");
    return stem + QStringLiteral(".ics");
}

QString itineraryCalendarKey(const Itinerary& itinerary) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // Separators that no title or id can fake, so that different plans never read the same.
    digest.addData(itinerary.title.toUtf8());
    digest.addData(QByteArrayView("\x1d", 1));
    for (const QString& id : itinerary.destinations) {
        digest.addData(id.toUtf8());
        digest.addData(QByteArrayView("\x1f", 1));
    }
    digest.addData(QByteArrayView("\x1d", 1));
    for (const ScheduleEntry& entry : itinerary.schedule) {
        digest.addData(entry.destinationId.toUtf8());
        digest.addData(QByteArrayView("\x1f", 1));
        digest.addData(entry.start.toIsoString().toUtf8());
        digest.addData(QByteArrayView("\x1f", 1));
        digest.addData(entry.end.toIsoString().toUtf8());
        digest.addData(QByteArrayView("\x1e", 1));
    }
    return QString::fromLatin1(digest.result().toHex().left(16));
}

QByteArray itineraryCalendar(const Itinerary& itinerary, const DestinationDirectory& directory,
                             const DateTime& stamp) {
    // libical aborts on its own errors unless told otherwise; a bad value must not end the app.
    icalerror_set_errors_are_fatal(0);

    Component calendar(icalcomponent_new_vcalendar());
    if (!calendar)
        throw Failure(QStringLiteral("Could not create the calendar."));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Voyalo//Itinerary calendar//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));

    const QString key = itineraryCalendarKey(itinerary);
    const icaltimetype stampTime = icalTime(stamp.toUtc());
    for (qsizetype index = 0; index < itinerary.schedule.size(); ++index) {
        const ScheduleEntry& entry = itinerary.schedule.at(index);
        const Destination* destination = directory.find(entry.destinationId);
        icalcomponent* event = icalcomponent_new_vevent();
        icalcomponent_add_component(calendar.get(), event);

        const QByteArray uid = QStringLiteral("%1-%2@voyalo").arg(key).arg(index).toUtf8();
        icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stampTime));
        icalcomponent_add_property(event, icalproperty_new_dtstart(icalTime(entry.start)));
        // An end at or before the start cannot be written as one (the record accepts it); such a
        // stop becomes an event that takes no time.
        const DateTime end = inFormOf(entry.end, entry.start);
        if (end.microsecondsSinceEpoch() > entry.start.microsecondsSinceEpoch())
            icalcomponent_add_property(event, icalproperty_new_dtend(icalTime(end)));

        const QString name =
            destination && !destination->name.isEmpty() ? destination->name : entry.destinationId;
        icalcomponent_add_property(event, icalproperty_new_summary(textValue(name).constData()));
        if (const QString location = locationOf(destination); !location.isEmpty())
            icalcomponent_add_property(event, icalproperty_new_location(textValue(location).constData()));
    }

    char* text = icalcomponent_as_ical_string_r(calendar.get());
    if (!text)
        throw Failure(QStringLiteral("Could not write the calendar: %1")
                          .arg(QString::fromUtf8(icalerror_strerror(icalerrno))));
    const QByteArray result(text);
    icalmemory_free_buffer(text);
    return result;
}

void writeCalendarFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count: through the buffer,
    // Qt 6.4 commits the cut file as if all had gone well.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Failure(file.errorString());
    // A short write is retried for the rest; the write that then fails carries the system's reason.
    for (qsizetype written = 0; written < content.size();) {
        const qint64 count = file.write(content.constData() + written, content.size() - written);
        if (count <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw Failure(reason);
        }
        written += count;
    }
    if (!file.commit())
        throw Failure(file.errorString());
}
