// The HTTP interface of the travel service.
#pragma once

#include "catalogue.h"
#include "security.h"
#include "store.h"

#include <chrono>
#include <filesystem>

namespace httplib {
class Server;
}

namespace voyalo {

struct ApiSettings {
    std::filesystem::path staticDir; // holds images/NAME.png
    std::chrono::seconds tokenLifetime{std::chrono::hours(24 * 30)};
};

// Largest request body accepted, in bytes.
inline constexpr std::size_t maxRequestBody = 64 * 1024;

class Api {
public:
    Api(Store& store, const Catalogue& catalogue, PasswordHasher& hasher, ApiSettings settings);

    // Installs the routes, the JSON error bodies and the request log on a server.
    void install(httplib::Server& server);

private:
    Store& store_;
    const Catalogue& catalogue_;
    PasswordHasher& hasher_;
    ApiSettings settings_;
};

} // namespace voyalo
