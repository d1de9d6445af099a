// voyalo-service: the reference travel service. See usage() in options.cpp for the command line.

#include "api.h"
#include "catalogue.h"
#include "front.h"
#include "log.h"
#include "options.h"
#include "security.h"
#include "store.h"
#include "text.h"

#include <httplib.h>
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

// A connection holds its worker for as long as it is open (idle keep-alive included), so there are
// many: an idle or slow connection costs a sleeping thread for a bounded time (see FrontLimits), and
// the workers never hash passwords themselves.
constexpr std::size_t workerThreads = 512;
constexpr time_t keepAliveSeconds = 3;
constexpr int listenBacklog = 1024;
constexpr std::size_t hashingQueueLimit = 16;
constexpr auto tokenPurgeInterval = std::chrono::minutes(10);

// The library listens with a backlog of 5, fixed when it was compiled. Past that, simultaneous clients
// meet dropped handshakes and SYN-cookie resets, so the bound socket is listened on again with a wider
// queue (Linux updates the backlog of a listening socket).
class TlsListener : public httplib::SSLServer {
public:
    using httplib::SSLServer::SSLServer;
    bool widenBacklog(int backlog) { return ::listen(this->svr_sock_, backlog) == 0; }
};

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
        Store store(options.dataDir / "voyalo.db", usernameKey);
        const Catalogue catalogue(store.syncCatalogue(seedDestinations()));
        PasswordHasher hasher(static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u)),
                              hashingQueueLimit);
        Api api(store, catalogue, hasher, ApiSettings{staticDir, options.tokenLifetime});

        std::unique_ptr<httplib::Server> server;
        std::function<bool(int)> widenBacklog;
        if (tls) {
            auto secure = std::make_unique<TlsListener>(options.tlsCert->c_str(), options.tlsKey->c_str());
            widenBacklog = [listener = secure.get()](int backlog) { return listener->widenBacklog(backlog); };
            server = std::move(secure);
        } else {
            FrontLimits limits;
            limits.keepAlive = std::chrono::seconds(keepAliveSeconds);
            limits.maxBodyBytes = maxDrainedBody + 64 * 1024;
            auto plain = std::make_unique<GuardedServer>(limits);
            widenBacklog = [listener = plain.get()](int backlog) { return listener->widenBacklog(backlog); };
            server = std::move(plain);
        }
        if (!server->is_valid())
            return fail("cannot use the TLS certificate " + options.tlsCert->string() + " with the key " +
                        options.tlsKey->string());
        // The library's default socket options include SO_REUSEPORT, which would let a second service
        // bind the same port and share its traffic. SO_REUSEADDR alone allows a quick restart and still
        // makes a port in use an error.
        server->set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        server->new_task_queue = [] { return new httplib::ThreadPool(workerThreads); };
        server->set_tcp_nodelay(true);
        server->set_read_timeout(5);
        server->set_write_timeout(5);
        server->set_payload_max_length(maxRequestBody);
        server->set_keep_alive_timeout(keepAliveSeconds);
        server->set_keep_alive_max_count(
            FrontLimits{}.maxRequestsPerConnection); // as announced in Keep-Alive
        api.install(*server);

        int port = options.port;
        if (port == 0)
            port = server->bind_to_any_port(options.host);
        else if (!server->bind_to_port(options.host, port))
            port = -1;
        if (port <= 0)
            return fail("cannot listen on " + options.host + ":" + std::to_string(options.port));
        if (!widenBacklog(listenBacklog))
            logLine("warning: the listen queue stays at the library's default");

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
            // A signal may come before the accept loop has started; stop() only acts on a running server.
            while (!server->is_running() && !finished)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!finished)
                server->stop();
        });

        const std::string urlHost =
            options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
        const std::string url =
            std::string(tls ? "https" : "http") + "://" + urlHost + ":" + std::to_string(port);
        logLine("serving " + std::to_string(catalogue.all().size()) + " destinations from " +
                options.dataDir.string());
        std::printf("listening on %s\n", url.c_str());
        std::fflush(stdout);

        const bool served = server->listen_after_bind();
        finished = true;
        pthread_kill(signalWaiter.native_handle(), SIGTERM); // no effect once it has returned
        signalWaiter.join();
        stopPurger();
        logLine("stopped");
        return served ? 0 : 1;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
