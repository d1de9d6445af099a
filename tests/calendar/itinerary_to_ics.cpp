// Writes the calendar file of one itinerary, for the calendar round-trip test: reads a JSON file
// holding "itinerary" (as the service sends it) and "destinations" (the catalogue), and writes
// the .ics file the detail page would save.
//   itinerary_to_ics INPUT.json OUTPUT.ics
#include "models/destination_directory.h"
#include "core/records.h"
#include "services/clock.h"
#include "core/failure.h"
#include "services/itinerary_calendar.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: itinerary_to_ics INPUT.json OUTPUT.ics\n");
        return 2;
    }
    try {
        QFile input(QString::fromLocal8Bit(argv[1]));
        if (!input.open(QIODevice::ReadOnly))
            throw Failure(input.errorString());
        const Json document = Json::parse(input.readAll().toStdString());
        const Itinerary itinerary = Itinerary::fromJson(document.at("itinerary"));
        QList<Destination> destinations;
        for (const Json& destination : document.at("destinations"))
            destinations.append(Destination::fromJson(destination));
        writeCalendarFile(QString::fromLocal8Bit(argv[2]),
                          itineraryCalendar(itinerary, DestinationDirectory(destinations), Clock::now()));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "itinerary_to_ics: %s\n", failure.what());
        return 1;
    }
    return 0;
}
