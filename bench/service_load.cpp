// Load on the real voyalo-service: GET /destinations and GET /itineraries over 1, 8, 64 and 256
// kept-alive connections for a few seconds each, then the latency of an outside request while 200 idle
// or trickling connections are open. Prints figures only.
//
//     build/bench/service_load [seconds per row] [service binary] 2>/dev/null
//
// The service's log goes to standard error, one line per request.

#include "service_process.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QtCore/QCoreApplication>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

double millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts the caller's vector in place and picks an element without interpolating, rounding the
// index down: with 4 values and p = 0.99 the index is 2.97, cut to 2, so the third smallest is
// returned and not the largest. An empty vector gives 0.
double percentile(std::vector<double>& values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

// The outcome of one load level. Failed requests count only in errors, so requests equals the
// number of latencies; firstError stays empty when nothing failed.
struct Row {
    std::size_t requests = 0;
    std::size_t errors = 0;
    std::vector<double> latencies;
    std::string firstError;
};

// Runs one thread per connection, each with its own client, until the time is up. The threads
// share only the stop flag and the row, which they write under the mutex.
Row drive(const std::string& host, int port, const std::string& token, int connections, double seconds) {
    Row row;
    std::mutex mutex;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < connections; ++i) {
        // The index is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined before the function
        // returns.
        threads.emplace_back([&, i] {
            httplib::Client client(host, port);
            client.set_keep_alive(true);
            client.set_connection_timeout(std::chrono::seconds(5));
            client.set_read_timeout(std::chrono::seconds(10));
            const httplib::Headers auth{{"Authorization", "Bearer " + token}};
            // Latencies and errors are gathered per thread and merged at the end, so the threads
            // don't contend for the lock while measuring.
            std::vector<double> mine;
            std::size_t errors = 0;
            // Starting at i staggers the mix: even threads begin with /destinations, odd ones with
            // /itineraries, and each then alternates. The difference n - i is the number of
            // requests the thread made before this one.
            for (int n = i; !stop; ++n) {
                const auto start = Clock::now();
                const auto result = n % 2 ? client.Get("/itineraries", auth) : client.Get("/destinations");
                if (!result || result->status != 200) {
                    // Only a thread's first failure takes the lock, and the first thread to get
                    // there keeps its text. Thread 3 failing at n = 10 reports "after 7 requests".
                    if (errors++ == 0) {
                        std::lock_guard lock(mutex);
                        if (row.firstError.empty())
                            row.firstError = result ? "status " + std::to_string(result->status) + " after " +
                                                          std::to_string(n - i) + " requests"
                                                    : httplib::to_string(result.error()) + " after " +
                                                          std::to_string(n - i) + " requests";
                    }
                } else
                    mine.push_back(millis(Clock::now() - start));
            }
            std::lock_guard lock(mutex);
            row.requests += mine.size();
            row.errors += errors;
            row.latencies.insert(row.latencies.end(), mine.begin(), mine.end());
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // The flag is read between requests, so a thread in the middle of one finishes it before
    // leaving its loop.
    stop = true;
    for (auto& t : threads)
        t.join();
    return row;
}

// Returns a connected socket that the caller must close, or -1. If the socket itself can't be
// made, connect fails on the invalid descriptor and the result is -1 as well.
int openConnection(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that isn't a number reads as 0 and is raised to the minimum of half a second.
    const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 3.0;

    // The log is passed through, not captured: a captured log is read by an event loop that does not
    // run here, and a full pipe would stall the service.
    ServiceProcess service(argc > 2 ? QString::fromLocal8Bit(argv[2]) : ServiceProcess::defaultBinary());
    if (!service.start()) {
        std::fprintf(stderr, "service_load: %s\n", qPrintable(service.errorString()));
        return 1;
    }
    const std::string host = service.host().toStdString();
    const int port = service.port();

    httplib::Client setup(host, port);
    const auto registered = setup.Post(
        "/register", json{{"username", "loader"}, {"password", "secret-pw"}}.dump(), "application/json");
    if (!registered || registered->status != 201) {
        std::fprintf(stderr, "service_load: cannot register\n");
        return 1;
    }
    // The token authorizes the /itineraries requests here and in drive; a reply without the field
    // throws.
    const std::string token = json::parse(registered->body).at("access_token");
    const httplib::Headers auth{{"Authorization", "Bearer " + token}};
    // Gives the account some plans, so that GET /itineraries has records to return.
    for (int i = 0; i < 5; ++i) {
        const json itinerary{
            {"title", "Plan " + std::to_string(i)}, {"destinations", {1, 2, 3}}, {"schedule", json::array()}};
        setup.Post("/itineraries", auth, itinerary.dump(), "application/json");
    }

    std::printf("%-12s %10s %10s %10s %8s\n", "connections", "req/s", "p50 ms", "p99 ms", "errors");
    for (const int connections : {1, 8, 64, 256}) {
        Row row = drive(host, port, token, connections, seconds);
        std::printf("%-12d %10.0f %10.2f %10.2f %8zu\n", connections,
                    static_cast<double>(row.requests) / seconds, percentile(row.latencies, 0.5),
                    percentile(row.latencies, 0.99), row.errors);
        if (!row.firstError.empty())
            std::printf("             first error: %s\n", row.firstError.c_str());
        // Shows each row as soon as it is measured, even when the output goes to a pipe or a file.
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(4)); // kept-alive connections time out
    }

    // 100 connections that never send, 100 that send one header line a second.
    std::vector<int> idle, trickling;
    // Even turns go to idle, odd ones to trickling. Connections that could not be opened are left
    // out, so the sizes printed at the end are those really held.
    for (int i = 0; i < 200; ++i) {
        const int fd = openConnection(port);
        if (fd >= 0)
            (i % 2 ? trickling : idle).push_back(fd);
    }
    // The request line is sent without the blank line that would end the headers, so these
    // requests stay incomplete. MSG_NOSIGNAL turns a write to a connection the service has closed
    // into an error instead of a SIGPIPE that would end the program.
    for (const int fd : trickling)
        ::send(fd, "GET /destinations HTTP/1.1\r\n", 28, MSG_NOSIGNAL);
    std::atomic<bool> stopTrickle{false};
    std::thread trickler([&] {
        while (!stopTrickle) {
            for (const int fd : trickling)
                ::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<double> outside;
    std::size_t outsideErrors = 0;
    // Lasts at least 6 seconds, however short the rows above were.
    const auto until = Clock::now() + std::chrono::duration<double>(std::max(seconds, 6.0));
    while (Clock::now() < until) {
        // A new client each time, so every request has to get a fresh connection accepted beside
        // the open ones, and its latency includes connecting.
        httplib::Client client(host, port);
        // Long timeouts let a slow answer show up as a high latency rather than as an error.
        client.set_connection_timeout(std::chrono::seconds(30));
        client.set_read_timeout(std::chrono::seconds(30));
        const auto start = Clock::now();
        const auto result = client.Get("/destinations");
        if (!result || result->status != 200)
            ++outsideErrors;
        else
            outside.push_back(millis(Clock::now() - start));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    stopTrickle = true;
    // The thread must end before the sockets are closed, since it still writes to them. It checks
    // the flag once a round, so this can wait about a second.
    trickler.join();
    for (const int fd : idle)
        ::close(fd);
    for (const int fd : trickling)
        ::close(fd);
    // max_element on an empty vector returns its end, which must not be dereferenced; hence the 0
    // when no request was answered.
    const double worst = outside.empty() ? 0 : *std::max_element(outside.begin(), outside.end());
    std::printf("outside request beside %zu idle + %zu trickling connections: %zu answered, p50 %.2f ms, "
                "worst %.2f ms, %zu errors\n",
                idle.size(), trickling.size(), outside.size(), percentile(outside, 0.5), worst,
                outsideErrors);
    service.stop();
    return 0;
}
