#pragma once

#include "core/date_time.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

// The text form of a JSON value: a string unchanged, a number in decimal, anything else in its
// compact JSON rendering.
QString jsonTextForm(const Json& value);

// A place a traveller can visit, read leniently from the service's JSON.
struct Destination {
    QString id;
    QString name;
    QString country;
    QStringList tags;
    std::optional<QString> imageUrl;
    std::optional<QString> description;
    std::optional<QString> location;

    // Throws a Body failure when the value is not an object or "tags" is not an array.
    static Destination fromJson(const Json& object);
    bool operator==(const Destination&) const = default;
};

// One timed stop of a plan.
struct ScheduleEntry {
    QString destinationId;
    DateTime start;
    DateTime end;

    // Nothing when the object has no destination id or a start or end that does not parse.
    static std::optional<ScheduleEntry> fromJson(const Json& object);
    // Exactly "destination_id", "start", "end", in this order.
    Json toJson() const;
    bool operator==(const ScheduleEntry&) const = default;
};

// A stored plan. The service's "id" and "user" members are not kept.
struct Itinerary {
    QString title;
    QStringList destinations;
    QList<ScheduleEntry> schedule;

    // Throws a Body failure when "destinations" or "schedule" is not an array, or a schedule element
    // is not an object.
    static Itinerary fromJson(const Json& object);
    bool operator==(const Itinerary&) const = default;
};
