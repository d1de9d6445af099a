// The HTTP interface of the travel service.
#pragma once

#include "catalogue.h"
#include "security.h"
#include "store.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

namespace httplib {
class Server;
}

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

    // Installs the routes, the JSON error bodies and the request log on a server.
    void install(httplib::Server& server);

    void purgeExpiredTokens();

private:
    LoginThrottle throttle_;
    Store& store_;
    const Catalogue& catalogue_;
    PasswordHasher& hasher_;
    ApiSettings settings_;
};

} // namespace voyalo
