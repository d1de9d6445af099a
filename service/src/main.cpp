// voyalo-service: the reference travel service. See usage() in options.cpp for the command line.

#include "api.h"
#include "catalogue.h"
#include "log.h"
#include "names.h"
#include "options.h"
#include "security.h"
#include "server.h"
#include "store.h"
#include "text.h"

#include <sodium.h>

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace voyalo;

namespace {

constexpr std::size_t hashingQueueLimit = 16;
constexpr auto tokenPurgeInterval = std::chrono::minutes(10);

fs::path programDir(const char* argv0) {
    std::error_code error;
    const auto self = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.parent_path();
    return fs::absolute(fs::path(argv0), error).parent_path();
}

int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "voyalo-service: %s\n", message.c_str());
    return code;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "voyalo-service: %s\n\n%s", e.what(), usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    const bool tls = options.tlsCert.has_value();
    if (!tls && !isLoopbackHost(options.host)) {
        return fail("refusing to serve plain HTTP on " + options.host +
                        ": only loopback addresses may go without TLS (give --tls-cert and --tls-key)",
                    2);
    }
    if (sodium_init() < 0)
        return fail("libsodium could not be initialised");

    // The database and its journal files are readable by this user only.
    umask(077);
    std::error_code error;
    if (fs::create_directories(options.dataDir, error))
        fs::permissions(options.dataDir, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error || !fs::is_directory(options.dataDir))
        return fail("cannot create the data folder " + options.dataDir.string() +
                    (error ? ": " + error.message() : std::string()));
    const fs::path staticDir = options.staticDir.value_or(programDir(argv[0]) / "service-static");
    if (!fs::is_directory(staticDir / "images"))
        logLine("warning: no pictures in " + (staticDir / "images").string());

    // SIGINT and SIGTERM are blocked in every thread (the workers inherit the mask); one thread waits for
    // them and stops the server, so nothing runs inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // Past a file-size limit a write fails (and the request with it) instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);

    try {
        Store store(options.dataDir / "voyalo.db", usernameKey, nameSkeleton);
        const Catalogue catalogue(store.syncCatalogue(seedDestinations()));
        PasswordHasher hasher(static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u)),
                              hashingQueueLimit);
        Api api(store, catalogue, hasher, ApiSettings{staticDir, options.tokenLifetime});

        ServerLimits limits;
        limits.maxBodyBytes = maxRequestBody;
        limits.maxDrainedBody = maxDrainedBody;
        // Handlers wait on the password hashers (at most their threads plus the queue) and the database;
        // past that many workers, cheap requests still find one free.
        limits.workerThreads = 32;
        limits.ioThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
        HttpServer server(limits, [&api](const Request& req) { return api.handle(req); });
        std::string problem;
        if (tls && !server.useTls(options.tlsCert->string(), options.tlsKey->string(), problem))
            return fail("cannot use the TLS certificate " + options.tlsCert->string() + " with the key " +
                        options.tlsKey->string() + ": " + problem);
        const int port = server.listen(options.host, options.port, problem);
        if (port <= 0)
            return fail("cannot listen on " + options.host + ":" + std::to_string(options.port) + ": " +
                        problem);

        // Expired tokens are removed now and then, not only when someone signs in.
        std::mutex purgeMutex;
        std::condition_variable purgeWake;
        bool purgeStop = false;
        std::thread purger([&] {
            std::unique_lock lock(purgeMutex);
            while (!purgeWake.wait_for(lock, tokenPurgeInterval, [&] { return purgeStop; })) {
                try {
                    api.purgeExpiredTokens();
                } catch (const std::exception& e) {
                    logLine(std::string("warning: expired tokens not removed: ") + e.what());
                }
            }
        });
        const auto stopPurger = [&] {
            {
                std::lock_guard lock(purgeMutex);
                purgeStop = true;
            }
            purgeWake.notify_all();
            purger.join();
        };

        std::atomic<bool> finished{false};
        std::thread signalWaiter([&] {
            int signalNumber = 0;
            sigwait(&stopSignals, &signalNumber);
            if (finished)
                return;
            logLine(signalNumber == SIGINT ? "interrupted, stopping" : "terminated, stopping");
            if (!finished)
                server.stop(); // also before run() has begun
        });

        const std::string urlHost =
            options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
        const std::string url =
            std::string(tls ? "https" : "http") + "://" + urlHost + ":" + std::to_string(port);
        logLine("serving " + std::to_string(catalogue.all().size()) + " destinations from " +
                options.dataDir.string());
        std::printf("listening on %s\n", url.c_str());
        std::fflush(stdout);

        server.run();
        finished = true;
        pthread_kill(signalWaiter.native_handle(), SIGTERM); // no effect once it has returned
        signalWaiter.join();
        stopPurger();
        logLine("stopped");
        return 0;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
