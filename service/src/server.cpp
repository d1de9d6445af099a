/*
 * Serves HTTP, plain or over TLS, as a chain of asynchronous steps per connection: read a head,
 * check it, read the body, run the handler on a worker thread, write the answer, then wait for the
 * next request or close. The handler runs apart from the network threads, so a slow one does not
 * block them. Connections share the limits, handler, pool and connection counts held by Impl,
 * which has to outlive them. useTls() and listen() come before run(), which blocks until stop().
 * serveBytes() does the same parsing, checks and answers for bytes in memory.
 */
#include "server.h"

#include "api.h"
#include "log.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace voyalo {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// A request body kept up to a cap and counted past it: a body over the limit is read and dropped, so
// that the refusal reaches the client and the connection stays in step, without holding it in memory.
struct CappedBody {
    // total counts every byte received, data holds only what arrived while total was within cap;
    // total above cap marks a body that is incomplete here and must be refused.
    struct value_type {
        std::string data;
        std::size_t total = 0;
        std::size_t cap = 0;
    };

    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(http::header<isRequest, Fields>&, value_type& body)
            : m_body(body) {}

        void init(const boost::optional<std::uint64_t>&, beast::error_code& ec) { ec = {}; }

        template <class ConstBufferSequence>
        std::size_t put(const ConstBufferSequence& buffers, beast::error_code& ec) {
            ec = {};
            std::size_t taken = 0;
            for (const auto buffer : beast::buffers_range_ref(buffers)) {
                const std::size_t size = buffer.size();
                // With a cap of 100, pieces of 60 and 50 bytes leave 60 in data and 110 in total.
                // As total never shrinks, nothing is appended after that, so data stays an
                // unbroken start of the body.
                if (m_body.total + size <= m_body.cap)
                    m_body.data.append(static_cast<const char*>(buffer.data()), size);
                m_body.total += size;
                taken += size;
            }
            return taken;
        }

        void finish(beast::error_code& ec) { ec = {}; }

    private:
        value_type& m_body;
    };
};

using Parser = http::request_parser<CappedBody>;
using Message = http::response<http::string_body>;

struct Refusal {
    int status;
    std::string detail;
};

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void prepare(Parser& parser, const ServerLimits& limits) {
    parser.header_limit(static_cast<std::uint32_t>(limits.maxHeadBytes));
    // Between the cap and this limit a body is read to its end and refused in answerOf(); past it
    // the parser fails with body_limit and the connection is closed.
    parser.body_limit(limits.maxDrainedBody);
    parser.get().body().cap = limits.maxBodyBytes;
    parser.eager(true);
}

// A head the parser could not take, as an answer; nothing when the client just went away or was slow.
std::optional<Refusal> refusalOfReadError(const beast::error_code& ec) {
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
        return Refusal{431, "Request head too large."};
    if (ec == http::error::body_limit)
        return Refusal{413, "Request body too large (at most 64 KiB)."};
    if (ec == http::error::bad_content_length)
        return Refusal{400, "Invalid Content-Length."};
    if (ec == http::error::bad_transfer_encoding)
        return Refusal{400, "Ambiguous request body length."};
    // What remains of the parser's own errors is a malformed request. Errors of another category,
    // such as a timeout or a reset connection, fall through to no answer, as do heads or bodies
    // cut short.
    if (ec.category() == http::make_error_code(http::error::end_of_stream).category() &&
        ec != http::error::end_of_stream && ec != http::error::partial_message &&
        ec != http::error::need_more)
        return Refusal{400, "Bad request."};
    return std::nullopt;
}

