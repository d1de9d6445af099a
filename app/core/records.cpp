/*
 * Turns the service's JSON into destinations and itineraries, and schedule entries back into JSON.
 * Small helpers read one member each and set the policy: a missing or null member gives an empty
 * value, a scalar of another type becomes its text, and a wrong container raises a Body failure.
 * An itinerary drops schedule entries that lack usable values, but refuses the whole answer if one
 * is not an object.
 */
#include "records.h"

#include "core/failure.h"

namespace {

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

void requireObject(const Json& value, const char* what) {
    if (!value.is_object())
        throw Failure::body(QStringLiteral("FormatException: expected a JSON object for %1, got %2")
                                .arg(QLatin1String(what), QLatin1String(value.type_name())));
}

// The member's value, or nullptr when it is missing or null.
const Json* member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Returns the same reference it was given, so the result lives only as long as the value passed
// in.
const Json& requireArray(const Json& value, const char* key) {
    if (!value.is_array())
        throw Failure::body(QStringLiteral("FormatException: expected a JSON array for \"%1\", got %2")
                                .arg(QLatin1String(key), QLatin1String(value.type_name())));
    return value;
}

QString textOr(const Json& object, const char* key, QString fallback = {}) {
    const Json* value = member(object, key);
    return value ? jsonTextForm(*value) : fallback;
}

// An empty string counts as absent too, so a caller that gets a value never has to test it for
// emptiness.
std::optional<QString> optionalText(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value)
        return std::nullopt;
    QString text = jsonTextForm(*value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QStringList textList(const Json& object, const char* key) {
    QStringList list;
    // A missing or null list is simply empty; only a present value of another type throws.
    if (const Json* value = member(object, key)) {
        requireArray(*value, key);
        list.reserve(qsizetype(value->size()));
        for (const Json& element : *value)
            list.append(jsonTextForm(element));
    }
    return list;
}

} // namespace

// A string is taken without its quotes; other values give their JSON source text, so an id sent as
// 42 reads as "42" and true as "true".
QString jsonTextForm(const Json& value) {
    if (value.is_string())
        return fromUtf8(value.get_ref<const std::string&>());
    return fromUtf8(value.dump());
}

Destination Destination::fromJson(const Json& object) {
    requireObject(object, "a destination");
    Destination d;
    d.tags = textList(object, "tags");
    d.id = textOr(object, "id");
    d.name = textOr(object, "name");
    d.country = textOr(object, "country");
    d.imageUrl = optionalText(object, "image_url");
    d.description = optionalText(object, "description");
    d.location = optionalText(object, "location");
    return d;
}

std::optional<ScheduleEntry> ScheduleEntry::fromJson(const Json& object) {
    if (!object.is_object())
        return std::nullopt;
    // A missing time reads as empty text, which parse() rejects, so absent and malformed times end
    // in the same check below.
    const auto start = DateTime::parse(textOr(object, "start"));
    const auto end = DateTime::parse(textOr(object, "end"));
    QString destinationId = textOr(object, "destination_id");
    if (!start || !end || destinationId.isEmpty())
        return std::nullopt;
    return ScheduleEntry{std::move(destinationId), *start, *end};
}

Json ScheduleEntry::toJson() const {
    Json json = Json::object();
    json["destination_id"] = destinationId.toStdString();
    // UTC times are written with "Z" and local ones without a zone, which is how parse() tells
    // them apart when reading them back.
    json["start"] = start.toIsoString().toStdString();
    json["end"] = end.toIsoString().toStdString();
    return json;
}

Itinerary Itinerary::fromJson(const Json& object) {
    requireObject(object, "an itinerary");
    const Json* schedule = member(object, "schedule");
    if (schedule) {
        requireArray(*schedule, "schedule");
        // Checks the shape of all entries before any is converted. ScheduleEntry::fromJson reports
        // a non-object only as no value, so without this pass such an entry would vanish silently
        // instead of raising a failure.
        for (const Json& element : *schedule)
            requireObject(element, "a schedule entry");
    }
    Itinerary it;
    it.title = textOr(object, "title");
    it.destinations = textList(object, "destinations");
    if (schedule) {
        // Entries without a destination id or with an unreadable time are left out, and the rest
        // keep their order: three entries with a bad second one give the first and third.
        for (const Json& element : *schedule)
            if (auto entry = ScheduleEntry::fromJson(element))
                it.schedule.append(std::move(*entry));
    }
    return it;
}
