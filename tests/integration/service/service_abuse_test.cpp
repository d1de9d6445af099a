// voyalo-service against hostile clients: requests written byte by byte on raw sockets (ranges, framings
// that can be read two ways, compressed and endless bodies, slow heads), floods of password checks, and
// accounts that try to grow without end.

#include "service_client.h"
#include "service_process.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using json = nlohmann::json;

namespace {

// One answer, cut out of the byte stream by RawConnection::read. The status stays 0 until a whole
// head has arrived, so 0 stands for a connection that ended or timed out unanswered, which
// endlessChunkedBodiesAreCutOff accepts beside 413.
struct RawReply {
    int status = 0;
    std::string head;
    std::string body;
    bool closed = false; // the service closed the connection after this answer

    // Searches a lowercased copy but cuts the value from the original head, so names match in any
    // case and the value keeps its own. The leading CRLF stops a match inside a longer name. A
    // repeated header gives its first value, and a missing one looks the same as an empty one.
    std::string header(const std::string& name) const {
        const std::string lowerHead = QByteArray::fromStdString(head).toLower().toStdString();
        const auto at =
            lowerHead.find("\r\n" + QByteArray::fromStdString(name).toLower().toStdString() + ":");
        if (at == std::string::npos)
            return {};
        // The 3 skips the CRLF before the name and the colon after it: with "Content-Length" found
        // at 15, the value is cut from 15 + 3 + 14 = 32. The search for the closing CRLF succeeds
        // for the last header too, because read keeps that header's line end in the head.
        const auto start = at + 3 + name.size();
        return QByteArray::fromStdString(head.substr(start, head.find("\r\n", start) - start))
            .trimmed()
            .toStdString();
    }
    std::string describe() const { return head.substr(0, 200) + body.substr(0, 200); }
};

// One TCP connection written and read by hand, every wait bounded.
class RawConnection {
public:
    // Connects over the loopback address. When that fails m_fd ends up at -1; poll ignores a
    // negative descriptor, so send then gives up after its 2 seconds and read runs to its timeout
    // with status 0.
    explicit RawConnection(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawConnection() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would share the descriptor, and both destructors would close it, the second time
    // perhaps hitting a socket opened since under the same number.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // False once the service has stopped reading (closed or reset).
    bool send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            pollfd p{m_fd, POLLOUT, 0};
            if (::poll(&p, 1, 2000) <= 0)
                return false;
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; by default
            // it would raise SIGPIPE and end the whole test program.
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Reads one answer (its Content-Length decides where it ends), then whether the connection closes
    // within closeWaitMs.
    RawReply read(int timeoutMs = 5000, int closeWaitMs = 1000) {
        RawReply reply;
        const QDeadlineTimer deadline(timeoutMs);
        std::size_t headEnd = std::string::npos;
        std::size_t length = 0;
        while (!deadline.hasExpired()) {
            if (headEnd == std::string::npos) {
                headEnd = m_pending.find("\r\n\r\n");
                if (headEnd != std::string::npos) {
                    reply.head = m_pending.substr(0, headEnd + 2);
                    reply.status = std::atoi(reply.head.substr(9, 3).c_str());
                    const std::string declared = reply.header("Content-Length");
                    length = declared.empty() ? 0 : std::stoull(declared);
                }
            }
            // Waits for head, blank line and declared body: a blank line found at 120 and a
            // Content-Length of 30 need 154 bytes. Anything beyond stays in m_pending for the next
            // read.
            if (headEnd != std::string::npos && m_pending.size() >= headEnd + 4 + length) {
                reply.body = m_pending.substr(headEnd + 4, length);
                m_pending.erase(0, headEnd + 4 + length);
                break;
            }
            // The connection was closed or reset before the answer was complete. Status and head
            // may be filled in by then, but the body stays empty, whatever part of it arrived.
            if (!receive(static_cast<int>(deadline.remainingTime()))) {
                reply.closed = true;
                return reply;
            }
        }
        // Reached after a whole answer and after a timeout alike. On a connection that the service
        // keeps open this costs the full closeWaitMs, by default one second a call.
        reply.closed = closesWithin(closeWaitMs);
        return reply;
    }

    // True when the service closes the connection within the time (nothing more may arrive).
    bool closesWithin(int timeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        // Bytes that arrive during the wait make the result false even if a close follows them.
        // After a refusal they would mean that a second answer was sent, as when a smuggled body
        // is run as a request.
        const std::size_t before = m_pending.size();
        while (!deadline.hasExpired()) {
            if (!receive(static_cast<int>(deadline.remainingTime())))
                return m_pending.size() == before;
        }
        return false;
    }

private:
    // False means closed or reset; a timeout and new data both give true. The callers tell those
    // two apart by their own deadline and by m_pending, so each calls this in a loop.
    bool receive(int timeoutMs) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, std::max(timeoutMs, 0)) <= 0)
            return true; // a timeout is not a close
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        m_pending.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    int m_fd = -1;
    std::string m_pending;
};