// Checks a request head before its body is read: what could be read two ways, or is refused anyway.
std::optional<Refusal> refusalOfHead(const Parser& parser, const ServerLimits& limits) {
    const auto& message = parser.get();
    std::size_t headers = 0;
    int contentLengths = 0;
    int transferEncodings = 0;
    std::string transferEncoding;
    std::string contentEncoding;
    for (const auto& field : message) {
        ++headers;
        const std::string name = lowered(field.name_string());
        if (name == "content-length")
            ++contentLengths;
        else if (name == "transfer-encoding") {
            ++transferEncodings;
            transferEncoding = lowered(field.value());
        } else if (name == "content-encoding") {
            contentEncoding = lowered(field.value());
        }
    }
    if (headers > limits.maxHeaders)
        return Refusal{431, "Too many request headers."};
    // Two lengths, even equal ones, or a length beside a transfer encoding could make a proxy and
    // this server disagree about where the body ends and the next request starts.
    if (contentLengths > 1 || transferEncodings > 1 || (contentLengths > 0 && transferEncodings > 0))
        return Refusal{400, "Ambiguous request body length."};
    if (transferEncodings > 0 && transferEncoding != "chunked")
        return Refusal{400, "Unsupported Transfer-Encoding."};
    const auto length = parser.content_length();
    // A chunked body counts even if it turns out empty, as its size is not known yet;
    // "Content-Length: 0" does not count, so a GET may carry it.
    const bool hasBody = parser.chunked() || (length && *length > 0);
    const auto method = message.method();
    if (hasBody && (method == http::verb::get || method == http::verb::head || method == http::verb::options))
        return Refusal{400, "This request must not have a body."};
    if (!contentEncoding.empty() && contentEncoding != "identity")
        return Refusal{415, "Compressed request bodies are not accepted."};
    if (length && *length > limits.maxDrainedBody)
        return Refusal{413, "Request body too large (at most 64 KiB)."};
    return std::nullopt;
}

Request requestOf(Parser& parser, std::string remoteAddress) {
    auto& message = parser.get();
    Request req;
    req.method = std::string(message.method_string());
    const std::string_view target = message.target();
    // Split before decoding, so that an encoded "%3F" stays part of the path. Without a "?" the
    // npos makes substr() take the whole target; the query is passed on undecoded.
    const auto question = target.find('?');
    req.path = percentDecoded(target.substr(0, question), false);
    if (question != std::string_view::npos)
        req.query = std::string(target.substr(question + 1));
    for (const auto& field : message)
        req.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    // Only the body is moved out: answer() still reads the method, target and version from the
    // parser after the handler has run.
    req.body = std::move(message.body().data);
    req.remoteAddress = std::move(remoteAddress);
    return req;
}

// The answer to a complete request: refused when its body was over the limit (it has been read and
// dropped), else the handler's.
Response answerOf(Parser& parser, const std::string& remoteAddress, const ServerLimits& limits,
                  const RequestHandler& handler) {
    if (parser.get().body().total > limits.maxBodyBytes)
        return errorResponse(413);
    return handler(requestOf(parser, remoteAddress));
}

std::string loggedRequest(const Parser& parser) {
    if (!parser.is_header_done())
        return "- -"; // not understood: what stands there may be anything, even the rest of a body
    const auto& message = parser.get();
    const std::string_view target = message.target();
    return std::string(message.method_string()) + " " +
           loggablePath(percentDecoded(target.substr(0, target.find('?')), false));
}

Message messageOf(Response&& res, bool headOnly, unsigned version, bool keepAlive) {
    Message message{static_cast<http::status>(res.status), version};
    // insert() adds a field beside an existing one of the same name, where set() would replace it,
    // so repeated headers survive.
    for (auto& [name, value] : res.headers)
        message.insert(name, value);
    message.keep_alive(keepAlive && !res.close);
    if (res.status == 204 || res.status == 304 || (res.status >= 100 && res.status < 200))
        return message;
    // Taken before the body is moved away. A HEAD answer keeps the length the body would have had,
    // but sends none of it.
    message.content_length(res.body.size());
    if (!headOnly)
        message.body() = std::move(res.body);
    return message;
}

