// The connection loop of the plain HTTP server. The library reads a request's head and body for as long
// as a client keeps sending, whatever their size or framing; this loop reads each head itself first,
// under a time limit and a size cap, refuses framings that could be taken two ways, and then lets the
// library parse the request from what it has read, through a stream that bounds the body too.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace voyalo {

struct FrontLimits {
    std::chrono::milliseconds keepAlive{3000};    // idle wait for the next request on a connection
    std::chrono::milliseconds headTime{5000};     // from a request's first byte to the end of its head
    std::chrono::milliseconds requestTime{15000}; // from a request's first byte to the end of its body
    std::chrono::milliseconds writeTime{5000};    // for each piece of an answer to leave
    std::size_t maxHeadBytes = 16 * 1024;
    std::size_t maxHeaders = 100;
    std::size_t maxBodyBytes = 1024 * 1024 + 64 * 1024; // raw bytes of one body, chunk framing included
    std::size_t maxRequestsPerConnection = 1000;
};

// Asks for the connection of the request being answered on this thread to be closed after the answer.
void closeConnectionAfterAnswer();
// True when the body of the request being answered on this thread was cut off by a limit.
bool requestBodyCutOff();

class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(FrontLimits limits);

    // The library listens with a backlog of 5; Linux updates the backlog of a listening socket.
    bool widenBacklog(int backlog);

private:
    // The fuzz target of request handling serves connections without listening.
    friend struct GuardedServerFuzzAccess;

    bool process_and_close_socket(socket_t sock) override;

    FrontLimits m_limits;
};

} // namespace voyalo
