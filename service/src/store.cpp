/*
 * Keeps the service's destinations, users, tokens and itineraries in one SQLite database, over a
 * single connection that the public methods share under m_mutex. The constructor opens the file,
 * sets the connection up and brings the schema to the current version before any other call can
 * run. Each method then prepares its own Statement, binds values, steps through rows and lets the
 * destructor finalise it. Writes of several rows go through Transaction, so they land together or
 * not at all. Constraint errors come back to the caller as result codes; other SQLite failures
 * leave as StoreError.
 */
#include "store.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <map>
#include <utility>

namespace voyalo {
namespace {

constexpr int schemaVersion = 3;

// A null handle is what SQLite leaves when it cannot allocate the connection, hence the
// out-of-memory text and code. Call it right after the failing call, since a later call on the
// same connection replaces the message and code.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"),
                     db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM);
}

// A prepared statement with positional parameters, finalised on destruction.
class Statement {
public:
    // When preparing fails the destructor does not run, but SQLite has then left m_stmt null, so
    // nothing leaks. Only the first statement in the text is compiled; scripts of several go
    // through exec().
    Statement(sqlite3* db, const char* sql)
        : m_db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            fail(db, "prepare");
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    // A copy would finalise the same sqlite3_stmt twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameter numbers start at 1, as in ?1, while the column numbers of the readers below start
    // at 0. Each overload returns the statement so that calls can be chained. A statement that has
    // been stepped must be reset before it is bound again, or SQLite refuses the bind.
    Statement& bind(int index, std::int64_t value) {
        check(sqlite3_bind_int64(m_stmt, index, value));
        return *this;
    }
    Statement& bind(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. Callers rely on this when
        // they pass a temporary, such as the dumped tags or a freshly computed name key, which is
        // gone before the statement runs.
        check(
            sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, const std::optional<std::string>& value) {
        if (value)
            return bind(index, *value);
        // An absent value is stored as NULL, not as an empty text, so optionalText() can tell the
        // two apart when reading back.
        check(sqlite3_bind_null(m_stmt, index));
        return *this;
    }
    Statement& bind(int index, const std::vector<unsigned char>& blob) {
        check(sqlite3_bind_blob(m_stmt, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT));
        return *this;
    }

    // Advances to the next row; false when done.
    bool step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail(m_db, "step");
    }
    // Runs a statement that returns no rows; returns the result code (SQLITE_DONE or a constraint error).
    int run() {
        const int rc = sqlite3_step(m_stmt);
        // With extended codes on, a constraint error carries its kind in the higher bits: a unique
        // violation is 2067, and 2067 & 0xFF is 19, SQLITE_CONSTRAINT. Those codes are returned
        // for the caller to judge; a caller that ignores the result also ignores the violation.
        if (rc != SQLITE_DONE && (rc & 0xFF) != SQLITE_CONSTRAINT)
            fail(m_db, "run");
        // Ends the execution, so the statement holds no lock and can be run again. The result code
        // was taken beforehand.
        sqlite3_reset(m_stmt);
        return rc;
    }
    // Clearing the bindings as well keeps a value of the previous row from carrying over into a
    // parameter the next row leaves unbound.
    void reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    // Copies the value, because SQLite's pointer lasts only until the next step, reset or
    // finalise. The length comes from the byte count, so a text with a zero byte inside stays
    // whole. NULL reads as an empty string; use optionalText() where the difference matters.
    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
                 : std::string();
    }
    std::optional<std::string> optionalText(int column) const {
        if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL)
            return std::nullopt;
        return text(column);
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK)
            fail(m_db, "bind");
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Runs one or more statements whose rows, if any, are dropped. SQLite allocates the error message,
// so it is copied and freed before the throw.
void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw StoreError(std::string("exec: ") + text, sqlite3_extended_errcode(db));
    }
}

// BEGIN IMMEDIATE ... COMMIT, rolled back when left by an exception.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the work. If this throws, no transaction was opened and the destructor
    // does not run.
    explicit Transaction(sqlite3* db)
        : m_db(db) {
        exec(m_db, "BEGIN IMMEDIATE");
    }
    // Calls SQLite directly and ignores the result, because exec() could throw while another
    // exception is already unwinding the stack. An early return without commit() is rolled back
    // too.
    ~Transaction() {
        if (!m_done)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        exec(m_db, "COMMIT");
        // Set only after COMMIT succeeded; when it throws, the destructor still rolls back.
        m_done = true;
    }

private:
    sqlite3* m_db;
    bool m_done = false;
};

} // namespace