// Connections open, in all and per address.
class ConnectionCount {
public:
    explicit ConnectionCount(const ServerLimits& limits)
        : m_limits(limits) {}

    // A true result must be matched by exactly one give(). Looking an address up creates its entry
    // with 0, so a refusal removes it again; otherwise refused addresses would pile up in the map.
    bool take(const std::string& address) {
        std::lock_guard lock(m_mutex);
        auto& mine = m_byAddress[address];
        if (m_total >= m_limits.maxConnections || mine >= m_limits.maxConnectionsPerAddress) {
            if (mine == 0)
                m_byAddress.erase(address);
            return false;
        }
        ++mine;
        ++m_total;
        return true;
    }
    void give(const std::string& address) {
        std::lock_guard lock(m_mutex);
        --m_total;
        if (--m_byAddress[address] == 0)
            m_byAddress.erase(address);
    }

private:
    const ServerLimits& m_limits;
    std::mutex m_mutex;
    std::size_t m_total = 0;
    std::map<std::string, std::size_t> m_byAddress;
};

struct Shared {
    const ServerLimits& limits;
    const RequestHandler& handler;
    net::thread_pool& workers;
    ConnectionCount& count;
};

// One connection, handling one request at a time. Each pending operation's callback holds a
// shared_ptr to the session; when a callback returns without starting another operation, the last
// one goes and the destructor closes the socket and gives the connection's place back. It must
// therefore be owned by a shared_ptr before start().
template <class Stream> class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    static constexpr bool tls = !std::is_same_v<Stream, beast::tcp_stream>;

    // The arguments build the stream: a socket, and the TLS context for an ssl_stream. The
    // buffer's maximum leaves 64 KiB beyond the head for body bytes that arrive along with it.
    template <class... Args>
    Session(Shared shared, std::string address, Args&&... args)
        : m_shared(shared)
        , m_stream(std::forward<Args>(args)...)
        , m_buffer(m_shared.limits.maxHeadBytes + 64 * 1024)
        , m_address(std::move(address)) {}

    ~Session() { m_shared.count.give(m_address); }

    void start() {
        if constexpr (tls) {
            lowest().expires_after(m_shared.limits.handshakeTime);
            m_stream.async_handshake(ssl::stream_base::server,
                                     [self = this->shared_from_this()](beast::error_code ec) {
                                         if (!ec)
                                             self->awaitRequest();
                                     });
        } else {
            awaitRequest();
        }
    }

