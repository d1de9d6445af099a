// Persistent state of the service in one SQLite database (WAL mode): the catalogue, travellers, session
// tokens and itineraries. Every statement is prepared with bound parameters. One connection serves the
// whole process and a mutex serialises its use, so concurrent requests never meet SQLITE_BUSY inside the
// process; the busy timeout covers a second process that opens the same file.
#pragma once

#include "catalogue.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace voyalo {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct User {
    std::int64_t id = 0;
    std::string username;
};

struct ScheduleEntry {
    std::string destinationId; // texts exactly as received
    std::string start;
    std::string end;
};

struct Itinerary {
    std::int64_t id = 0;
    std::string user;
    std::string title;
    std::vector<std::int64_t> destinations;
    std::vector<ScheduleEntry> schedule;
};

class Store {
public:
    // Opens (creating when needed) the database file and brings its schema up to date.
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Writes the built-in catalogue (insert or update by id) and reads the whole catalogue back.
    std::vector<Destination> syncCatalogue(const std::vector<Destination>& seed);

    // The new user's id, or nothing when the name is taken.
    std::optional<std::int64_t> createUser(const std::string& username,
                                           const std::optional<std::string>& email,
                                           const std::string& passwordHash, std::int64_t nowMs);
    // Id and password hash of a user.
    std::optional<std::pair<std::int64_t, std::string>> credentials(const std::string& username);

    void addToken(const std::vector<unsigned char>& tokenHash, std::int64_t userId, std::int64_t expiresAtMs);
    // The user holding an unexpired token with this hash.
    std::optional<User> userForToken(const std::vector<unsigned char>& tokenHash, std::int64_t nowMs);
    void removeExpiredTokens(std::int64_t nowMs);

    Itinerary createItinerary(const User& user, const std::string& title,
                              const std::vector<std::int64_t>& destinations,
                              const std::vector<ScheduleEntry>& schedule, std::int64_t nowMs);
    // A user's itineraries in creation order.
    std::vector<Itinerary> itineraries(const User& user);
    // The destination ids of all of a user's itineraries, repeats included.
    std::vector<std::int64_t> chosenDestinations(std::int64_t userId);

private:
    void migrate();

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

} // namespace voyalo