// Tells a full disk, an I/O error or a file that cannot be opened from every other failure. The
// mask drops the extended part: a failed write is 778, and 778 & 0xFF is 10, SQLITE_IOERR.
bool StoreError::storageUnavailable() const {
    const int primary = m_code & 0xFF;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
}

// The two functions must give the same results as those behind the keys and skeletons later passed
// to nameTaken(), createUser() and credentials(), since migrate() uses them to fill in the older
// rows those are compared with.
Store::Store(const std::filesystem::path& file, std::function<std::string(const std::string&)> nameKey,
             std::function<std::string(const std::string&)> nameSkeleton)
    : m_nameKey(std::move(nameKey))
    , m_nameSkeleton(std::move(nameSkeleton)) {
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use it at
    // once. Every method that touches m_db after construction has to hold m_mutex.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        // SQLite usually hands out a handle even when opening fails, and it must still be closed;
        // closing a null one does nothing. The message is read first because it belongs to the
        // handle.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError("cannot open " + file.string() + ": " + message);
    }
    try {
        // Set first, so that the switch to WAL and the migration also wait up to five seconds for
        // a lock held by another connection.
        sqlite3_busy_timeout(m_db, 5000);
        sqlite3_extended_result_codes(m_db, 1);
        {
            Statement wal(m_db, "PRAGMA journal_mode=WAL");
            if (!wal.step() || wal.text(0) != "wal")
                throw StoreError("cannot switch " + file.string() + " to WAL mode");
        }
        // Every commit reaches the disk before the request is answered.
        exec(m_db, "PRAGMA synchronous=FULL");
        // SQLite sets this per connection, and ignores it inside a transaction, so it comes before
        // migrate(). The cascading deletes and the check of destination ids in createItinerary()
        // depend on it.
        exec(m_db, "PRAGMA foreign_keys=ON");
        migrate();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the connection is closed here.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

Store::~Store() {
    if (m_db)
        sqlite3_close(m_db);
}

// Brings the schema forward one step at a time in a single transaction. A new file reports version
// 0 and runs all three steps; one at version 1 runs the last two. Any failure rolls back to the
// old schema and version. A released step should stay as it is, because databases past it will not
// run it again.
void Store::migrate() {
    Statement version(m_db, "PRAGMA user_version");
    const int current = version.step() ? static_cast<int>(version.integer(0)) : 0;
    if (current == schemaVersion)
        return;
    if (current > schemaVersion)
        throw StoreError("the database was written by a newer version of the service");
    Transaction tx(m_db);
    if (current < 1)
        exec(m_db, R"sql(
        CREATE TABLE destinations (
            id INTEGER PRIMARY KEY,
            name TEXT NOT NULL,
            country TEXT NOT NULL,
            location TEXT,
            description TEXT,
            tags TEXT NOT NULL,            -- JSON array of texts
            image_url TEXT,
            featured_rank INTEGER NOT NULL
        );
        CREATE TABLE users (
            id INTEGER PRIMARY KEY,
            username TEXT NOT NULL UNIQUE,
            email TEXT,
            password_hash TEXT NOT NULL,   -- argon2id, encoded with its parameters and salt
            created_at_ms INTEGER NOT NULL
        );
        CREATE TABLE tokens (
            token_hash BLOB PRIMARY KEY,   -- hash of the bearer token; the token itself is never stored
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            expires_at_ms INTEGER NOT NULL
        );
        CREATE INDEX tokens_by_expiry ON tokens(expires_at_ms);
        CREATE TABLE itineraries (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            title TEXT NOT NULL,
            created_at_ms INTEGER NOT NULL
        );
        CREATE INDEX itineraries_by_user ON itineraries(user_id, id);
        CREATE TABLE itinerary_destinations (
            itinerary_id INTEGER NOT NULL REFERENCES itineraries(id) ON DELETE CASCADE,
            position INTEGER NOT NULL,
            destination_id INTEGER NOT NULL REFERENCES destinations(id),
            PRIMARY KEY (itinerary_id, position)
        );
        CREATE TABLE schedule_entries (
            itinerary_id INTEGER NOT NULL REFERENCES itineraries(id) ON DELETE CASCADE,
            position INTEGER NOT NULL,
            destination_id TEXT NOT NULL,
            start TEXT NOT NULL,
            end TEXT NOT NULL,
            PRIMARY KEY (itinerary_id, position)
        );
    )sql");
    if (current < 2) {
        // Names are compared folded (case, Unicode form, spaces); the key of every older name is filled
        // in here. Older names that fold alike keep their accounts, so the key is not unique.
        exec(m_db, "ALTER TABLE users ADD COLUMN name_key TEXT NOT NULL DEFAULT ''");
        // The names are collected first and the select is finalised before the updates start, so
        // the table is not changed while it is being read. A new database has no users yet, and
        // the loop does nothing.
        std::vector<std::pair<std::int64_t, std::string>> names;
        {
            Statement select(m_db, "SELECT id, username FROM users");
            while (select.step())
                names.emplace_back(select.integer(0), select.text(1));
        }
        Statement update(m_db, "UPDATE users SET name_key = ?2 WHERE id = ?1");
        for (const auto& [id, name] : names) {
            update.reset();
            update.bind(1, id).bind(2, m_nameKey(name));
            update.run();
        }
        exec(m_db, "CREATE INDEX users_by_name_key ON users(name_key)");
    }
    if (current < 3) {
        // New names may not look like a stored one; the skeleton of every older name is filled in here.
        // Older names may share one, so it is not unique either.
        exec(m_db, "ALTER TABLE users ADD COLUMN name_skeleton TEXT NOT NULL DEFAULT ''");
        std::vector<std::pair<std::int64_t, std::string>> names;
        {
            Statement select(m_db, "SELECT id, username FROM users");
            while (select.step())
                names.emplace_back(select.integer(0), select.text(1));
        }
        Statement update(m_db, "UPDATE users SET name_skeleton = ?2 WHERE id = ?1");
        for (const auto& [id, name] : names) {
            update.reset();
            update.bind(1, id).bind(2, m_nameSkeleton(name));
            update.run();
        }
        exec(m_db, "CREATE INDEX users_by_name_skeleton ON users(name_skeleton)");
    }
    exec(m_db, "PRAGMA user_version=3");
    tx.commit();
}

// Inserts or updates each seed entry by id, then returns the whole table in id order. Rows missing
// from the seed are kept and returned too, since saved itineraries may refer to them. The lock
// covers both halves, so the result matches what was just written.
std::vector<Destination> Store::syncCatalogue(const std::vector<Destination>& seed) {
    std::lock_guard lock(m_mutex);
    {
        Transaction tx(m_db);
        Statement upsert(m_db, R"sql(
            INSERT INTO destinations (id, name, country, location, description, tags, image_url, featured_rank)
            VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)
            ON CONFLICT(id) DO UPDATE SET name = excluded.name, country = excluded.country,
                location = excluded.location, description = excluded.description, tags = excluded.tags,
                image_url = excluded.image_url, featured_rank = excluded.featured_rank
        )sql");
        for (const auto& d : seed) {
            upsert.reset();
            upsert.bind(1, d.id)
                .bind(2, d.name)
                .bind(3, d.country)
                .bind(4, d.location)
                .bind(5, d.description)
                .bind(6, nlohmann::json(d.tags).dump())
                .bind(7, d.imageUrl)
                .bind(8, static_cast<std::int64_t>(d.featuredRank));
            upsert.run();
        }
        tx.commit();
    }
    std::vector<Destination> all;
    Statement select(m_db, "SELECT id, name, country, location, description, tags, image_url, featured_rank "
                           "FROM destinations ORDER BY id");
    while (select.step()) {
        Destination d;
        d.id = select.integer(0);
        d.name = select.text(1);
        d.country = select.text(2);
        d.location = select.optionalText(3);
        d.description = select.optionalText(4);
        d.tags = nlohmann::json::parse(select.text(5)).get<std::vector<std::string>>();
        d.imageUrl = select.optionalText(6);
        d.featuredRank = static_cast<int>(select.integer(7));
        all.push_back(std::move(d));
    }
    return all;
}

