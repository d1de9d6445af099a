// The service's route table, a handler on its own, and a connection's bytes read as the server reads
// them (serveBytes), in process: what the tests against the real program reach only through sockets.

#include "service/src/api.h"
#include "service/src/catalogue.h"
#include "service/src/names.h"
#include "service/src/security.h"
#include "service/src/server.h"
#include "service/src/store.h"
#include "service/src/text.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sodium.h>

#include <memory>

using namespace voyalo;

namespace {

// Builds a request as if it were already parsed: no bytes are read and no header is added, so a
// row without headers reaches the handler with neither a Host nor a token.
Request request(const std::string& method, const std::string& path, HeaderList headers = {}) {
    Request req;
    req.method = method;
    req.path = path;
    req.headers = std::move(headers);
    req.remoteAddress = "127.0.0.1";
    return req;
}

// Collects the status codes in the order the answers were written. The whole output is scanned,
// bodies included, and Latin-1 turns each byte into one character, so no input can fail to decode.
QList<int> statuses(const std::string& answers) {
    static const QRegularExpression statusLine(QStringLiteral("HTTP/1\\.1 (\\d{3}) "));
    QList<int> found;
    auto it = statusLine.globalMatch(QString::fromLatin1(answers.data(), qsizetype(answers.size())));
    while (it.hasNext())
        found << it.next().captured(1).toInt();
    return found;
}

} // namespace

// One store, catalogue, hasher and Api are built in initTestCase and shared by all the tests.
// Members are destroyed in reverse order of declaration: the Api goes before the objects it was
// built from, and the store before the temporary folder that holds its database. Keep that order
// when adding a member.
class ServiceRoutesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<PasswordHasher> m_hasher;
    std::unique_ptr<Api> m_api;
    // Eight signature bytes, then ten digits, so valid offsets run from 0 to 17. The range rows
    // below depend on this length.
    const QByteArray m_picture = "\x89PNG\r\n\x1a\n0123456789"; // 18 bytes