private:
    beast::tcp_stream& lowest() { return beast::get_lowest_layer(m_stream); }

    // Waits, for the keep-alive time at most, for the next request to begin.
    void awaitRequest() {
        // Bytes of the next request may have arrived with the last one (pipelining); waiting for
        // more could then wait for something the client has already sent.
        if (m_buffer.size() > 0)
            return readHead();
        // Read apart from the head so that idle time has its own limit and does not count in
        // m_started.
        lowest().expires_after(m_shared.limits.keepAlive);
        m_stream.async_read_some(m_buffer.prepare(4096),
                                 [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
                                     if (ec)
                                         return; // idle too long or gone: closed without an answer
                                     self->m_buffer.commit(n);
                                     self->readHead();
                                 });
    }

    void readHead() {
        m_started = Clock::now();
        // A parser handles one message only, so each request gets a new one; bytes already in
        // m_buffer carry over.
        m_parser.emplace();
        prepare(*m_parser, m_shared.limits);
        lowest().expires_after(m_shared.limits.headTime);
        http::async_read_header(
            m_stream, m_buffer, *m_parser,
            [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->onHead(ec); });
    }

    void onHead(beast::error_code ec) {
        if (ec) {
            if (const auto refusal = refusalOfReadError(ec))
                return refuse(*refusal);
            return; // too slow or gone: nothing useful can be answered
        }
        if (const auto refusal = refusalOfHead(*m_parser, m_shared.limits))
            return refuse(*refusal);
        // Comes after refusalOfHead(), so a client that asks before sending a body can be refused
        // without sending it. Without a body outstanding there is nothing to invite.
        if (lowered(m_parser->get()[http::field::expect]) == "100-continue" && !m_parser->is_done()) {
            // Static because async_write() uses the bytes after this function has returned.
            static const std::string goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            lowest().expires_after(m_shared.limits.writeTime);
            return net::async_write(m_stream, net::buffer(goOn),
                                    [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                        if (!ec)
                                            self->readBody();
                                    });
        }
        readBody();
    }

    void readBody() {
        // An absolute time, counted from the start of the head: time spent on a slow head is taken
        // from the body's, and bytes trickling in do not extend it.
        lowest().expires_at(m_started + m_shared.limits.requestTime);
        http::async_read(
            m_stream, m_buffer, *m_parser,
            [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->onBody(ec); });
    }

    void onBody(beast::error_code ec) {
        if (ec) {
            if (const auto refusal = refusalOfReadError(ec))
                return refuse(*refusal);
            return;
        }
        lowest().expires_never(); // the handler's time is bounded by its own waits
        // No operation is pending on the connection meanwhile, so the worker has the parser to
        // itself. The result goes back through the stream's executor, the connection's strand,
        // where its next steps run.
        net::post(m_shared.workers, [self = this->shared_from_this()] {
            Response res =
                answerOf(*self->m_parser, self->m_address, self->m_shared.limits, self->m_shared.handler);
            net::post(self->m_stream.get_executor(),
                      [self, res = std::move(res)]() mutable { self->answer(std::move(res)); });
        });
    }

    void refuse(const Refusal& refusal) {
        Response res = errorResponse(refusal.status, refusal.detail);
        // A refused request may have unread body bytes behind it, which would be taken for the
        // next request.
        res.close = true;
        answer(std::move(res));
    }

    void answer(Response&& res) {
        const auto& request = m_parser->get();
        const bool understood = m_parser->is_header_done();
        ++m_served;
        // Decided once, for both the Connection header and what happens after the write. With a
        // limit of 100, the 100th answer has m_served at 100 and is the last.
        const bool keepAlive = understood && !res.close && request.keep_alive() &&
                               m_served < m_shared.limits.maxRequestsPerConnection;
        // A refusal that closes the connection is sent whole, even to HEAD: nothing follows it.
        const bool headOnly = understood && request.method() == http::verb::head && !res.close;
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(1);
        line << loggedRequest(*m_parser) << ' ' << res.status << ' ';
        if (understood)
            line << std::chrono::duration<double, std::milli>(Clock::now() - m_started).count() << "ms";
        else
            line << '-';
        logLine(line.str());

        // Kept in the session because async_write() only refers to it; it is released before the
        // next wait, so an idle connection does not hold its last answer.
        m_message = std::make_unique<Message>(
            messageOf(std::move(res), headOnly, understood ? request.version() : 11, keepAlive));
        lowest().expires_after(m_shared.limits.writeTime);
        http::async_write(m_stream, *m_message,
                          [self = this->shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                              self->m_message.reset();
                              if (ec)
                                  return;
                              if (keepAlive)
                                  self->awaitRequest();
                              else
                                  self->closeGently();
                          });
    }

    // Says the connection is over and reads (and drops) what the client is still sending for a moment
    // before closing: a close with unread bytes would reset the connection and could lose the answer
    // on the client's side.
    void closeGently() {
        lowest().expires_after(m_shared.limits.lingerTime);
        if constexpr (tls) {
            // Sends the TLS closing message and waits for the client's, up to the deadline; the
            // callback does nothing but keep the session alive until then.
            m_stream.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        } else {
            beast::error_code ignored;
            lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
            linger();
        }
    }

    void linger() {
        // What was read is thrown away each time, so room for 16 KiB is enough. The deadline is
        // the one set in closeGently(), not renewed here, and m_lingered stops the loop at 256
        // KiB, so a client that keeps sending cannot hold the connection open.
        m_buffer.clear();
        m_stream.async_read_some(m_buffer.prepare(16 * 1024),
                                 [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
                                     self->m_lingered += n;
                                     if (!ec && self->m_lingered < 256 * 1024)
                                         self->linger();
                                 });
    }

    Shared m_shared;
    Stream m_stream;
    beast::flat_buffer m_buffer;
    std::string m_address;
    std::optional<Parser> m_parser;
    std::unique_ptr<Message> m_message;
    Clock::time_point m_started;
    std::size_t m_served = 0;
    std::size_t m_lingered = 0;
};

} // namespace

