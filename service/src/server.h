// The service's HTTP/1.1 server, on Boost.Beast: plain or TLS connections read under time and size
// limits, each request checked for framings that could be read two ways before its body is read, and
// answered by a handler on a pool of worker threads (a handler may wait, for a password check or the
// database, without holding up other connections).
#pragma once

#include "http.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace voyalo {

struct ServerLimits {
    std::chrono::milliseconds keepAlive{3000};     // idle wait for the next request on a connection
    std::chrono::milliseconds headTime{5000};      // from a request's first byte to the end of its head
    std::chrono::milliseconds requestTime{15000};  // from a request's first byte to the end of its body
    std::chrono::milliseconds writeTime{10000};    // for one answer to leave
    std::chrono::milliseconds handshakeTime{5000}; // for a TLS handshake
    std::chrono::milliseconds lingerTime{1000};    // reading what follows a refusal before closing
    std::size_t maxHeadBytes = 16 * 1024;
    std::size_t maxHeaders = 100;
    std::size_t maxBodyBytes = 64 * 1024;     // handed to the handlers; larger ones get 413
    std::size_t maxDrainedBody = 1024 * 1024; // read and dropped at most; past that, 413 and closed
    std::size_t maxRequestsPerConnection = 1000;
    std::size_t maxConnections = 1024;
    std::size_t maxConnectionsPerAddress = 768;
    int ioThreads = 2;
    int workerThreads = 32;
    int listenBacklog = 1024;
};

using RequestHandler = std::function<Response(const Request&)>;

class HttpServer {
public:
    HttpServer(ServerLimits limits, RequestHandler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Serves TLS with this certificate chain and key (PEM files); false with a reason when unusable.
    bool useTls(const std::string& certificateFile, const std::string& keyFile, std::string& error);
    // Listens; the port (any free one for 0), or -1 with a reason.
    int listen(const std::string& host, int port, std::string& error);
    // Serves on this thread and the I/O threads until stop().
    void run();
    // Stops serving; from any thread, before or during run().
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// What a connection that sends exactly these bytes is answered, as served: the same reading, checks
// and answers, with no socket and no clock (an incomplete request is simply not answered).
std::string serveBytes(std::string_view input, const ServerLimits& limits, const RequestHandler& handler);

} // namespace voyalo
