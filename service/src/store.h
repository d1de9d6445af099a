// Persistent state of the service in one SQLite database (WAL mode): the catalogue, travellers, session
// tokens and itineraries. Every statement is prepared with bound parameters. One connection serves the
// whole process and a mutex serialises its use, so concurrent requests never meet SQLITE_BUSY inside the
// process; the busy timeout covers a second process that opens the same file.
#pragma once

#include "catalogue.h"

#include <functional>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace voyalo {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what, int code = 0)
        : std::runtime_error(what)
        , m_code(code) {}
    // SQLite's extended result code, 0 when none applies.
    int code() const { return m_code; }
    // The disk is full or failing (or a file-size limit is reached): nothing can be written for now.
    bool storageUnavailable() const;

private:
    int m_code;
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

// Why a new name cannot be registered: it is taken, or it looks like one taken.
enum class NameClash { Same, LookAlike };

class Store {
public:
    // Opens (creating when needed) the database file and brings its schema up to date.
    // nameKey folds a user name for comparison, nameSkeleton gives what it looks like; names stored
    // before either existed get theirs on opening.
    Store(const std::filesystem::path& file, std::function<std::string(const std::string&)> nameKey,
          std::function<std::string(const std::string&)> nameSkeleton);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Writes the built-in catalogue (insert or update by id) and reads the whole catalogue back.
    std::vector<Destination> syncCatalogue(const std::vector<Destination>& seed);

    // Whether a name is taken: the same name or key, or another name with the same skeleton.
    std::optional<NameClash> nameTaken(const std::string& username, const std::string& nameKey,
                                       const std::string& skeleton);
    // The new user's id, or why the name cannot be had (checked again, in one step with the insert).
    std::variant<std::int64_t, NameClash> createUser(const std::string& username, const std::string& nameKey,
                                                     const std::string& skeleton,
                                                     const std::optional<std::string>& email,
                                                     const std::string& passwordHash, std::int64_t nowMs);
    // Id and password hash of a user: the one registered under exactly this name, else the oldest whose
    // name folds to this key (accounts from before names were folded may share one).
    std::optional<std::pair<std::int64_t, std::string>> credentials(const std::string& username,
                                                                    const std::string& nameKey);

    void addToken(const std::vector<unsigned char>& tokenHash, std::int64_t userId, std::int64_t expiresAtMs);
    // The user holding an unexpired token with this hash.
    std::optional<User> userForToken(const std::vector<unsigned char>& tokenHash, std::int64_t nowMs);
    void removeExpiredTokens(std::int64_t nowMs);
    void removeToken(const std::vector<unsigned char>& tokenHash);

    // The stored itinerary, or nothing when the user already keeps maxPerUser of them.
    std::optional<Itinerary> createItinerary(const User& user, const std::string& title,
                                             const std::vector<std::int64_t>& destinations,
                                             const std::vector<ScheduleEntry>& schedule, std::int64_t nowMs,
                                             std::size_t maxPerUser);
    // A user's itineraries in creation order.
    std::vector<Itinerary> itineraries(const User& user);
    // The destination ids of all of a user's itineraries, repeats included.
    std::vector<std::int64_t> chosenDestinations(std::int64_t userId);

private:
    void migrate();

    std::optional<NameClash> nameTakenLocked(const std::string& username, const std::string& nameKey,
                                             const std::string& skeleton);

    std::function<std::string(const std::string&)> m_nameKey;
    std::function<std::string(const std::string&)> m_nameSkeleton;
    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
};

} // namespace voyalo
