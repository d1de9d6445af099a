/*
 * Serves the requests of one connection in a loop, with time and size limits around the library's
 * parser. For each request the loop waits for bytes, buffers the complete head, checks it, and
 * passes the same stream to the library, which reads the buffered head again and then the body.
 * That order matters, because each step uses buffer positions and deadlines set by the one before.
 * Two thread-local flags link the code that answers a request with the loop, so both must run on
 * the same thread.
 */
#include "front.h"

#include "log.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace voyalo {
namespace {

using Clock = std::chrono::steady_clock;

// Set while a request is being answered and read by the connection loop after process_request
// returns. Both flags are cleared before each request, so nothing carries over to the next one on
// this thread.
thread_local bool t_closeRequested = false;
thread_local bool t_bodyCutOff = false;

// The characters pass through unsigned char because std::tolower is undefined for negative values
// other than EOF, which a plain char above 0x7F can be.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view trimmedSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A passed deadline gives 0, so poll returns at once; a negative timeout would make it wait
// without end. The upper bound of 60,000 ms keeps the value within int.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// True also when poll reports an error or a hang-up, so it means that there is something to find
// out, not that data has arrived. The recv or send that follows tells which.
bool waitFor(int sock, short events, int timeoutMs) {
    pollfd p{sock, events, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
}

// The socket, with what has been read of it but not yet handed to the library in front. Reads stop at
// the current deadline and at the body cap; after either, every read fails.
class GuardedStream : public httplib::Stream {
public:
    GuardedStream(socket_t sock, const FrontLimits& limits)
        : m_sock(sock)
        , m_limits(limits) {}

    // Buffered bytes have already left the socket, so poll alone would miss a head or body that
    // was read ahead.
    bool is_readable() const override {
        return m_pos < m_buffer.size() || waitFor(m_sock, POLLIN, remainingMs(m_deadline));
    }
    bool is_writable() const override {
        return waitFor(m_sock, POLLOUT, static_cast<int>(m_limits.writeTime.count()));
    }

    // Serves buffered bytes first and goes to the socket only when none are left, so it may return
    // fewer bytes than asked for.
    ssize_t read(char* ptr, std::size_t size) override {
        if (m_broken)
            return -1;
        if (m_pos == m_buffer.size() && !fill())
            return -1;
        std::size_t n = std::min(size, m_buffer.size() - m_pos);
        // A read may straddle the end of the head, and only the part after it counts. With
        // m_headEnd at 100, m_pos at 90 and n at 30, bodyStart is 100 and bodyBytes is 20.
        if (m_pos + n > m_headEnd) {
            // Body bytes: counted against the cap.
            const std::size_t bodyStart = std::max(m_pos, m_headEnd);
            const std::size_t bodyBytes = m_pos + n - bodyStart;
            // Tested before copying, so a read that would pass the cap delivers nothing, while a
            // body of exactly the cap is accepted. The flag lets the code answering the request
            // tell this from other read failures.
            if (m_bodyRead + bodyBytes > m_limits.maxBodyBytes) {
                m_broken = true;
                t_bodyCutOff = true;
                return -1;
            }
            m_bodyRead += bodyBytes;
        }
        std::memcpy(ptr, m_buffer.data() + m_pos, n);
        m_pos += n;
        return static_cast<ssize_t>(n);
    }

    // May send just a part of the data; the caller continues with the rest. MSG_NOSIGNAL makes a
    // vanished peer show up as an error result instead of a SIGPIPE, which would end the process
    // by default.
    ssize_t write(const char* ptr, std::size_t size) override {
        if (!is_writable())
            return -1;
        ssize_t n;
        do {
            n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { address(false, ip, port); }
    socket_t socket() const override { return m_sock; }

    bool broken() const { return m_broken; }

    // Waits for the next request to begin: false when none comes within the keep-alive time, the peer
    // closed, or the server stops.
    bool awaitRequest(const httplib::Server& server) {
        // Drops what the last request consumed and keeps bytes that arrived early for the next:
        // with 500 buffered and 300 read, 200 move to the front. The offsets restart at zero to
        // match, and leftover bytes mean that the next request has begun, so there is no wait.
        m_buffer.erase(0, m_pos);
        m_pos = 0;
        m_headEnd = 0;
        m_bodyRead = 0;
        if (!m_buffer.empty())
            return true;
        const auto until = Clock::now() + m_limits.keepAlive;
        while (server.is_running()) {
            // Waits in slices of at most 100 ms, so that a stopping server is noticed long before
            // the keep-alive time runs out.
            const int slice = std::min(remainingMs(until), 100);
            if (waitFor(m_sock, POLLIN, slice))
                return true;
            if (Clock::now() >= until)
                return false;
        }
        return false;
    }

    // The connection loop answers TooLarge with status 431 and closes without an answer on Failed.
    enum class Head { Complete, TooLarge, Failed };

    // Reads until the blank line that ends the head, within the head time and the head cap.
    Head readHead() {
        // Both deadlines run from this one moment: with the default limits, the head has 5 seconds
        // and the head and body together 15, not 20.
        const auto start = Clock::now();
        m_deadline = start + m_limits.headTime;
        std::size_t scanned = 0;
        for (;;) {
            const auto end = m_buffer.find("\r\n\r\n", scanned);
            // A blank line that ends beyond the cap does not count. The buffer is then larger than
            // the cap, so the next test reports TooLarge.
            if (end != std::string::npos && end + 4 <= m_limits.maxHeadBytes) {
                m_headEnd = end + 4;
                m_deadline = start + m_limits.requestTime;
                return Head::Complete;
            }
            if (m_buffer.size() >= m_limits.maxHeadBytes)
                return Head::TooLarge;
            // The four-byte terminator may be split between two reads, so the next search starts
            // three bytes back: after 1000 bytes it resumes at 997.
            scanned = m_buffer.size() >= 3 ? m_buffer.size() - 3 : 0;
            if (!fill())
                return Head::Failed;
        }
    }

    // A view into the buffer, which a later fill or awaitRequest may move or change; use it before
    // the library reads on.
    std::string_view head() const { return std::string_view(m_buffer).substr(0, m_headEnd); }

private:
    // Appends what the socket has, waiting until the deadline. False at the deadline, at the end of the
    // stream or on an error; the stream is then broken.
    bool fill() {
        if (!waitFor(m_sock, POLLIN, remainingMs(m_deadline))) {
            m_broken = true;
            return false;
        }
        char chunk[16 * 1024];
        ssize_t n;
        do {
            n = ::recv(m_sock, chunk, sizeof chunk, 0);
        } while (n < 0 && errno == EINTR);
        // Zero from recv means that the peer has finished sending; it ends the stream just as an
        // error does.
        if (n <= 0) {
            m_broken = true;
            return false;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    // If the system call fails, ip and port keep the values they came with.
    void address(bool remote, std::string& ip, int& port) const {
        sockaddr_storage storage{};
        socklen_t length = sizeof storage;
        auto* addr = reinterpret_cast<sockaddr*>(&storage);
        if ((remote ? ::getpeername(m_sock, addr, &length) : ::getsockname(m_sock, addr, &length)) != 0)
            return;
        char text[INET6_ADDRSTRLEN] = {};
        if (storage.ss_family == AF_INET) {
            const auto* in = reinterpret_cast<sockaddr_in*>(addr);
            inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            port = ntohs(in->sin_port);
        } else if (storage.ss_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<sockaddr_in6*>(addr);
            inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
            port = ntohs(in6->sin6_port);
        }
        ip = text;
    }

    socket_t m_sock;
    // Held by reference, so the limits must outlive the stream; the server's own member does.
    const FrontLimits& m_limits;
    std::string m_buffer;
    // Bytes before this position have been delivered. It never passes the end of the buffer,
    // because a read takes at most what is left there.
    std::size_t m_pos = 0;
    std::size_t m_headEnd = 0;
    std::size_t m_bodyRead = 0;
    Clock::time_point m_deadline = Clock::now();
    bool m_broken = false;
};

struct Refusal {
    int status;
    const char* reason;
    std::string detail;
};

// Checks a request head before the library reads it: what it would accept but get wrong.
std::optional<Refusal> checkHead(std::string_view head, const FrontLimits& limits) {
    // Relies on the head ending with a blank line, as readHead guarantees; each search for a line
    // end here and in the loop then succeeds.
    const auto lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::string method(requestLine.substr(0, requestLine.find(' ')));

    std::size_t headers = 0;
    int contentLengths = 0;
    int transferEncodings = 0;
    std::optional<unsigned long long> contentLength;
    std::string transferEncoding;
    std::string contentEncoding;
    for (std::size_t pos = lineEnd + 2; pos < head.size();) {
        const auto end = head.find("\r\n", pos);
        const std::string_view line = head.substr(pos, end - pos);
        pos = end + 2;
        if (line.empty())
            break;
        if (++headers > limits.maxHeaders)
            return Refusal{431, "Request Header Fields Too Large", "Too many request headers."};
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string name = lowered(trimmedSpace(line.substr(0, colon)));
        const std::string_view value = trimmedSpace(line.substr(colon + 1));
        if (name == "content-length") {
            ++contentLengths;
            // Digits only, so signs and lists such as "5, 5" are refused. Eighteen digits fit in
            // an unsigned long long, so stoull cannot throw.
            if (value.empty() || value.size() > 18 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return Refusal{400, "Bad Request", "Invalid Content-Length."};
            contentLength = std::stoull(std::string(value));
        } else if (name == "transfer-encoding") {
            ++transferEncodings;
            transferEncoding = lowered(value);
        } else if (name == "content-encoding") {
            contentEncoding = lowered(value);
        }
    }
    // Repeats are refused even when they agree, such as two lines that both say 5.
    if (contentLengths > 1 || transferEncodings > 1 || (contentLengths > 0 && transferEncodings > 0))
        return Refusal{400, "Bad Request", "Ambiguous request body length."};
    // The value must be exactly "chunked" in any case of letters; "gzip, chunked" is refused.
    if (transferEncodings > 0 && transferEncoding != "chunked")
        return Refusal{400, "Bad Request", "Unsupported Transfer-Encoding."};
    // A Content-Length of 0 counts as no body, so a GET may carry it. A chunked request counts as
    // having one even if it turns out empty, since its size is not known yet; GuardedStream::read
    // caps it as it arrives.
    const bool hasBody = transferEncodings > 0 || (contentLength && *contentLength > 0);
    if (hasBody && (method == "GET" || method == "HEAD" || method == "OPTIONS"))
        return Refusal{400, "Bad Request", "This request must not have a body."};
    if (!contentEncoding.empty() && contentEncoding != "identity")
        return Refusal{415, "Unsupported Media Type", "Compressed request bodies are not accepted."};
    if (contentLength && *contentLength > limits.maxBodyBytes)
        return Refusal{413, "Payload Too Large", "Request body too large (at most 64 KiB)."};
    return std::nullopt;
}

// Writes the answer straight to the socket, because the library has not seen this request. The
// body is left unread, so the start of a following request is unknown and the connection has to
// close.
void sendRefusal(GuardedStream& stream, const Refusal& refusal) {
    const std::string body = nlohmann::json{{"detail", refusal.detail}}.dump();
    std::string answer =
        "HTTP/1.1 " + std::to_string(refusal.status) + " " + refusal.reason +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n\r\n" + body;
    std::size_t sent = 0;
    // A write may take just part of the answer. On failure the rest is dropped, but the refusal is
    // still logged.
    while (sent < answer.size()) {
        const ssize_t n = stream.write(answer.data() + sent, answer.size() - sent);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    // As for the library's own refusals, nothing of the request is written.
    logLine("- - " + std::to_string(refusal.status) + " -");
}

} // namespace

void closeConnectionAfterAnswer() {
    t_closeRequested = true;
}

bool requestBodyCutOff() {
    return t_bodyCutOff;
}

GuardedServer::GuardedServer(FrontLimits limits)
    : m_limits(limits) {}

// Calls listen again on the library's socket, so the server must have bound it first; without a
// valid socket the call fails and this returns false.
bool GuardedServer::widenBacklog(int backlog) {
    return ::listen(svr_sock_, backlog) == 0;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    // Small answers on a kept-alive connection would otherwise wait for the client's delayed ACK.
    int yes = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);

    bool served = false;
    {
        GuardedStream stream(sock, m_limits);
        // On the last permitted request count is 1, which tells the library to announce in its
        // answer that the connection closes.
        for (std::size_t count = m_limits.maxRequestsPerConnection; count > 0; --count) {
            if (!stream.awaitRequest(*this))
                break;
            const auto head = stream.readHead();
            if (head == GuardedStream::Head::TooLarge) {
                sendRefusal(stream,
                            Refusal{431, "Request Header Fields Too Large", "Request head too large."});
                break;
            }
            if (head == GuardedStream::Head::Failed)
                break; // too slow or gone: nothing useful can be answered
            if (const auto refusal = checkHead(stream.head(), m_limits)) {
                sendRefusal(stream, *refusal);
                break;
            }
            t_closeRequested = false;
            t_bodyCutOff = false;
            bool closed = false;
            served = process_request(stream, count == 1 || !is_running(), closed, [&](httplib::Request& req) {
                stream.get_remote_ip_and_port(req.remote_addr, req.remote_port);
                stream.get_local_ip_and_port(req.local_addr, req.local_port);
            });
            // Another round makes sense only if the stream stands where the next request starts,
            // which a failed or cut-off read no longer ensures.
            if (!served || closed || t_closeRequested || stream.broken())
                break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    // Tells whether the last request passed to the library was served. A refusal after a served
    // request leaves it true.
    return served;
}

} // namespace voyalo
