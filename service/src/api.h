// The HTTP interface of the travel service.
#pragma once

#include "catalogue.h"
#include "http.h"
#include "security.h"
#include "store.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

namespace voyalo {

struct ApiSettings {
    std::filesystem::path staticDir; // holds images/NAME.png
    std::chrono::seconds tokenLifetime{std::chrono::hours(24 * 30)};
    // Most itineraries one account keeps. The whole list is one answer, and the client reads at most
    // 32 MiB: 200 of the largest itineraries stay well inside that.
    std::size_t maxItineraries = 200;
};

// Largest request body accepted, in bytes.
inline constexpr std::size_t maxRequestBody = 64 * 1024;
// Read and dropped after a refusal, at most; past that the connection is closed.
inline constexpr std::size_t maxDrainedBody = 1024 * 1024;

// A refusal that becomes a JSON error answer: {"detail": ...}.
struct ApiError {
    int status;
    std::string detail;
};

// The JSON error answer for a status, with the detail given or the usual one.
Response errorResponse(int status, std::string detail = {});
std::string defaultDetail(int status);

// Failed sign-ins allowed before attempts must wait, growing twice as long with each further failure.
class LoginThrottle {
public:
    // Seconds until a sign-in for this name key from this address may be tried; 0 when it may now.
    long long wait(const std::string& nameKey, const std::string& address);
    void failed(const std::string& nameKey, const std::string& address);
    void succeeded(const std::string& nameKey);

private:
    struct Record {
        int failures = 0;
        std::chrono::steady_clock::time_point last;
    };
    static long long waitFor(const Record& record, int freeFailures,
                             std::chrono::steady_clock::time_point now);
    void forgetOld(std::chrono::steady_clock::time_point now);

    std::mutex m_mutex;
    std::unordered_map<std::string, Record> m_byName;
    std::unordered_map<std::string, Record> m_byAddress;
    std::chrono::steady_clock::time_point m_lastSweep;
};

class Api {
public:
    Api(Store& store, const Catalogue& catalogue, PasswordHasher& hasher, ApiSettings settings);

    // Answers one request through the route table: 404 or 405 (with Allow) off the table, a JSON body
    // for every refusal, 500 or 503 for a failure underneath.
    Response handle(const Request& req);

    // The handlers. Each answers or throws ApiError (or HasherBusy, StoreError).
    Response registerUser(const Request& req);
    Response login(const Request& req);
    Response logout(const Request& req);
    Response destinations(const Request& req);
    Response recommendations(const Request& req);
    Response itineraries(const Request& req);
    Response createItinerary(const Request& req);
    Response picture(const Request& req);

    void purgeExpiredTokens();

private:
    using Handler = Response (Api::*)(const Request&);
    struct Route {
        const char* method;
        const char* path; // ends with "/" for a folder of resources
        Handler handler;
    };
    static const std::vector<Route>& routes();

    User authenticate(const Request& req);
    nlohmann::ordered_json issueToken(std::int64_t userId);

    LoginThrottle m_throttle;
    Store& m_store;
    const Catalogue& m_catalogue;
    PasswordHasher& m_hasher;
    ApiSettings m_settings;
};

} // namespace voyalo