// Adds no framing of its own: a caller that sends a body declares its length or coding in headers,
// and may declare it wrongly on purpose. Each line in headers must bring its CRLF, since the blank
// line is appended straight after them.
std::string request(const std::string& method, const std::string& target, const std::string& headers = {},
                    const std::string& body = {}) {
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n" + body;
}

} // namespace

// Most tests share the service process started in initTestCase, so accounts and failed sign-ins
// add up over the run, and each test that registers uses names of its own. Two tests start a
// second process: passwordFloodDoesNotStallOthers loads its own, and onlyRegularFilesArePictures
// needs another picture folder. Hand-written requests go through RawConnection and ordinary ones
// through m_client, which also shows that the service still answers after an abuse.
class ServiceAbuseTest : public QObject {
    Q_OBJECT

private:
    ServiceProcess m_service;
    std::unique_ptr<ServiceClient> m_client;
    std::string m_picture; // path of one catalogue picture
    std::string m_token;

private slots:
    void initTestCase() {
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        m_client = std::make_unique<ServiceClient>(m_service.baseUrl());
        const Reply catalogue = m_client->get("/destinations");
        VERIFY_STATUS(catalogue, 200);
        for (const auto& d : catalogue.json) {
            if (d["image_url"].is_string()) {
                m_picture = d["image_url"].get<std::string>();
                break;
            }
        }
        QVERIFY(!m_picture.empty());
        const auto token = m_client->registerUser("abuse-owner", "a long enough secret");
        QVERIFY2(token, m_client->lastReply().describe().c_str());
        m_token = *token;
    }

    void cleanupTestCase() {
        m_client.reset();
        QVERIFY2(m_service.stop(), qPrintable(m_service.errorString()));
    }

    // ---- ranges ------------------------------------------------------------------------------------

