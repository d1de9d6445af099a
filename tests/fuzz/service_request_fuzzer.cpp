// The reference service's request handling, in process: the input is what a client sends on one
// connection (one request or several, pipelined), served by the service's own connection loop (the
// head reader in front of the library, then cpp-httplib's parser, the routes, the JSON bodies of every
// endpoint, query strings and the picture paths) over a socket pair. A signed-in traveller's token,
// "fuzz-token", is known to the seeds, so the endpoints behind sign-in are reached too.
#include "service/src/api.h"
#include "service/src/catalogue.h"
#include "service/src/front.h"
#include "service/src/security.h"
#include "service/src/store.h"
#include "service/src/text.h"

#include <httplib.h>
#include <sodium.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace voyalo {

struct GuardedServerFuzzAccess {
    static bool serve(GuardedServer& server, socket_t sock) { return server.process_and_close_socket(sock); }
};

} // namespace voyalo

namespace {

namespace fs = std::filesystem;
using namespace voyalo;

struct Service {
    std::int64_t userId = 0;
    Store* store = nullptr;
    Catalogue* catalogue = nullptr;
    PasswordHasher* hasher = nullptr;
    Api* api = nullptr;
    GuardedServer* server = nullptr;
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

    service.store = new Store(folder / "voyalo.db", usernameKey);
    service.catalogue = new Catalogue(service.store->syncCatalogue(seedDestinations()));
    service.hasher = new PasswordHasher(1, 16);
    ApiSettings settings{folder / "static"};
    settings.maxItineraries = 8; // the list stays short, and the cap is reached
    service.api = new Api(*service.store, *service.catalogue, *service.hasher, settings);

    const auto user = service.store->createUser("fuzz", usernameKey("fuzz"), std::nullopt,
                                                service.hasher->hash("fuzz-password"), nowMs());
    if (!user)
        setupFailed("cannot create the traveller");
    service.userId = *user;

    // Everything the input holds is in the socket before serving starts, so no wait is needed: with
    // zero time limits the loop never sleeps, and an answer that does not fit is cut off at once.
    FrontLimits limits;
    limits.keepAlive = limits.headTime = limits.requestTime = limits.writeTime = std::chrono::milliseconds(0);
    limits.maxBodyBytes = maxDrainedBody + 64 * 1024;
    service.server = new GuardedServer(limits);
    service.server->set_payload_max_length(maxRequestBody);
    service.server->set_keep_alive_max_count(limits.maxRequestsPerConnection);
    service.api->install(*service.server);

    // The connection loop serves only while the server runs, so it listens (on a loopback port nobody
    // uses) for as long as the process lives.
    if (service.server->bind_to_any_port("127.0.0.1") <= 0)
        setupFailed("cannot listen on loopback");
    std::thread([] { service.server->listen_after_bind(); }).detach();
    for (int i = 0; i < 5000 && !service.server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!service.server->is_running())
        setupFailed("the server did not start");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An input that signs out revokes the known token; the next one finds it again.
    if (!service.store->userForToken(tokenHash(knownToken), nowMs()))
        service.store->addToken(tokenHash(knownToken), service.userId, nowMs() + tokenLifetimeMs);

    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return 0;
    // The client's side never blocks: what does not fit in the socket is not sent (inputs are kept
    // below that size by -max_len).
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = send(ends[0], data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
    shutdown(ends[0], SHUT_WR);
    GuardedServerFuzzAccess::serve(*service.server, ends[1]); // closes its end
    close(ends[0]);
    return 0;
}
