// voyalo-service under attack, over plain HTTP and over TLS alike: hundreds of connections that trickle
// their heads, an endless head, a GET that carries a second request in its body, compressed bodies and
// many ranges of one picture. Each case runs against the real program on both transports.

#include "service_client.h"
#include "service_process.h"
#include "test_certificate.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <thread>
#include <vector>

using json = nlohmann::json;

namespace {

// One connection to the service, plain or TLS, written and read by hand. Every wait is bounded: the
// socket's own timeouts bound each call, deadlines bound the loops.
class Wire {
public:
    Wire(int port, SSL_CTX* tls) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval wait{2, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        int yes = 1;
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close();
            return;
        }
        if (tls) {
            m_ssl = SSL_new(tls);
            SSL_set_fd(m_ssl, m_fd);
            if (SSL_connect(m_ssl) != 1)
                close();
        }
    }
    ~Wire() { close(); }
    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // False once the service no longer takes what is sent.
    bool send(const std::string& bytes) {
        std::size_t sent = 0;
        while (m_fd >= 0 && sent < bytes.size()) {
            const int n =
                m_ssl
                    ? SSL_write(m_ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                    : static_cast<int>(::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL));
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return m_fd >= 0;
    }

    // Everything the service sends until it closes the connection; false when it is still open at the
    // deadline.
    bool readUntilClosed(std::string& out, int timeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        char chunk[65536];
        while (m_fd >= 0 && !deadline.hasExpired()) {
            if (!(m_ssl && SSL_pending(m_ssl) > 0)) {
                pollfd p{m_fd, POLLIN, 0};
                if (::poll(&p, 1, static_cast<int>(std::min<qint64>(deadline.remainingTime(), 200))) <= 0)
                    continue;
            }
            const int n = m_ssl ? SSL_read(m_ssl, chunk, sizeof chunk)
                                : static_cast<int>(::recv(m_fd, chunk, sizeof chunk, 0));
            if (n <= 0) {
                if (m_ssl && SSL_get_error(m_ssl, n) == SSL_ERROR_WANT_READ)
                    continue;
                return true;
            }
            out.append(chunk, static_cast<std::size_t>(n));
        }
        return false;
    }

private:
    void close() {
        if (m_ssl)
            SSL_free(m_ssl);
        if (m_fd >= 0)
            ::close(m_fd);
        m_ssl = nullptr;
        m_fd = -1;
    }

    int m_fd = -1;
    SSL* m_ssl = nullptr;
};

// The status lines of every answer in what a connection received (an answer follows the body of the
// one before it directly).
QList<int> statuses(const std::string& received) {
    static const QRegularExpression statusLine(QStringLiteral("HTTP/1\\.1 (\\d{3}) "));
    QList<int> found;
    auto it = statusLine.globalMatch(QString::fromLatin1(received.data(), qsizetype(received.size())));
    while (it.hasNext())
        found << it.next().captured(1).toInt();
    return found;
}

std::string bodyOf(const std::string& received) {
    const auto end = received.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : received.substr(end + 4);
}

// Resident and peak resident memory of a process, in KiB, from /proc/<pid>/status.
struct Memory {
    qint64 rss = -1;
    qint64 peak = -1;
};
Memory memoryOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    Memory memory;
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2 && parts[0] == "VmRSS:")
            memory.rss = parts[1].toLongLong();
        else if (parts.size() >= 2 && parts[0] == "VmHWM:")
            memory.peak = parts[1].toLongLong();
    }
    return memory;
}

} // namespace

class ServiceAttackTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_certificates;
    QString m_certificate;
    QString m_key;
    SSL_CTX* m_tls = nullptr;
    ServiceProcess m_plain;
    ServiceProcess m_secure;
    std::string m_picture;

    // Started here with its own data; TLS when asked.
    bool startService(ServiceProcess& service, bool tls) {
        if (tls)
            service.setExtraArguments({"--tls-cert", m_certificate, "--tls-key", m_key});
        service.captureLog(true); // the attacks write thousands of log lines
        return service.start();
    }
    ServiceProcess& serviceFor(bool tls) { return tls ? m_secure : m_plain; }
    SSL_CTX* tlsFor(bool tls) const { return tls ? m_tls : nullptr; }

    void addTransports() {
        QTest::addColumn<bool>("tls");
        QTest::newRow("plain") << false;
        QTest::newRow("TLS") << true;
    }

    // One request on a fresh connection that asks to be closed after the answer: what came back.
    std::string exchange(bool tls, const std::string& request, bool* closed = nullptr) {
        Wire wire(serviceFor(tls).port(), tlsFor(tls));
        std::string received;
        const bool sent = wire.isOpen() && wire.send(request);
        const bool ended = sent && wire.readUntilClosed(received, 5000);
        if (closed)
            *closed = ended;
        return received;
    }