// The caller must hold m_mutex. The exact name is tested beside the key, and both before the
// skeleton, so a name that matches in both ways is reported as Same and not as LookAlike.
std::optional<NameClash> Store::nameTakenLocked(const std::string& username, const std::string& nameKey,
                                                const std::string& skeleton) {
    Statement same(m_db, "SELECT 1 FROM users WHERE name_key = ?1 OR username = ?2");
    same.bind(1, nameKey).bind(2, username);
    if (same.step())
        return NameClash::Same;
    Statement alike(m_db, "SELECT 1 FROM users WHERE name_skeleton = ?1");
    alike.bind(1, skeleton);
    if (alike.step())
        return NameClash::LookAlike;
    return std::nullopt;
}

// The answer can be out of date as soon as the lock is released, so it does not reserve the name;
// createUser() checks again.
std::optional<NameClash> Store::nameTaken(const std::string& username, const std::string& nameKey,
                                          const std::string& skeleton) {
    std::lock_guard lock(m_mutex);
    return nameTakenLocked(username, nameKey, skeleton);
}

std::variant<std::int64_t, NameClash> Store::createUser(const std::string& username,
                                                        const std::string& nameKey,
                                                        const std::string& skeleton,
                                                        const std::optional<std::string>& email,
                                                        const std::string& passwordHash, std::int64_t nowMs) {
    std::lock_guard lock(m_mutex);
    // The mutex makes this check and the insert one step for this process.
    if (const auto clash = nameTakenLocked(username, nameKey, skeleton))
        return *clash;
    Statement insert(m_db, "INSERT INTO users (username, email, password_hash, created_at_ms, name_key, "
                           "name_skeleton) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.bind(1, username)
        .bind(2, email)
        .bind(3, passwordHash)
        .bind(4, nowMs)
        .bind(5, nameKey)
        .bind(6, skeleton);
    // Another process can add the same username after the check above. The unique column then
    // refuses this insert, and the caller gets the same answer as if the check had found it.
    if (insert.run() != SQLITE_DONE)
        return NameClash::Same; // the unique constraint on the name
    return sqlite3_last_insert_rowid(m_db);
}

// Several older accounts can share a key, so the order decides. The comparison is 1 for an exact
// username and sorts first, then the lowest id wins. With "Ana" as id 4 and "ana" as id 9 under
// one key, "ana" finds 9 and "ANA" finds 4. The password itself is checked by the caller.
std::optional<std::pair<std::int64_t, std::string>> Store::credentials(const std::string& username,
                                                                       const std::string& nameKey) {
    std::lock_guard lock(m_mutex);
    Statement select(m_db, "SELECT id, password_hash FROM users WHERE username = ?1 OR name_key = ?2 "
                           "ORDER BY username = ?1 DESC, id LIMIT 1");
    select.bind(1, username).bind(2, nameKey);
    if (!select.step())
        return std::nullopt;
    return std::make_pair(select.integer(0), select.text(1));
}

void Store::addToken(const std::vector<unsigned char>& tokenHash, std::int64_t userId,
                     std::int64_t expiresAtMs) {
    std::lock_guard lock(m_mutex);
    Statement insert(m_db, "INSERT INTO tokens (token_hash, user_id, expires_at_ms) VALUES (?1, ?2, ?3)");
    insert.bind(1, tokenHash).bind(2, userId).bind(3, expiresAtMs);
    // Every constraint error ends here: a hash already stored, and also a user id that does not
    // exist.
    if (insert.run() != SQLITE_DONE)
        throw StoreError("token collision");
}

// A token counts only while its expiry lies after nowMs. One that expires at 5000 is accepted at
// 4999 and refused at 5000, the moment from which removeExpiredTokens() deletes it. Refusal
// therefore does not depend on when the cleanup runs.
std::optional<User> Store::userForToken(const std::vector<unsigned char>& tokenHash, std::int64_t nowMs) {
    std::lock_guard lock(m_mutex);
    Statement select(m_db,
                     "SELECT users.id, users.username FROM tokens JOIN users ON users.id = tokens.user_id "
                     "WHERE tokens.token_hash = ?1 AND tokens.expires_at_ms > ?2");
    select.bind(1, tokenHash).bind(2, nowMs);
    if (!select.step())
        return std::nullopt;
    return User{select.integer(0), select.text(1)};
}

void Store::removeExpiredTokens(std::int64_t nowMs) {
    std::lock_guard lock(m_mutex);
    Statement remove(m_db, "DELETE FROM tokens WHERE expires_at_ms <= ?1");
    remove.bind(1, nowMs);
    remove.run();
}

// An unknown hash deletes nothing and is not an error.
void Store::removeToken(const std::vector<unsigned char>& tokenHash) {
    std::lock_guard lock(m_mutex);
    Statement remove(m_db, "DELETE FROM tokens WHERE token_hash = ?1");
    remove.bind(1, tokenHash);
    remove.run();
}

// Stores the itinerary with its destinations and schedule, or nothing at all. An empty result
// means the user already has maxPerUser itineraries; failures throw, and the transaction is rolled
// back in both cases.
std::optional<Itinerary> Store::createItinerary(const User& user, const std::string& title,
                                                const std::vector<std::int64_t>& destinations,
                                                const std::vector<ScheduleEntry>& schedule,
                                                std::int64_t nowMs, std::size_t maxPerUser) {
    std::lock_guard lock(m_mutex);
    Transaction tx(m_db);
    {
        // Counted inside the transaction, which already holds the write lock, so no other writer
        // can add an itinerary between the count and the insert. With a limit of 3, the third is
        // stored and the fourth refused.
        Statement count(m_db, "SELECT COUNT(*) FROM itineraries WHERE user_id = ?1");
        count.bind(1, user.id);
        if (count.step() && static_cast<std::size_t>(count.integer(0)) >= maxPerUser)
            return std::nullopt;
    }
    Statement insert(m_db, "INSERT INTO itineraries (user_id, title, created_at_ms) VALUES (?1, ?2, ?3)");
    insert.bind(1, user.id).bind(2, title).bind(3, nowMs);
    if (insert.run() != SQLITE_DONE)
        fail(m_db, "insert itinerary");
    // Read at once, because the inserts below change the connection's last row id.
    const std::int64_t id = sqlite3_last_insert_rowid(m_db);

    Statement addDestination(m_db,
                             "INSERT INTO itinerary_destinations (itinerary_id, position, destination_id) "
                             "VALUES (?1, ?2, ?3)");
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        addDestination.reset();
        // The index becomes the position, which keeps the caller's order and lets one destination
        // appear twice. An id missing from the destinations table breaks the foreign key, and the
        // throw undoes the whole itinerary.
        addDestination.bind(1, id).bind(2, static_cast<std::int64_t>(i)).bind(3, destinations[i]);
        if (addDestination.run() != SQLITE_DONE)
            fail(m_db, "insert itinerary destination");
    }
    Statement addEntry(m_db,
                       "INSERT INTO schedule_entries (itinerary_id, position, destination_id, start, end) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)");
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        addEntry.reset();
        // Here the destination id is a text without a foreign key, so the database does not check
        // that it names a known destination.
        addEntry.bind(1, id)
            .bind(2, static_cast<std::int64_t>(i))
            .bind(3, schedule[i].destinationId)
            .bind(4, schedule[i].start)
            .bind(5, schedule[i].end);
        if (addEntry.run() != SQLITE_DONE)
            fail(m_db, "insert schedule entry");
    }
    tx.commit();
    return Itinerary{id, user.username, title, destinations, schedule};
}