// The order of the members matters, as they are destroyed in reverse: io goes before count,
// because dropping its pending callbacks destroys sessions, and those call count.give(). limits
// comes first, as count refers to it.
struct HttpServer::Impl {
    ServerLimits limits;
    RequestHandler handler;
    ConnectionCount count{limits};
    std::unique_ptr<ssl::context> tls;
    net::thread_pool workers;
    net::io_context io;
    tcp::acceptor acceptor{io};
    std::atomic<bool> stopped{false};

    Impl(ServerLimits l, RequestHandler h)
        : limits(l)
        , handler(std::move(h))
        , workers(static_cast<std::size_t>(std::max(1, l.workerThreads)))
        , io(std::max(1, l.ioThreads)) {}

    void accept() {
        // Each connection gets its own strand, so its callbacks do not run at the same time even
        // though several threads run io.
        acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
            if (ec) {
                // stop() has closed the acceptor: not asking again ends the loop.
                if (!acceptor.is_open())
                    return;
                // Out of descriptors or similar: try again shortly rather than spin.
                auto timer = std::make_shared<net::steady_timer>(io, std::chrono::milliseconds(50));
                timer->async_wait([this, timer](beast::error_code) { accept(); });
                return;
            }
            start(std::move(socket));
            accept();
        });
    }

    void start(tcp::socket socket) {
        beast::error_code ec;
        const auto peer = socket.remote_endpoint(ec);
        if (ec)
            return;
        std::string address = peer.address().to_string();
        // From here the place taken belongs to the session, whose destructor gives it back; a
        // return added between this and make_shared would have to call give() itself.
        if (!count.take(address))
            return; // closed at once: too many connections
        // Small answers on a kept-alive connection would otherwise wait for the client's delayed ACK.
        socket.set_option(tcp::no_delay(true), ec);
        const Shared shared{limits, handler, workers, count};
        if (tls) {
            std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(shared, std::move(address),
                                                                            std::move(socket), *tls)
                ->start();
        } else {
            std::make_shared<Session<beast::tcp_stream>>(shared, std::move(address), std::move(socket))
                ->start();
        }
    }
};

HttpServer::HttpServer(ServerLimits limits, RequestHandler handler)
    : m_impl(std::make_unique<Impl>(limits, std::move(handler))) {}

HttpServer::~HttpServer() {
    stop();
    // Joined here and not left to the pool's destructor: io is destroyed before workers, and a job
    // still running posts its answer to io.
    m_impl->workers.join();
}

bool HttpServer::useTls(const std::string& certificateFile, const std::string& keyFile, std::string& error) {
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    beast::error_code ec;
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                             ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1,
                         ec);
    if (!ec)
        context->use_certificate_chain_file(certificateFile, ec);
    if (!ec)
        context->use_private_key_file(keyFile, ssl::context::pem, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // Set only when everything loaded. Its presence makes start() use TLS for each new connection,
    // so it has to be set before run().
    m_impl->tls = std::move(context);
    return true;
}