private slots:
    void initTestCase() {
        std::signal(SIGPIPE, SIG_IGN);
        m_certificate = m_certificates.filePath("cert.pem");
        m_key = m_certificates.filePath("key.pem");
        QVERIFY(writeTestCertificate(m_certificate, m_key));
        m_tls = SSL_CTX_new(TLS_client_method());
        QVERIFY(m_tls);
        SSL_CTX_set_verify(m_tls, SSL_VERIFY_NONE, nullptr); // the trust test is the lifecycle test's
        QVERIFY2(startService(m_plain, false), qPrintable(m_plain.errorString()));
        QVERIFY2(startService(m_secure, true), qPrintable(m_secure.errorString()));
        ServiceClient client(m_plain.baseUrl());
        const Reply catalogue = client.get("/destinations");
        VERIFY_STATUS(catalogue, 200);
        for (const auto& d : catalogue.json) {
            if (d["image_url"].is_string() && d["image_url"].get<std::string>().rfind("/", 0) == 0) {
                m_picture = d["image_url"].get<std::string>();
                break;
            }
        }
        QVERIFY(!m_picture.empty());
    }

    void cleanupTestCase() {
        QVERIFY2(m_plain.stop(), qPrintable(m_plain.errorString()));
        QVERIFY2(m_secure.stop(), qPrintable(m_secure.errorString()));
        SSL_CTX_free(m_tls);
    }

    // 512 connections send their heads a byte at a time; meanwhile an outside request is answered
    // within a second, and the trickling connections are dropped when their head time runs out.
    void tricklingConnectionsDoNotStallOthers_data() { addTransports(); }
    void tricklingConnectionsDoNotStallOthers() {
        QFETCH(bool, tls);
        std::vector<std::unique_ptr<Wire>> slow;
        for (int i = 0; i < 512; ++i) {
            slow.push_back(std::make_unique<Wire>(serviceFor(tls).port(), tlsFor(tls)));
            QVERIFY2(slow.back()->isOpen(), qPrintable(QStringLiteral("connection %1 refused").arg(i)));
            QVERIFY(slow.back()->send("G"));
        }
        const std::string head = "ET /destinations HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        std::atomic<int> rounds{0};
        std::thread trickler([&] {
            for (std::size_t at = 0; at < 45; ++at, ++rounds) {
                for (auto& wire : slow)
                    wire->send(std::string(1, at < head.size() ? head[at] : 'x'));
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            }
        });
        // Asked while the trickle is well under way (ten rounds in, a second and a half).
        const QDeadlineTimer underWay(5000);
        while (rounds < 10 && !underWay.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        qint64 worst = 0;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer timer;
            timer.start();
            bool closed = false;
            const std::string received = exchange(
                tls, "GET /destinations HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", &closed);
            worst = std::max(worst, timer.elapsed());
            QCOMPARE(statuses(received), QList<int>{200});
            QVERIFY(closed);
        }
        const int roundsDuringRequests = rounds;
        qInfo("outside requests beside 512 trickling connections: worst %lld ms (the trickle had reached "
              "round %d)",
              static_cast<long long>(worst), roundsDuringRequests);
        QVERIFY2(worst < 1000, qPrintable(QStringLiteral("an outside request took %1 ms").arg(worst)));

        // The trickle goes on past the head time (a connection is not read from two threads at once, so
        // the closes are looked for after it); by then each has been dropped.
        trickler.join();
        const QDeadlineTimer deadline(5000);
        int dropped = 0;
        for (auto& wire : slow) {
            std::string rest;
            dropped += wire->readUntilClosed(rest, static_cast<int>(deadline.remainingTime()));
        }
        QCOMPARE(dropped, 512);
    }

    // An endless head (header line after header line, up to 100 MB) is refused early: the service's
    // memory grows by less than 16 MB while it lasts and goes back down after.
    void endlessHeadIsRefusedWithinBoundedMemory_data() { addTransports(); }
    void endlessHeadIsRefusedWithinBoundedMemory() {
        QFETCH(bool, tls);
        ServiceProcess service; // of its own: its peak memory is this attack's alone
        QVERIFY2(startService(service, tls), qPrintable(service.errorString()));
        const qint64 pid = service.processId();
        {
            Wire warmUp(service.port(), tlsFor(tls)); // the first TLS connection sets up the library
            std::string ignored;
            QVERIFY(
                warmUp.send("GET /destinations HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
            QVERIFY(warmUp.readUntilClosed(ignored, 5000));
        }
        // The peak from here on is the attack's: writing 5 to clear_refs resets it.
        QFile clearRefs(QStringLiteral("/proc/%1/clear_refs").arg(pid));
        QVERIFY(clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1);
        clearRefs.close();
        const Memory before = memoryOf(pid);
        QVERIFY(before.rss > 0);

        Wire wire(service.port(), tlsFor(tls));
        QVERIFY(wire.isOpen());
        QVERIFY(wire.send("GET /destinations HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
        std::string line;
        for (int i = 0; i < 1000; ++i)
            line += "X-Filler-" + std::to_string(i) + ": " + std::string(80, 'a') + "\r\n"; // ~100 KB
        std::size_t sent = 0;
        while (sent < 100u * 1024 * 1024 && wire.send(line))
            sent += line.size();
        std::string received;
        QVERIFY2(wire.readUntilClosed(received, 5000), "the connection stays open");
        const QList<int> answered = statuses(received);
        QVERIFY2(answered.isEmpty() || answered == QList<int>{431}, received.substr(0, 200).c_str());
        const Memory during = memoryOf(pid);
        qInfo("endless head: %zu bytes sent, answer %s, resident %lld KiB before, peak %lld KiB", sent,
              answered.isEmpty() ? "none (cut)" : "431", static_cast<long long>(before.rss),
              static_cast<long long>(during.peak));
        QVERIFY2(sent < 100u * 1024 * 1024, "the service read a 100 MB head");
        QVERIFY2(during.peak - before.rss < 16 * 1024,
                 qPrintable(QStringLiteral("peak grew by %1 KiB").arg(during.peak - before.rss)));

        // The service still answers, and holds no more memory than before the attack (give or take).
        ServiceClient client(service.baseUrl(), tls ? m_certificate.toStdString() : std::string());
        VERIFY_STATUS(client.get("/destinations"), 200);
        const Memory after = memoryOf(pid);
        qInfo("resident after: %lld KiB", static_cast<long long>(after.rss));
        QVERIFY2(after.rss - before.rss < 4 * 1024,
                 qPrintable(QStringLiteral("%1 KiB kept after the attack").arg(after.rss - before.rss)));
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    // Requests that are refused before their body is read: the connection is closed after the answer,
    // and nothing after the head is ever run as a request of its own.
    void refusedRequestsCloseTheConnection_data() {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QByteArray>("request"); // "PICTURE" stands for a catalogue picture
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closes");
        const std::string smuggled = "GET /itineraries HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        const auto request = [](const std::string& method, const std::string& target,
                                const std::string& headers, const std::string& body = {}) {
            return QByteArray::fromStdString(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                             headers + "\r\n" + body);
        };
        const std::string login = R"({"username":"a","password":"b"})";
        for (const bool tls : {false, true}) {
            const QByteArray transport = tls ? "TLS: " : "plain: ";
            const auto row = [&](const char* name, const QByteArray& bytes, int status, bool closes) {
                QTest::newRow((transport + name).constData()) << tls << bytes << status << closes;
            };
            row("GET with a body holding a request",
                request("GET", "/destinations", "Content-Length: " + std::to_string(smuggled.size()) + "\r\n",
                        smuggled),
                400, true);
            row("GET with a chunked body holding a request",
                request("GET", "/destinations", "Transfer-Encoding: chunked\r\n",
                        QByteArray::number(qulonglong(smuggled.size()), 16).toStdString() + "\r\n" +
                            smuggled + "\r\n0\r\n\r\n"),
                400, true);
            for (const char* coding : {"gzip", "deflate", "br", "x-unknown"}) {
                row(("Content-Encoding " + std::string(coding) + " to /login").c_str(),
                    request("POST", "/login",
                            "Content-Encoding: " + std::string(coding) +
                                "\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(login.size()) + "\r\n",
                            login),
                    415, true);
            }
            row("Content-Encoding to /itineraries",
                request("POST", "/itineraries", "Content-Encoding: gzip\r\nContent-Length: 2\r\n", "{}"), 415,
                true);
            // Answered, not a reason to close: the connection stays in step.
            row("two ranges of a picture", request("GET", "PICTURE", "Range: bytes=0-1,3-4\r\n"), 416, false);
            row("overlapping ranges of a picture", request("GET", "PICTURE", "Range: bytes=0-9,5-15\r\n"),
                416, false);
        }
    }
    void refusedRequestsCloseTheConnection() {
        QFETCH(bool, tls);
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(bool, closes);
        request.replace("PICTURE", QByteArray::fromStdString(m_picture));
        Wire wire(serviceFor(tls).port(), tlsFor(tls));
        QVERIFY(wire.isOpen());
        wire.send(request.toStdString()); // the service may stop reading part way
        std::string received;
        const bool closed = wire.readUntilClosed(received, closes ? 5000 : 1500);
        QCOMPARE(closed, closes);
        // One answer: a request hidden in a refused body is never answered.
        QCOMPARE(statuses(received), QList<int>{status});
        const json error = json::parse(bodyOf(received), nullptr, false);
        QVERIFY2(error.is_object() && error.contains("detail"), received.c_str());
        if (closes)
            QVERIFY2(received.find("\r\nConnection: close\r\n") != std::string::npos, received.c_str());
    }

    // One range of a picture is still served, on both transports.
    void oneRangeOfAPictureIsServed_data() { addTransports(); }
    void oneRangeOfAPictureIsServed() {
        QFETCH(bool, tls);
        const std::string received = exchange(
            tls, "GET " + m_picture +
                     " HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=1-4\r\nConnection: close\r\n\r\n");
        QCOMPARE(statuses(received), QList<int>{206});
        QCOMPARE(QByteArray::fromStdString(bodyOf(received)), QByteArray("PNG\r"));
    }
};

QTEST_GUILESS_MAIN(ServiceAttackTest)
#include "service_attack_test.moc"