// Reads the itineraries first and then fills in their two lists with separate queries; one join
// over both lists would pair each destination with each entry, giving 6 rows for 2 and 3. The lock
// spans all three queries, so no other call in this process adds an itinerary whose id at() would
// not find.
std::vector<Itinerary> Store::itineraries(const User& user) {
    std::lock_guard lock(m_mutex);
    std::vector<Itinerary> result;
    // Maps an itinerary id to its place in result: ids 4 and 9 get 0 and 1. Indexes stay valid
    // when push_back moves the elements, which pointers would not.
    std::map<std::int64_t, std::size_t> indexById;
    {
        Statement select(m_db, "SELECT id, title FROM itineraries WHERE user_id = ?1 ORDER BY id");
        select.bind(1, user.id);
        while (select.step()) {
            indexById[select.integer(0)] = result.size();
            result.push_back(Itinerary{select.integer(0), user.username, select.text(1), {}, {}});
        }
    }
    {
        // Ordering by position restores the order given to createItinerary(). An itinerary without
        // destinations has no rows here and keeps its empty list.
        Statement select(m_db, "SELECT d.itinerary_id, d.destination_id FROM itinerary_destinations d "
                               "JOIN itineraries i ON i.id = d.itinerary_id "
                               "WHERE i.user_id = ?1 ORDER BY d.itinerary_id, d.position");
        select.bind(1, user.id);
        while (select.step())
            result[indexById.at(select.integer(0))].destinations.push_back(select.integer(1));
    }
    {
        Statement select(m_db,
                         "SELECT s.itinerary_id, s.destination_id, s.start, s.end FROM schedule_entries s "
                         "JOIN itineraries i ON i.id = s.itinerary_id "
                         "WHERE i.user_id = ?1 ORDER BY s.itinerary_id, s.position");
        select.bind(1, user.id);
        while (select.step()) {
            result[indexById.at(select.integer(0))].schedule.push_back(
                ScheduleEntry{select.text(1), select.text(2), select.text(3)});
        }
    }
    return result;
}

// Gives one id for each use, in no set order: a destination in two itineraries comes back twice. A
// caller that needs distinct ids has to remove the repeats. A user without itineraries gets an
// empty list.
std::vector<std::int64_t> Store::chosenDestinations(std::int64_t userId) {
    std::lock_guard lock(m_mutex);
    std::vector<std::int64_t> ids;
    Statement select(m_db, "SELECT d.destination_id FROM itinerary_destinations d "
                           "JOIN itineraries i ON i.id = d.itinerary_id WHERE i.user_id = ?1");
    select.bind(1, userId);
    while (select.step())
        ids.push_back(select.integer(0));
    return ids;
}

} // namespace voyalo