    void rangesApplyToOnePictureRangeOnly_data() {
        QTest::addColumn<QString>("target"); // "PICTURE" stands for a catalogue picture
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("bodyBytes"); // -1: the whole resource
        QTest::newRow("one range of a picture") << "PICTURE"
                                                << "bytes=0-99" << 206 << 100;
        // Builds 700 ranges, 0-0 to 0-699, which all overlap at byte 0. Served one by one they
        // would take 1 + 2 + ... + 700 = 245,350 bytes.
        QString many = QStringLiteral("bytes=0-0");
        for (int i = 1; i < 700; ++i) // about 6 KB, under the library's cap on one header line
            many += QStringLiteral(",0-%1").arg(i);
        QTest::newRow("thousands of ranges of a picture") << "PICTURE" << many << 416 << -1;
        QTest::newRow("two ranges of a picture") << "PICTURE"
                                                 << "bytes=0-1,5-9" << 416 << -1;
        // The catalogue ignores the Range header: the answer is 200 with the whole list, not 206
        // or 416.
        QTest::newRow("a range of the catalogue") << "/destinations"
                                                  << "bytes=0-9" << 200 << -1;
        QTest::newRow("ranges of the catalogue") << "/destinations"
                                                 << "bytes=0-0,2-3" << 200 << -1;
        QTest::newRow("a range of a missing picture") << "/static/images/nowhere.png"
                                                      << "bytes=0-4" << 404 << -1;
        QTest::newRow("a range of an unknown path") << "/nowhere"
                                                    << "bytes=0-4" << 404 << -1;
    }
    void rangesApplyToOnePictureRangeOnly() {
        QFETCH(QString, target);
        QFETCH(QString, range);
        QFETCH(int, status);
        QFETCH(int, bodyBytes);
        const std::string path = target == "PICTURE" ? m_picture : target.toStdString();
        RawConnection connection(m_service.port());
        QVERIFY(connection.send(request("GET", path, "Range: " + range.toStdString() + "\r\n")));
        const RawReply reply = connection.read();
        QVERIFY2(reply.status == status, reply.describe().c_str());
        if (bodyBytes >= 0) {
            QCOMPARE(int(reply.body.size()), bodyBytes);
        } else if (status == 200) {
            // Parsing with exceptions turned off yields a discarded value for broken JSON, which
            // is not an array, so a slice of the list fails here.
            QVERIFY(json::parse(reply.body, nullptr, false).is_array());
        } else {
            // An error body is whole JSON, never a slice of one.
            const json error = json::parse(reply.body, nullptr, false);
            QVERIFY2(error.is_object() && error.contains("detail"), reply.describe().c_str());
        }
    }

    // ---- framing -----------------------------------------------------------------------------------

