// ApiClient against a scripted HTTP server: the exact bytes of each request, and how every kind of
// answer turns into a result or a failure.
#include "services/api_client.h"
#include "services/failure.h"

#include "run_task.h"
#include "scripted_http_server.h"

#include <QTest>

#include <functional>

using Call = std::function<void(ApiClient&)>;
Q_DECLARE_METATYPE(Call)

namespace {

// Headers that Qt adds by itself; anything else on the wire must be ours.
const QList<QByteArray> standardHeaders{
    "Host", "Content-Length", "Connection", "Accept-Encoding", "Accept-Language", "User-Agent"};

const QByteArray tokenBody = R"({"access_token":"tok-1","token_type":"bearer"})";

QList<ScheduleEntry> twoStops() {
    const auto at = [](int hour, int minute) {
        return *DateTime::fromFields(2026, 12, 15, hour, minute, 0, 0, false);
    };
    return {{"3", at(9, 0), at(10, 0)}, {"1", at(10, 20), at(11, 20)}};
}

QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        return failureText(std::current_exception());
    }
    return "no failure";
}

} // namespace

class ApiClientProtocolTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedHttpServer> m_server;

    ApiClient client() const { return ApiClient(m_server->baseUrl()); }

private slots:
    void initTestCase() {
        qputenv("TZ", "Africa/Douala");
        tzset();
    }
    void init() {
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
    }

    void requestsOnTheWire_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("requestLine");
        QTest::addColumn<QByteArray>("contentType"); // null: no such header
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("body");
        const QByteArray json = "application/json", none;

        QTest::newRow("login, untrimmed")
            << Call([](ApiClient& c) { QCOMPARE(runTask(c.login(" amina ", " pa\"ss ")), QString("tok-1")); })
            << QByteArray("POST /login HTTP/1.1") << json << none
            << QByteArray("{\"username\":\" amina \",\"password\":\" pa\\\"ss \"}");
        QTest::newRow("register with trimmed e-mail")
            << Call([](ApiClient& c) { runTask(c.registerAccount("Ékéllé", "pw", "  ek@example.cm \t")); })
            << QByteArray("POST /register HTTP/1.1") << json << none
            << QByteArray(R"({"username":"Ékéllé","password":"pw","email":"ek@example.cm"})");
        QTest::newRow("register, e-mail of spaces not sent")
            << Call([](ApiClient& c) { runTask(c.registerAccount("amina", "pw", "   ")); })
            << QByteArray("POST /register HTTP/1.1") << json << none
            << QByteArray(R"({"username":"amina","password":"pw"})");
        QTest::newRow("destinations, no query")
            << Call([](ApiClient& c) { runTask(c.getDestinations()); })
            << QByteArray("GET /destinations HTTP/1.1") << none << none << QByteArray();
        QTest::newRow("destinations, empty query")
            << Call([](ApiClient& c) { runTask(c.getDestinations(QString(""))); })
            << QByteArray("GET /destinations HTTP/1.1") << none << none << QByteArray();
        QTest::newRow("destinations, space and accents")
            << Call([](ApiClient& c) { runTask(c.getDestinations(QString("Mont Fébé"))); })
            << QByteArray("GET /destinations?q=Mont+F%C3%A9b%C3%A9 HTTP/1.1") << none << none << QByteArray();
        QTest::newRow("destinations, reserved characters untrimmed")
            << Call([](ApiClient& c) { runTask(c.getDestinations(QString(" a+b&c=d/?#~*%"))); })
            << QByteArray("GET /destinations?q=+a%2Bb%26c%3Dd%2F%3F%23~%2A%25 HTTP/1.1") << none << none
            << QByteArray();
        QTest::newRow("itineraries") << Call([](ApiClient& c) { runTask(c.getItineraries("tok-1")); })
                                     << QByteArray("GET /itineraries HTTP/1.1") << none
                                     << QByteArray("Bearer tok-1") << QByteArray();
        QTest::newRow("recommendations") << Call([](ApiClient& c) { runTask(c.getRecommendations("tok-1")); })
                                         << QByteArray("GET /recommendations HTTP/1.1") << none
                                         << QByteArray("Bearer tok-1") << QByteArray();
        QTest::newRow("create itinerary")
            << Call([](ApiClient& c) {
                   runTask(c.createItinerary("tok-1", "Jour à Yaoundé", {"3", "1"}, twoStops()));
               })
            << QByteArray("POST /itineraries HTTP/1.1") << json << QByteArray("Bearer tok-1")
            << QByteArray(
                   R"({"title":"Jour à Yaoundé","destinations":["3","1"],"schedule":[)"
                   R"({"destination_id":"3","start":"2026-12-15T09:00:00.000","end":"2026-12-15T10:00:00.000"},)"
                   R"({"destination_id":"1","start":"2026-12-15T10:20:00.000","end":"2026-12-15T11:20:00.000"}]})");
    }
    void requestsOnTheWire() {
        QFETCH(Call, call);
        QFETCH(QByteArray, requestLine);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, body);
        const bool listCall = requestLine.startsWith("GET");
        const bool created = requestLine.contains("/itineraries") && !listCall;
        m_server->enqueue(200, "application/json", listCall ? "[]" : created ? "{}" : tokenBody);

        ApiClient api = client();
        call(api);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(m_server->requests().size(), 1);
        const auto& request = m_server->requests().first();
        QCOMPARE(request.raw.left(request.raw.indexOf("\r\n")), requestLine);
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("Content-Type").value_or(QByteArray()), contentType);
        QCOMPARE(request.header("Authorization").value_or(QByteArray()), authorization);
        const QList<QByteArray> names = request.headerNames();
        if (!contentType.isNull() && !authorization.isNull())
            QVERIFY(names.indexOf("Content-Type") < names.indexOf("Authorization"));
        for (const QByteArray& name : names)
            QVERIFY2(name == "Content-Type" || name == "Authorization" || standardHeaders.contains(name),
                     name.constData());
    }

    // One "/" at the end of the base URL is dropped; blanks around it go.
    void baseUrlJoinsThePath_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("no slash") << "" << QByteArray("/login");
        QTest::newRow("one slash") << "/" << QByteArray("/login");
        // The URL keeps "//login", but Qt merges repeated slashes when it writes the request line.
        QTest::newRow("two slashes") << "//" << QByteArray("/login");
        QTest::newRow("path prefix and slash") << "/api/v1/" << QByteArray("/api/v1/login");
        QTest::newRow("surrounding blanks") << "/ \n" << QByteArray("/login");
    }
    void baseUrlJoinsThePath() {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, target);
        m_server->enqueue(200, "application/json", tokenBody);
        ApiClient api("  " + m_server->baseUrl() + suffix);
        QVERIFY(!api.baseUrl().startsWith(' ') && !api.baseUrl().endsWith('\n'));
        QCOMPARE(runTask(api.login("u", "p")), QString("tok-1"));
        QCOMPARE(m_server->requests().first().target, target);
    }

    void refusedAnswersBecomeReadableFailures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QByteArray json = "application/json";
        QTest::newRow("401, empty body")
            << 401 << QByteArray() << QByteArray() << "Exception: Request failed (401)";
        QTest::newRow("401, detail text")
            << 401 << json << QByteArray(R"({"detail":"Incorrect username or password."})")
            << "Exception: Incorrect username or password.";
        QTest::newRow("409, detail text")
            << 409 << json << QByteArray(R"({"detail":"Username already registered."})")
            << "Exception: Username already registered.";
        QTest::newRow("detail a number") << 400 << json << QByteArray(R"({"detail":42})") << "Exception: 42";
        QTest::newRow("detail an array")
            << 422 << json << QByteArray(R"({"detail":[{"loc":["body","username"],"msg":"field required"}]})")
            << R"(Exception: [{"loc":["body","username"],"msg":"field required"}])";
        QTest::newRow("detail empty")
            << 400 << json << QByteArray(R"({"detail":""})") << "Exception: Request failed (400)";
        QTest::newRow("detail null") << 403 << json << QByteArray(R"({"detail":null})")
                                     << "Exception: Request failed (403)";
        QTest::newRow("no detail") << 404 << json << QByteArray(R"({"error":"gone"})")
                                   << "Exception: Request failed (404)";
        QTest::newRow("array body") << 400 << json << QByteArray(R"(["detail"])")
                                    << "Exception: Request failed (400)";
        QTest::newRow("500, not JSON")
            << 500 << QByteArray("text/html") << QByteArray("<h1>Server error</h1>")
            << "Exception: Request failed (500)";
        QTest::newRow("detail in Latin-1")
            << 404 << QByteArray("application/json; charset=ISO-8859-1")
            << QByteArray("{\"detail\":\"Destination introuvable \xe0 Yaound\xe9\"}")
            << "Exception: Destination introuvable à Yaoundé";
        QTest::newRow("detail in invalid UTF-8")
            << 400 << json << QByteArray("{\"detail\":\"caf\xe9\"}") << "Exception: Request failed (400)";
    }
    void refusedAnswersBecomeReadableFailures() {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_server->enqueue(status, contentType, body);

        ApiClient api = client();
        QString failure;
        try {
            runTask(api.login("amina", "wrong"));
        } catch (const ServiceFailure& f) {
            failure = f.text();
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(failure, text);
    }

    // A redirect to another origin is not followed, so the bearer token never travels there.
    void redirectsStayOnTheServiceOrigin() {
        ScriptedHttpServer elsewhere;
        QVERIFY(elsewhere.listen());
        m_server->enqueueRaw("HTTP/1.1 302 Found\r\nLocation: " + elsewhere.baseUrl().toUtf8() +
                             "/itineraries\r\nContent-Length: 0\r\n\r\n");
        ApiClient api = client();
        QVERIFY_THROWS_EXCEPTION(TransportFailure, runTask(api.getItineraries("tok-1")));
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void tokenIsTakenFromTheAnswer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("text token") << 200
                                    << QByteArray(R"({"access_token":"abc.def","token_type":"bearer"})")
                                    << "abc.def";
        QTest::newRow("201 Created") << 201 << QByteArray(R"({"token_type":"bearer","access_token":"x"})")
                                     << "x";
        QTest::newRow("numeric token") << 200 << QByteArray(R"({"access_token":12345})") << "12345";
        QTest::newRow("missing token") << 200 << QByteArray(R"({"token_type":"bearer"})")
                                       << "Exception: No access token returned by server.";
        QTest::newRow("empty token") << 200 << QByteArray(R"({"access_token":""})")
                                     << "Exception: No access token returned by server.";
        QTest::newRow("null token") << 200 << QByteArray(R"({"access_token":null})")
                                    << "Exception: No access token returned by server.";
    }
    void tokenIsTakenFromTheAnswer() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        m_server->enqueue(status, "application/json", body);
        m_server->enqueue(status, "application/json", body);
        ApiClient api = client();
        QString token;
        QCOMPARE(failureOf([&] { token = runTask(api.login("u", "p")); }),
                 outcome.startsWith("Exception") ? outcome : "no failure");
        QCOMPARE(failureOf([&] { token = runTask(api.registerAccount("u", "p", "")); }),
                 outcome.startsWith("Exception") ? outcome : "no failure");
        if (!outcome.startsWith("Exception"))
            QCOMPARE(token, outcome);
    }

    // A success answer of the wrong shape fails with the decoder's own error, not a service failure.
    void malformedSuccessFails_data() {
        QTest::addColumn<bool>("tokenCall");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        const QByteArray json = "application/json";
        QTest::newRow("token: array body") << true << json << QByteArray(R"([{"access_token":"x"}])");
        QTest::newRow("token: not JSON") << true << json << QByteArray("access_token=x");
        QTest::newRow("token: empty body") << true << json << QByteArray();
        QTest::newRow("list: object body") << false << json << QByteArray(R"({"id":"1","name":"Lac"})");
        QTest::newRow("list: element not an object") << false << json << QByteArray(R"([{"id":"1"},2])");
        QTest::newRow("list: invalid UTF-8") << false << json << QByteArray("[{\"name\":\"Yaound\xe9\"}]");
        QTest::newRow("list: invalid in declared set")
            << false << QByteArray("application/json; charset=us-ascii")
            << QByteArray("[{\"name\":\"Yaound\xe9\"}]");
    }
    void malformedSuccessFails() {
        QFETCH(bool, tokenCall);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        m_server->enqueue(200, contentType, body);
        ApiClient api = client();
        if (tokenCall)
            QVERIFY_THROWS_EXCEPTION(FormatFailure, runTask(api.login("u", "p")));
        else
            QVERIFY_THROWS_EXCEPTION(FormatFailure, runTask(api.getDestinations()));
    }

    void bodiesAreReadInTheirCharacterSet_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::newRow("bare JSON, UTF-8")
            << QByteArray("application/json")
            << QByteArray("[{\"id\":\"1\",\"name\":\"Mont F\xc3\xa9\x62\xc3\xa9\"}]") << "Mont Fébé";
        QTest::newRow("no content type, ISO-8859-1")
            << QByteArray() << QByteArray("[{\"id\":\"1\",\"name\":\"Mont F\xe9\x62\xe9\"}]") << "Mont Fébé";
        QTest::newRow("declared ISO-8859-1")
            << QByteArray("application/json; charset=iso-8859-1")
            << QByteArray("[{\"id\":\"1\",\"name\":\"Mont F\xe9\x62\xe9\"}]") << "Mont Fébé";
        QTest::newRow("declared windows-1252")
            << QByteArray("application/json; charset=windows-1252")
            << QByteArray("[{\"id\":\"1\",\"name\":\"\x93\x45ntr\xe9\x65 5 \x80\x94\"}]") << "“Entrée 5 €”";
        QTest::newRow("unknown charset, ISO-8859-1")
            << QByteArray("application/json; charset=x-unheard-of")
            << QByteArray("[{\"id\":\"1\",\"name\":\"\x80\"}]") << "\u0080";
    }
    void bodiesAreReadInTheirCharacterSet() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        m_server->enqueue(200, contentType, body);
        ApiClient api = client();
        const QList<Destination> list = runTask(api.getDestinations());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().name, name);
    }

    void recordsKeepTheServiceOrder() {
        m_server->enqueue(
            200, "application/json",
            R"([{"id":"9","name":"Monastère"},{"id":2,"name":"Basilique","tags":["religion"]}])");
        m_server->enqueue(
            200, "application/json",
            R"([{"title":"B","destinations":["2"],"schedule":[]},{"title":"A","destinations":[]}])");
        m_server->enqueue(
            201, "application/json",
            R"({"id":7,"user":"amina","title":"Jour","destinations":["3","1"],"schedule":[)"
            R"({"destination_id":"3","start":"2026-12-15T09:00:00.000","end":"2026-12-15T10:00:00.000"},)"
            R"({"destination_id":"1","start":"2026-12-15T10:20:00.000","end":"2026-12-15T11:20:00.000"}]})");
        ApiClient api = client();
        const auto recommended = runTask(api.getRecommendations("t"));
        QCOMPARE(recommended.size(), 2);
        QCOMPARE(recommended[0].id, QString("9"));
        QCOMPARE(recommended[1].id, QString("2"));
        QCOMPARE(recommended[1].tags, QStringList{"religion"});
        const auto plans = runTask(api.getItineraries("t"));
        QCOMPARE(plans.size(), 2);
        QCOMPARE(plans[0].title, QString("B"));
        QCOMPARE(plans[1].title, QString("A"));
        const Itinerary stored = runTask(api.createItinerary("t", "Jour", {"3", "1"}, twoStops()));
        QCOMPARE(stored, (Itinerary{"Jour", {"3", "1"}, twoStops()}));
    }

    // Every ApiClient is new, but the connection underneath is reused.
    void clientsShareConnections() {
        for (int i = 0; i < 3; ++i) {
            m_server->enqueue(200, "application/json", "[]");
            ApiClient api = client();
            runTask(api.getDestinations());
        }
        QCOMPARE(m_server->requests().size(), 3);
        QCOMPARE(m_server->connectionCount(), 1);
    }

    void transportFailuresKeepQtsText() {
        quint16 closedPort;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        ApiClient api(QString("http://127.0.0.1:%1").arg(closedPort));
        try {
            runTask(api.getDestinations());
            QFAIL("the request should have failed");
        } catch (const TransportFailure& failure) {
            QCOMPARE(failure.text(), QString("Connection refused"));
        }
    }

    // Plain http to another computer would carry passwords and tokens in the clear: nothing is sent.
    void insecureAddressSendsNothing() {
        ApiClient api("http://travel.example.cm");
        try {
            runTask(api.login("amina", "secret"));
            QFAIL("the request should have been refused");
        } catch (const TransportFailure& failure) {
            QVERIFY2(failure.text().contains("https://"), qPrintable(failure.text()));
        }
    }
};

QTEST_GUILESS_MAIN(ApiClientProtocolTest)
#include "api_client_protocol_test.moc"
