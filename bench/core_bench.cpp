// Costs of the work the client does on every list it shows and every plan it saves: reading the
// service's JSON into records, laying out a schedule, and the date-time text both ways.

#include "core/records.h"
#include "core/date_time.h"
#include "services/itinerary_scheduler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds the whole array in memory and serializes it once. Ids run from 0 to count - 1, and the
// 400-character description makes up most of each record's text.
std::string destinationsJson(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Json d;
        d["id"] = i;
        d["name"] = "Place " + std::to_string(i);
        d["country"] = "Cameroon";
        d["location"] = "Yaoundé";
        d["description"] = std::string(400, 'x');
        d["tags"] = Json::array({"nature", "view", "history"});
        d["image_url"] = "/static/images/place-" + std::to_string(i) + ".png";
        list.push_back(d);
    }
    return list.dump();
}

void ReadDestinations(benchmark::State& state) {
    // Built before the loop, so only parsing and the conversion to records are timed.
    const std::string body = destinationsJson(int(state.range(0)));
    for (auto _ : state) {
        const Json parsed = Json::parse(body);
        QList<Destination> destinations;
        // Reserving up front keeps regrowth of the list out of the figure.
        destinations.reserve(qsizetype(parsed.size()));
        for (const Json& item : parsed)
            destinations.append(Destination::fromJson(item));
        benchmark::DoNotOptimize(destinations);
    }
    // Both counters are totals over all iterations; the library divides them by the elapsed time
    // to get rates.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * qint64(body.size()));
}
// Two sizes, so that the items-per-second rates show whether the cost per record changes with the
// length of the list.
BENCHMARK(ReadDestinations)->Arg(16)->Arg(1000);

void GenerateSchedule(benchmark::State& state) {
    QStringList ids;
    for (int i = 0; i < state.range(0); ++i)
        ids << QString::number(i);
    // Dereferenced unchecked, so these constant fields must stay ones that fromFields accepts.
    const DateTime start = *DateTime::fromFields(2026, 12, 15, 9, 0, 0, 0, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(generateSchedule(ids, start, std::chrono::hours(12)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(GenerateSchedule)->Arg(7)->Arg(100);

void ScheduleEntryToJson(benchmark::State& state) {
    // The schedule is made once outside the loop; the timing covers only the conversion of its
    // entries and the dump.
    const auto schedule = generateSchedule({"1", "2", "3", "4", "5", "6", "7"},
                                           *DateTime::fromFields(2026, 12, 15, 9, 0, 0, 0, false),
                                           std::chrono::hours(12));
    for (auto _ : state) {
        Json body = Json::array();
        for (const ScheduleEntry& entry : schedule)
            body.push_back(entry.toJson());
        // Dumping inside the loop counts the writing of the text too, not just the building of the
        // JSON tree.
        benchmark::DoNotOptimize(body.dump());
    }
}
BENCHMARK(ScheduleEntryToJson);

void ParseDateTime(benchmark::State& state) {
    // Two shapes of input: six fraction digits with no zone, and three fraction digits with a Z.
    const QString local = QStringLiteral("2026-12-15T09:30:00.000123");
    const QString utc = QStringLiteral("2026-12-15T09:30:00.000Z");
    for (auto _ : state) {
        benchmark::DoNotOptimize(DateTime::parse(local));
        benchmark::DoNotOptimize(DateTime::parse(utc));
    }
    // Each pass parses two texts, hence twice the iterations.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(ParseDateTime);

void WriteDateTime(benchmark::State& state) {
    // The two values differ in the flag and in their last three digits.
    const DateTime local(1'765'787'400'000'123, false);
    const DateTime utc(1'765'787'400'000'000, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(local.toIsoString());
        benchmark::DoNotOptimize(utc.toIsoString());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(WriteDateTime);

} // namespace

BENCHMARK_MAIN();
