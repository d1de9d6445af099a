// The reference service's request handling, in process: the input is what a client sends on one
// connection (one request or several, pipelined), read as the server reads a connection (Beast's
// parser under the service's limits, the checks of each head, the capped body) and answered through
// the route table (the JSON bodies of every endpoint, query strings and the picture paths). A
// signed-in traveller's token, "fuzz-token", is known to the seeds, so the endpoints behind sign-in
// are reached too.
#include "service/src/api.h"
#include "service/src/catalogue.h"
#include "service/src/names.h"
#include "service/src/security.h"
#include "service/src/server.h"
#include "service/src/store.h"
#include "service/src/text.h"

#include <sodium.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace voyalo;

struct Service {
    std::int64_t userId = 0;
    Store* store = nullptr;
    Catalogue* catalogue = nullptr;
    PasswordHasher* hasher = nullptr;
    Api* api = nullptr;
    ServerLimits limits;
    RequestHandler handler;
};

Service service;

const std::string knownToken = "fuzz-token";
constexpr std::int64_t tokenLifetimeMs = 365LL * 24 * 3600 * 1000;

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

[[noreturn]] void setupFailed(const char* what) {
    std::fprintf(stderr, "service fuzz target: %s\n", what);
    std::exit(1);
}

// A folder of its own in memory when there is one: the database is written on every sign-up.
fs::path makeWorkFolder() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "voyalo-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        setupFailed("cannot make a work folder");
    return pattern;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    signal(SIGPIPE, SIG_IGN);
    if (sodium_init() < 0)
        setupFailed("libsodium could not be initialised");
    const fs::path folder = makeWorkFolder();
    // A picture, and a folder named like one.
    fs::create_directories(folder / "static/images/folder.png");
    std::ofstream(folder / "static/images/lake.png", std::ios::binary)
        << "\x89PNG\r\n\x1a\nnot really a picture";

    service.store = new Store(folder / "voyalo.db", usernameKey, nameSkeleton);
    service.catalogue = new Catalogue(service.store->syncCatalogue(seedDestinations()));
    service.hasher = new PasswordHasher(1, 16);
    ApiSettings settings{folder / "static"};
    settings.maxItineraries = 8; // the list stays short, and the cap is reached
    service.api = new Api(*service.store, *service.catalogue, *service.hasher, settings);

    const auto user = service.store->createUser("fuzz", usernameKey("fuzz"), nameSkeleton("fuzz"),
                                                std::nullopt, service.hasher->hash("fuzz-password"), nowMs());
    if (!std::holds_alternative<std::int64_t>(user))
        setupFailed("cannot create the traveller");
    service.userId = std::get<std::int64_t>(user);

    service.limits.maxBodyBytes = maxRequestBody;
    service.limits.maxDrainedBody = maxDrainedBody;
    service.handler = [](const Request& req) { return service.api->handle(req); };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An input that signs out revokes the known token; the next one finds it again.
    if (!service.store->userForToken(tokenHash(knownToken), nowMs()))
        service.store->addToken(tokenHash(knownToken), service.userId, nowMs() + tokenLifetimeMs);

    const std::string answers = serveBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                           service.limits, service.handler);
    // Whatever came in, what goes out is answers, each with a status line.
    if (size > 0 && !answers.empty() && answers.rfind("HTTP/1.", 0) != 0)
        __builtin_trap();
    return 0;
}