int HttpServer::listen(const std::string& host, int port, std::string& error) {
    beast::error_code ec;
    const auto address = net::ip::make_address(host, ec);
    if (ec) {
        // A host name: the first address it resolves to.
        tcp::resolver resolver(m_impl->io);
        const auto results = resolver.resolve(host, std::to_string(port), ec);
        if (ec || results.empty()) {
            error = ec ? ec.message() : "no address";
            return -1;
        }
        return listen(results.begin()->endpoint().address().to_string(), port, error);
    }
    auto& acceptor = m_impl->acceptor;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), ec);
    // SO_REUSEADDR alone allows a quick restart and still makes a port in use an error.
    if (!ec)
        acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(m_impl->limits.listenBacklog, ec);
    if (ec) {
        // Copied first, since close() overwrites ec.
        error = ec.message();
        acceptor.close(ec);
        return -1;
    }
    // Asked of the socket, as port 0 lets the system choose one.
    return acceptor.local_endpoint().port();
}

void HttpServer::run() {
    // A stop() that came first is honoured here; one that comes later leaves its closure queued in
    // io, which runs it once the threads below are at work.
    if (m_impl->stopped)
        return;
    m_impl->accept();
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is one of the network threads: 4 ioThreads means 3
    // new ones.
    for (int i = 1; i < std::max(1, m_impl->limits.ioThreads); ++i)
        threads.emplace_back([this] { m_impl->io.run(); });
    m_impl->io.run();
    for (auto& thread : threads)
        thread.join();
    // Handlers still at work finish before the connections they answer go away.
    m_impl->workers.join();
}

void HttpServer::stop() {
    m_impl->stopped = true;
    // Only posted, so stop() returns without waiting. io.stop() makes each io.run() return without
    // finishing open connections, whose pending callbacks are dropped when io is destroyed.
    net::post(m_impl->io, [impl = m_impl.get()] {
        beast::error_code ignored;
        impl->acceptor.close(ignored);
        impl->io.stop();
    });
}

std::string serveBytes(std::string_view input, const ServerLimits& limits, const RequestHandler& handler) {
    std::string out;
    const auto write = [&out](Message&& message) {
        std::ostringstream text;
        text << message;
        out += text.str();
    };
    for (std::size_t served = 0; served < limits.maxRequestsPerConnection && !input.empty();) {
        Parser parser;
        prepare(parser, limits);
        beast::error_code ec;
        // The parser takes a head only whole: given everything there is, "need more" means it never came.
        const auto feed = [&] {
            const std::size_t used = parser.put(net::buffer(input.data(), input.size()), ec);
            // Only what was parsed is removed, so a pipelined request after this one stays for the
            // next round.
            input.remove_prefix(used);
            return used;
        };
        while (!parser.is_header_done() && !ec && feed() > 0) {
        }
        const auto refuse = [&](const Refusal& refusal) {
            write(messageOf(errorResponse(refusal.status, refusal.detail), false, 11, false));
        };
        if (!parser.is_header_done()) {
            if (const auto refusal = refusalOfReadError(ec))
                refuse(*refusal);
            return out;
        }
        if (const auto refusal = refusalOfHead(parser, limits)) {
            refuse(*refusal);
            return out;
        }
        // The loop above can end with need_more although the head is complete, when part of a
        // chunked body came along.
        ec = {};
        while (!parser.is_done() && !ec && !input.empty() && feed() > 0) {
        }
        if (!parser.is_done()) {
            if (const auto refusal = refusalOfReadError(ec))
                refuse(*refusal);
            return out;
        }
        ++served;
        const bool keepAlive = parser.get().keep_alive() && served < limits.maxRequestsPerConnection;
        const bool headOnly = parser.get().method() == http::verb::head;
        const unsigned version = parser.get().version();
        Response res = answerOf(parser, "127.0.0.1", limits, handler);
        const bool closes = !keepAlive || res.close;
        const bool bodyLeftOut = headOnly && !res.close;
        write(messageOf(std::move(res), bodyLeftOut, version, keepAlive));
        if (closes)
            return out;
    }
    return out;
}

} // namespace voyalo