private slots:
    void initTestCase() {
        // sodium_init gives 0 the first time, 1 if the library was already set up and -1 on
        // failure, hence the test for not negative.
        QVERIFY(sodium_init() >= 0);
        QVERIFY(QDir(m_folder.path()).mkpath("static/images"));
        QFile picture(m_folder.filePath("static/images/lake.png"));
        QVERIFY(picture.open(QIODevice::WriteOnly) && picture.write(m_picture) == m_picture.size());
        // Closing flushes the buffered bytes; until then the handler could find a shorter file.
        picture.close();
        m_store =
            std::make_unique<Store>(m_folder.filePath("voyalo.db").toStdString(), usernameKey, nameSkeleton);
        m_catalogue = std::make_unique<Catalogue>(m_store->syncCatalogue(seedDestinations()));
        m_hasher = std::make_unique<PasswordHasher>(1, 4);
        m_api = std::make_unique<Api>(*m_store, *m_catalogue, *m_hasher,
                                      ApiSettings{m_folder.filePath("static").toStdString()});
    }

    void routeTableAnswersEveryMethodAndPath_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // An empty string here stands for an answer without an Allow header.
        QTest::addColumn<QString>("allow");
        QTest::newRow("GET /destinations") << "GET"
                                           << "/destinations" << 200 << "";
        QTest::newRow("HEAD /destinations") << "HEAD"
                                            << "/destinations" << 200 << "";
        QTest::newRow("POST /destinations") << "POST"
                                            << "/destinations" << 405 << "GET, HEAD";
        QTest::newRow("PUT /itineraries") << "PUT"
                                          << "/itineraries" << 405 << "GET, HEAD, POST";
        QTest::newRow("GET /logout") << "GET"
                                     << "/logout" << 405 << "POST";
        // The route and method exist, so the answer is 401 and not 405: the request carries no
        // header at all.
        QTest::newRow("GET /itineraries without a token") << "GET"
                                                          << "/itineraries" << 401 << "";
        QTest::newRow("a picture") << "GET"
                                   << "/static/images/lake.png" << 200 << "";
        QTest::newRow("the picture folder") << "GET"
                                            << "/static/images/" << 404 << "";
        QTest::newRow("a picture name out of form") << "GET"
                                                    << "/static/images/Lake.PNG" << 404 << "";
        // Taken from the static folder, this path leads to the voyalo.db given to the store, so
        // the 404 has to come from refusing the path, not from a missing file.
        QTest::newRow("a path out of the folder") << "GET"
                                                  << "/static/images/../../voyalo.db" << 404 << "";
        QTest::newRow("a path under a route") << "GET"
                                              << "/destinations/1" << 404 << "";
        // A method the service doesn't know is answered like a known one that the route lacks,
        // with the same Allow list as POST above.
        QTest::newRow("an unknown method") << "BREW"
                                           << "/destinations" << 405 << "GET, HEAD";
    }
    void routeTableAnswersEveryMethodAndPath() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, allow);
        const Response res = m_api->handle(request(method.toStdString(), path.toStdString()));
        QCOMPARE(res.status, status);
        // A null pointer means the header is absent. It becomes a null QString, which QCOMPARE
        // holds equal to the empty text of the row.
        const std::string* allowed = res.header("Allow");
        QCOMPARE(allowed ? QString::fromStdString(*allowed) : QString(), allow);
        // The false argument stops the parser from throwing: a body that isn't JSON gives a
        // discarded value, whose contains() is false, and the check fails normally.
        if (status >= 400) // every refusal has a JSON detail
            QVERIFY(nlohmann::json::parse(res.body, nullptr, false).contains("detail"));
    }

    // The picture handler alone, with the ranges it is asked for.
    void pictureHonoursOneRange_data() {
        QTest::addColumn<QString>("range"); // empty: no Range header
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // for 200 and 206
        QTest::addColumn<QString>("contentRange");
        QTest::newRow("no range") << "" << 200 << m_picture << "";
        // Both ends are inclusive: 0-3 is four bytes.
        QTest::newRow("first bytes") << "bytes=0-3" << 206 << m_picture.left(4) << "bytes 0-3/18";
        QTest::newRow("to the end") << "bytes=15-" << 206 << m_picture.mid(15) << "bytes 15-17/18";
        // A suffix counts from the end: 18 - 2 = 16, so bytes 16 and 17.
        QTest::newRow("last bytes") << "bytes=-2" << 206 << m_picture.right(2) << "bytes 16-17/18";
        // The end 99 is cut to the last offset, 17, which leaves eight bytes.
        QTest::newRow("past the end, cut") << "bytes=10-99" << 206 << m_picture.mid(10) << "bytes 10-17/18";
        // Offset 18 is one past the last byte, so nothing can be sent; the answer gives only the
        // full size.
        QTest::newRow("wholly past the end") << "bytes=18-20" << 416 << QByteArray() << "bytes */18";
        QTest::newRow("an empty suffix") << "bytes=-0" << 416 << QByteArray() << "bytes */18";
        // A range that makes no sense is treated as if no header had been sent: the whole picture
        // with 200, not 416.
        QTest::newRow("backwards: ignored") << "bytes=5-1" << 200 << m_picture << "";
        QTest::newRow("another unit: ignored") << "items=0-1" << 200 << m_picture << "";
        QTest::newRow("two ranges") << "bytes=0-1,3-4" << 416 << QByteArray() << "";
    }
    void pictureHonoursOneRange() {
        QFETCH(QString, range);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, contentRange);
        HeaderList headers;
        if (!range.isEmpty())
            headers.emplace_back("Range", range.toStdString());
        Response res;
        // Called without handle(), the picture handler may throw. The error is turned into a
        // response here so that the same checks serve both outcomes.
        try {
            res = m_api->picture(request("GET", "/static/images/lake.png", headers));
        } catch (const ApiError& error) {
            res = errorResponse(error.status, error.detail);
        }
        QCOMPARE(res.status, status);
        const std::string* given = res.header("Content-Range");
        QCOMPARE(given ? QString::fromStdString(*given) : QString(), contentRange);
        // The body column of the 416 rows is only a placeholder and isn't compared.
        if (status < 300)
            QCOMPARE(QByteArray::fromStdString(res.body), body);
    }

    // What a connection is answered, as the server reads it.
    void connectionBytesAreAnsweredInTurn_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<int>>("answers");
        const QByteArray get = "GET /destinations?q=febe HTTP/1.1\r\nHost: x\r\n\r\n";
        // Without a token this request would be answered 401. If the server took it for a request
        // of its own when it comes as a body, a 401 would follow the 400 in the list.
        const QByteArray smuggled = "GET /itineraries HTTP/1.1\r\nHost: x\r\n\r\n";
        QTest::newRow("two pipelined requests") << get + get << QList<int>{200, 200};
        QTest::newRow("a request after one that closes")
            << "GET /destinations HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n" + get << QList<int>{200};
        QTest::newRow("a GET with a request in its body")
            << "GET /destinations HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                   QByteArray::number(smuggled.size()) + "\r\n\r\n" + smuggled
            << QList<int>{400};
        // Input that ends before the request is complete gets no answer at all, not a 400.
        QTest::newRow("a head cut short")
            << QByteArray("GET /destinations HTTP/1.1\r\nHost:") << QList<int>{};
        QTest::newRow("a body cut short")
            << QByteArray("POST /login HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n{}") << QList<int>{};
        // The refused body is read past, so the request behind it is still found and answered.
        QTest::newRow("a body over the limit, then a request")
            << "POST /nowhere HTTP/1.1\r\nHost: x\r\nContent-Length: 70000\r\n\r\n" + QByteArray(70000, 'x') +
                   get
            << QList<int>{413, 200};
        // Here, unlike after the 413, the request that follows gets no answer.
        QTest::newRow("gzip, then a request")
            << "POST /login HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\nContent-Length: 2\r\n\r\n{}" +
                   get
            << QList<int>{415};
        QTest::newRow("not HTTP") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\r\n\r\n")
                                  << QList<int>{400};
    }
    void connectionBytesAreAnsweredInTurn() {
        QFETCH(QByteArray, input);
        QFETCH(QList<int>, answers);
        ServerLimits limits;
        const std::string out = serveBytes(std::string_view(input.constData(), std::size_t(input.size())),
                                           limits, [this](const Request& req) { return m_api->handle(req); });
        // Comparing whole lists checks the number of answers and their order as well as the codes.
        QCOMPARE(statuses(out), answers);
    }

    void headAnswerHasNoBody() {
        const std::string out = serveBytes("HEAD /destinations HTTP/1.1\r\nHost: x\r\n\r\n", ServerLimits{},
                                           [this](const Request& req) { return m_api->handle(req); });
        const auto end = out.find("\r\n\r\n");
        QVERIFY(end != std::string::npos);
        // The blank line's four characters must be the last ones sent.
        QCOMPARE(out.size(), end + 4);
        // The length is still announced, and [1-9] rules out a zero that would merely describe the
        // missing body.
        QVERIFY(
            QString::fromStdString(out).contains(QRegularExpression("\r\nContent-Length: [1-9]\\d*\r\n")));
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include has to stay, as the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ServiceRoutesTest)
#include "service_routes_test.moc"