    void ambiguousRequestsAreRefusedAndClosed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        const auto row = [](const char* name, const std::string& bytes, int status) {
            QTest::newRow(name) << QByteArray::fromStdString(bytes) << status;
        };
        // The body would otherwise be run as the next request.
        const std::string smuggled = request("GET", "/itineraries");
        // The declared length fits the body exactly, 46 bytes, so the framing itself is sound and
        // the refusal has to come from the method having a body at all.
        const std::string length = "Content-Length: " + std::to_string(smuggled.size()) + "\r\n";
        row("GET with a body", request("GET", "/destinations", length, smuggled), 400);
        row("HEAD with a body", request("HEAD", "/destinations", length, smuggled), 400);
        row("OPTIONS with a body", request("OPTIONS", "/itineraries", length, smuggled), 400);
        row("GET with a chunked body",
            request("GET", "/destinations", "Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\n\r\n"),
            400);
        // 31 bytes of well-formed JSON, so the rows below are refused for their framing and not
        // for what the body says.
        const std::string login = R"({"username":"a","password":"b"})";
        row("non-numeric length", request("POST", "/login", "Content-Length: 3x\r\n", login), 400);
        row("negative length", request("POST", "/login", "Content-Length: -1\r\n", login), 400);
        // A reader that believed the first length would take 2 of the 31 bytes and treat the other
        // 29 as the start of the next request.
        row("two lengths",
            request("POST", "/login",
                    "Content-Length: 2\r\nContent-Length: " + std::to_string(login.size()) + "\r\n", login),
            400);
        // The five bytes are a complete, empty body when read as chunked, while Content-Length: 4
        // leaves one byte over for a next request.
        row("length and chunked",
            request("POST", "/login", "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"),
            400);
        row("unknown transfer coding", request("POST", "/login", "Transfer-Encoding: gzip\r\n", login), 400);
        // The length is right for the four bytes sent, which leaves the coding as the ground for
        // refusal: 415, not 400.
        for (const char* coding : {"br", "gzip", "deflate"}) {
            const std::string name = std::string("Content-Encoding ") + coding;
            row(name.c_str(),
                request("POST", "/register",
                        "Content-Encoding: " + std::string(coding) + "\r\nContent-Length: 4\r\n", "abcd"),
                415);
        }
        // 200 short headers come to 3290 bytes, so this row tests the number of headers; the next
        // one tests size with a single 40 KiB line.
        std::string manyHeaders;
        for (int i = 0; i < 200; ++i)
            manyHeaders += "X-Filler-" + std::to_string(i) + ": x\r\n";
        row("too many headers", request("GET", "/destinations", manyHeaders), 431);
        row("head too large",
            request("GET", "/destinations", "X-Big: " + std::string(40 * 1024, 'a') + "\r\n"), 431);
        // Just 1000 of the declared bytes are sent. The 413 must come from the declared length, as
        // a service waiting for the rest would run into read's timeout.
        row("declared body far over the limit",
            request("POST", "/register", "Content-Length: 300000000\r\n", std::string(1000, 'x')), 413);
    }
    void ambiguousRequestsAreRefusedAndClosed() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        RawConnection connection(m_service.port());
        connection.send(bytes.toStdString()); // the service may stop reading part way
        const RawReply reply = connection.read();
        QVERIFY2(reply.status == status, reply.describe().c_str());
        QCOMPARE(q(reply.header("Content-Type")), QStringLiteral("application/json"));
        QVERIFY(json::parse(reply.body, nullptr, false).contains("detail"));
        // The header announces the close and reply.closed shows that it happened. A connection
        // left open could take leftover bytes of the refused request for a new one.
        QCOMPARE(q(reply.header("Connection")), QStringLiteral("close"));
        QVERIFY2(reply.closed, "the connection stays open after the refusal");
    }

    // A chunked body that does not end: the service stops reading it at its cap, whatever the path, says
    // so and closes.
    void endlessChunkedBodiesAreCutOff_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        // No handler exists for this path, nor for PUT on the next one, so the cap has to hold for
        // bodies that nobody wants as well as for those that a handler reads.
        QTest::newRow("unknown path") << QByteArray("POST") << QByteArray("/nowhere");
        QTest::newRow("PUT") << QByteArray("PUT") << QByteArray("/itineraries");
        QTest::newRow("login") << QByteArray("POST") << QByteArray("/login");
    }
    void endlessChunkedBodiesAreCutOff() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        RawConnection connection(m_service.port());
        QVERIFY(connection.send(
            request(method.toStdString(), path.toStdString(), "Transfer-Encoding: chunked\r\n")));
        // The size line is hexadecimal: 10000 is 65,536, the number of x's that follow. No
        // zero-size chunk is ever sent, so the body stays unfinished.
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
        // Far more than the cap and than what the kernel's buffers on both sides may hold between them.
        int sent = 0;
        while (sent < 512 && connection.send(chunk)) // up to 32 MiB
            ++sent;
        QVERIFY2(sent < 512, "the service read 32 MiB of one body");
        const RawReply reply = connection.read();
        // Status 0 is allowed because a close with unread data can reset the connection and lose
        // the answer on its way.
        QVERIFY2(reply.status == 413 || reply.status == 0, reply.describe().c_str());
        QVERIFY(reply.closed);
        VERIFY_STATUS(m_client->get("/destinations"), 200);
    }

    // ---- slow clients ------------------------------------------------------------------------------

    // Connections that send their head a line at a time, or nothing at all, are dropped after a bounded
    // time, and while they are open every other client is still answered.
    void slowConnectionsAreDroppedAndOthersServed() {
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < 200; ++i) {
            slow.push_back(std::make_unique<RawConnection>(m_service.port()));
            QVERIFY(slow.back()->isOpen());
            if (i % 2)
                slow.back()->send("GET /destinations HTTP/1.1\r\n");
        }
        std::atomic<bool> stop{false};
        // Up to 30 rounds half a second apart, so about 15 seconds. Each line ends a silence, so a
        // limit on idle time alone would not drop these connections. The thread can share them
        // with the main one because send uses m_fd and leaves m_pending alone, which closesWithin
        // fills.
        std::thread trickler([&] {
            for (int round = 0; round < 30 && !stop; ++round) {
                for (std::size_t i = 1; i < slow.size(); i += 2)
                    slow[i]->send("X-Slow: 1\r\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
        // A client of its own has to be accepted as a new connection while the 200 slow ones are
        // open.
        httplib::Client outside(m_service.host().toStdString(), m_service.port());
        outside.set_connection_timeout(std::chrono::seconds(3));
        outside.set_read_timeout(std::chrono::seconds(3));
        for (int i = 0; i < 3; ++i) {
            const auto result = outside.Get("/destinations");
            QVERIFY2(result && result->status == 200, "an outside request went unanswered");
        }
        // Trickling or idle, each is closed well before a minute.
        const QDeadlineTimer deadline(20000);
        // The 20 seconds are shared by all 200 connections, not granted to each. closesWithin also
        // wants silence before the close, so a slow client is dropped without an answer.
        for (auto& connection : slow)
            QVERIFY2(connection->closesWithin(static_cast<int>(deadline.remainingTime())),
                     "a slow connection was kept");
        stop = true;
        trickler.join();
    }

    // ---- accounts ----------------------------------------------------------------------------------

    // Failed sign-ins for one name make the next ones wait, the right password included; other names
    // are not held up.
    void failedSignInsBackOff() {
        QVERIFY(m_client->registerUser("throttled", "right one"));
        // All five failures still get 401; the hold starts with the attempt after them.
        for (int i = 0; i < 5; ++i)
            VERIFY_ERROR(m_client->postJson("/login", {{"username", "throttled"}, {"password", "wrong"}}),
                         401, "Incorrect username or password.");
        // The right password under another spelling of the name is held as well, so the count
        // belongs to the account and not to the text typed.
        const Reply held =
            m_client->postJson("/login", {{"username", "THROTTLED"}, {"password", "right one"}});
        VERIFY_STATUS(held, 429);
        QVERIFY2(held.detail().rfind("Too many failed sign-ins", 0) == 0, held.describe().c_str());
        QVERIFY(held.headers.count("Retry-After"));
        QVERIFY(m_client->registerUser("not-throttled", "mine"));
        VERIFY_STATUS(m_client->postJson("/login", {{"username", "not-throttled"}, {"password", "mine"}}),
                      200);
    }

    void signOutRevokesTheToken() {
        const auto token = m_client->registerUser("leaving", "pw");
        QVERIFY(token);
        // A second sign-in of the same account, to show at the end that signing out ends one token
        // and not the account's others.
        const auto other = m_client->login("leaving", "pw");
        QVERIFY(other);
        VERIFY_ERROR(m_client->send("POST", "/logout", {}), 401, "Not authenticated");
        const Reply out = m_client->post("/logout", "", *token);
        QVERIFY2(out.status == 204 || out.status == 200, out.describe().c_str());
        VERIFY_ERROR(m_client->get("/itineraries", *token), 401, "Invalid or expired token.");
        VERIFY_ERROR(m_client->post("/logout", "", *token), 401, "Invalid or expired token.");
        VERIFY_STATUS(m_client->get("/itineraries", *other), 200); // the other sign-in stays
    }

    // One account cannot grow the list it is answered with in one piece without end.
    void itinerariesPerAccountAreCapped() {
        const auto token = m_client->registerUser("hoarder", "pw");
        QVERIFY(token);
        const json body{{"title", "Encore"}, {"destinations", {1}}};
        // The 200th is still accepted, so the limit is inclusive; the next one gets 409 and must
        // not show up in the list.
        for (int i = 0; i < 200; ++i) {
            const Reply reply = m_client->postJson("/itineraries", body, *token);
            QVERIFY2(reply.status == 201, reply.describe().c_str());
        }
        VERIFY_ERROR(m_client->postJson("/itineraries", body, *token), 409,
                     "An account keeps at most 200 itineraries.");
        const Reply list = m_client->get("/itineraries", *token);
        VERIFY_STATUS(list, 200);
        QCOMPARE(int(list.json.size()), 200);
        VERIFY_STATUS(m_client->postJson("/itineraries", body, m_token), 201); // others are not affected
    }

    // A flood of password checks is answered at once past the hashing queue (429), and while it lasts
    // cheap requests are still answered.
    void passwordFloodDoesNotStallOthers() {
        ServiceProcess service;
        service.captureLog(true);
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        std::atomic<int> refused{0};
        std::atomic<int> busy{0};
        std::atomic<int> unexpected{0};
        std::vector<std::thread> flood;
        // Each thread tries a different name once. The hold on one name takes repeated failures,
        // so a 429 here comes from the full queue and not from that hold.
        for (int i = 0; i < 96; ++i) {
            // i is captured by value because the loop changes it while threads start; the counters
            // are captured by reference and outlive the threads, which are joined below.
            flood.emplace_back([&, i] {
                httplib::Client client(service.host().toStdString(), service.port());
                client.set_read_timeout(std::chrono::seconds(30));
                const auto result = client.Post(
                    "/login", json{{"username", "guess-" + std::to_string(i)}, {"password", "x"}}.dump(),
                    "application/json");
                if (result && result->status == 401)
                    ++refused;
                else if (result && result->status == 429)
                    ++busy;
                else
                    ++unexpected;
            });
        }
        httplib::Client cheap(service.host().toStdString(), service.port());
        cheap.set_read_timeout(std::chrono::seconds(3));
        for (int i = 0; i < 5; ++i) {
            const auto result = cheap.Get("/destinations");
            QVERIFY2(result && result->status == 200, "a cheap request went unanswered during the flood");
        }
        for (auto& thread : flood)
            thread.join();
        // Both outcomes must occur: some checks were carried out and refused, others were turned
        // away, and none went unanswered.
        QCOMPARE(unexpected.load(), 0);
        QVERIFY(busy > 0);
        QVERIFY(refused > 0);
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    // Pictures come only from regular files in their folder: a folder, a FIFO (which would hold a reader
    // forever) and links, wherever they point, are not pictures.
    void onlyRegularFilesArePictures() {
        QTemporaryDir staticDir;
        const QDir root(staticDir.path());
        QVERIFY(root.mkpath(QStringLiteral("images/folder.png")));
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write(root.filePath("images/plain.png"), "\x89PNG\r\n\x1a\nin the folder"));
        QVERIFY(write(root.filePath("secret.png"), "\x89PNG\r\n\x1a\nnot for serving"));
        QCOMPARE(::mkfifo(QFile::encodeName(root.filePath("images/fifo.png")).constData(), 0600), 0);
        // QFile::link takes the target first. secret.png lies one level above images, plain.png
        // lies inside it, and nowhere.png is never created, which gives links leading out, beside
        // and to nothing.
        QVERIFY(QFile::link(root.filePath("secret.png"), root.filePath("images/outside.png")));
        QVERIFY(QFile::link(root.filePath("images/plain.png"), root.filePath("images/beside.png")));
        QVERIFY(QFile::link(root.filePath("nowhere.png"), root.filePath("images/dangling.png")));
        ServiceProcess service;
        service.setExtraArguments({"--static", staticDir.path()});
        service.captureLog(true);
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        ServiceClient client(service.baseUrl());

        const struct {
            const char* what;
            const char* name;
            int status;
        } cases[] = {
            {"a regular file", "plain.png", 200},
            {"a folder", "folder.png", 404},
            {"a FIFO", "fifo.png", 404},
            {"a link out of the folder", "outside.png", 404},
            {"a link to a picture beside it", "beside.png", 404},
            {"a dangling link", "dangling.png", 404},
        };
        // The refused kinds share one answer, so a client cannot tell a link or a FIFO from a name
        // that does not exist.
        for (const auto& c : cases) {
            const Reply reply = client.get(std::string("/static/images/") + c.name);
            QVERIFY2(reply.status == c.status,
                     qPrintable(QString("%1: %2").arg(c.what, q(reply.describe()))));
            if (c.status == 200)
                QVERIFY2(reply.body.find("in the folder") != std::string::npos, c.what);
            else
                QVERIFY2(reply.detail() == "Not Found", c.what);
        }
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }
};

QTEST_GUILESS_MAIN(ServiceAbuseTest)
#include "service_abuse_test.moc"
