// ApiClient against a scripted HTTP server: the exact bytes of each request, and how every kind of
// answer turns into a result or a failure.
#include "l10n/translations.h"
#include "services/api_client.h"
#include "core/failure.h"
#include "core/is_auth_error.h"

#include "failure_of.h"
#include "run_task.h"
#include "scripted_http_server.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <chrono>
#include <climits>
#include <functional>

using namespace std::chrono_literals;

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

// A loopback port that nothing listens on.
quint16 closedPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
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
        Translations::install("en");
    }
    void init() {
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
    }
    void cleanup() {
        ApiClient::resetRequestTimeout();
        qunsetenv("VOYALO_REQUEST_TIMEOUT_MS");
        Translations::install("en");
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
        } catch (const Failure& f) {
            QCOMPARE(f.kind(), Failure::Kind::Http);
            QCOMPARE(f.httpStatus(), status);
            failure = failureText(f);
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
        QCOMPARE(failureKindOf([&] { runTask(api.getItineraries("tok-1")); }), "Transport");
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
            QCOMPARE(failureKindOf([&] { runTask(api.login("u", "p")); }), "Body");
        else
            QCOMPARE(failureKindOf([&] { runTask(api.getDestinations()); }), "Body");
    }

    // A list is read element by element; what it reads and how it fails are those of reading the
    // whole text first: a text that is not JSON fails as such even after an element that is no
    // record, and of two equal keys the later one counts.
    void listsReadAsWholeTexts_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome"); // the failure's text, or the names read
        QTest::newRow("not JSON after a bad element")
            << QByteArray(R"([{"id":"1","name":"A"},2,{"id")") << "Invalid JSON in the response: ";
        QTest::newRow("an object, not a list")
            << QByteArray(R"({"id":"1","name":"Lac"})") << "Unexpected response: expected a JSON array, got object";
        QTest::newRow("an object that is not JSON either") << QByteArray(R"({"id":)") << "Invalid JSON in the response: ";
        QTest::newRow("a number") << QByteArray("5") << "Unexpected response: expected a JSON array, got number";
        QTest::newRow("an element that is no record")
            << QByteArray(R"([{"id":"1","name":"A"},2])") << "FormatException: expected a JSON object for a destination, got number";
        QTest::newRow("equal keys") << QByteArray(R"([{"id":"1","name":"A","name":"B"}])") << "names: B";
        QTest::newRow("values nested in a record")
            << QByteArray(R"([{"id":"1","name":"A","extra":{"a":[1,{"b":[]}]},"tags":["x"]},{"id":"2","name":"C"}])")
            << "names: A, C";
        QTest::newRow("empty list") << QByteArray("[]") << "names: ";
        QTest::newRow("a number out of range") << QByteArray(R"([{"id":"1","name":"A"},1e400])")
                                               << "Invalid JSON in the response: ";
    }
    void listsReadAsWholeTexts() {
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        m_server->enqueue(200, "application/json", body);
        ApiClient api = client();
        QString got;
        try {
            QStringList names;
            for (const Destination& destination : runTask(api.getDestinations()))
                names << destination.name;
            got = "names: " + names.join(", ");
        } catch (const Failure& failure) {
            QCOMPARE(failure.kind(), Failure::Kind::Body);
            got = failureText(failure);
        }
        QVERIFY2(got.startsWith(outcome), qPrintable(got));
        // An offline copy is read the same way.
        try {
            QStringList names;
            for (const Destination& destination : ApiClient::readDestinations(body))
                names << destination.name;
            got = "names: " + names.join(", ");
        } catch (const Failure& failure) {
            QCOMPARE(failure.kind(), Failure::Kind::Body);
            got = failureText(failure);
        }
        QVERIFY2(got.startsWith(outcome), qPrintable(got));
    }

    // A value nested far deeper than any answer needs is refused before a tree is built, wherever it
    // sits: the whole list, a record's field (whose text form would render it recursively), an error
    // detail, an access token. The refusal names the limit; nesting up to the limit still reads.
    void deeplyNestedAnswersFailCleanly_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Call>("call");
        const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
        const QByteArray deep = nested(50000);
        const Call list = [](ApiClient& api) { runTask(api.getDestinations()); };
        const Call itineraries = [](ApiClient& api) { runTask(api.getItineraries("t")); };
        const Call recommendations = [](ApiClient& api) { runTask(api.getRecommendations("t")); };
        const Call login = [](ApiClient& api) { runTask(api.login("u", "p")); };
        const Call create = [](ApiClient& api) { runTask(api.createItinerary("t", "Day", {"1"}, {})); };
        QTest::newRow("the list itself") << 200 << deep << list;
        QTest::newRow("30 MB of opening brackets") << 200 << QByteArray(30 * 1024 * 1024, '[') << list;
        QTest::newRow("a destination's name") << 200 << QByteArray("[{\"id\":\"1\",\"name\":" + deep + "}]") << list;
        QTest::newRow("an itinerary's title") << 200 << QByteArray("[{\"title\":" + deep + "}]") << itineraries;
        QTest::newRow("a recommendation's tags") << 200 << QByteArray("[{\"id\":\"1\",\"tags\":[" + deep + "]}]")
                                                 << recommendations;
        QTest::newRow("an error detail") << 500 << QByteArray("{\"detail\":" + deep + "}") << list;
        QTest::newRow("an access token") << 200 << QByteArray("{\"access_token\":" + deep + "}") << login;
        QTest::newRow("a created itinerary") << 201 << QByteArray("{\"title\":\"Day\",\"schedule\":" + deep + "}")
                                             << create;
    }
    void deeplyNestedAnswersFailCleanly() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Call, call);
        m_server->enqueue(status, "application/json", body);
        ApiClient api = client();
        const QString failure = failureOf([&] { call(api); });
        if (status == 500)
            QCOMPARE(failure, "Exception: Request failed (500)"); // the detail is unreadable, the status stays
        else
            QCOMPARE(failure, "The answer nests values more than 128 levels deep and cannot be read.");
    }
    void nestingUpToTheLimitReads() {
        const QByteArray value = QByteArray(126, '[') + "\"x\"" + QByteArray(126, ']');
        m_server->enqueue(200, "application/json", "[{\"id\":\"1\",\"name\":" + value + "}]");
        ApiClient api = client();
        const QList<Destination> list = runTask(api.getDestinations());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().name.count(QLatin1Char('[')), 126);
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

    // The whole catalogue comes with its JSON, to be kept for reading offline; a search, which is
    // never kept, does not carry a second copy of its answer.
    void onlyTheWholeCatalogueCarriesItsJson() {
        const QByteArray list = R"([{"id":"1","name":"Lac Municipal"}])";
        for (int i = 0; i < 3; ++i)
            m_server->enqueue(200, "application/json", list);
        ApiClient api = client();
        QVERIFY(!runTask(api.fetchDestinations()).json.isEmpty());
        QVERIFY(!runTask(api.fetchDestinations(QString("  "))).json.isEmpty());
        const ApiClient::Listing<Destination> search = runTask(api.fetchDestinations(QString("lac")));
        QCOMPARE(search.records.size(), 1);
        QVERIFY(search.json.isEmpty());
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

    // Every kind of request to a service that takes the connection and never answers ends after the
    // time-out with a sentence in the installed language; the request itself did arrive.
    void unansweredRequestsTimeOut_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("sentence"); // %1: the service's address
        const QString english = "The service at %1 did not answer in time.";
        const QString french = "Le service à l'adresse %1 n'a pas répondu à temps.";
        QTest::newRow("sign-in, en") << "en" << Call([](ApiClient& c) { runTask(c.login("amina", "pw")); })
                                     << english;
        QTest::newRow("registration, fr")
            << "fr" << Call([](ApiClient& c) { runTask(c.registerAccount("amina", "pw", "")); }) << french;
        QTest::newRow("destinations, en")
            << "en" << Call([](ApiClient& c) { runTask(c.getDestinations()); }) << english;
        QTest::newRow("itineraries, fr")
            << "fr" << Call([](ApiClient& c) { runTask(c.getItineraries("t")); }) << french;
        QTest::newRow("new itinerary, en")
            << "en" << Call([](ApiClient& c) { runTask(c.createItinerary("t", "Jour", {"3"}, twoStops())); })
            << english;
    }
    void unansweredRequestsTimeOut() {
        QFETCH(QString, language);
        QFETCH(Call, call);
        QFETCH(QString, sentence);
        Translations::install(language);
        m_server->neverAnswer();
        ApiClient::setRequestTimeout(400ms);

        ApiClient api = client();
        QElapsedTimer clock;
        clock.start();
        const QString text = failureOf([&] { call(api); });
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(text, sentence.arg(m_server->baseUrl()));
        QCOMPARE(m_server->requests().size(), 1);
        // Not before the bound (timers may fire a little early), and long before runTask gives up.
        QVERIFY2(elapsed >= 350 && elapsed < 20000, qPrintable(QString::number(elapsed)));
    }

    // Bytes that keep coming, one at a time, never reset the whole exchange's deadline (four times
    // the transfer timeout); an answer larger than the client reads is cut off at once.
    void answersAreBoundedInTimeAndSize() {
        Translations::install("en");
        ApiClient::setRequestTimeout(300ms);
        ApiClient api = client();

        m_server->trickle(100);
        m_server->enqueue(200, "application/json", QByteArray(200, ' ') + "[]");
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(failureOf([&] { runTask(api.getDestinations()); }),
                 QString("The service at %1 did not answer in time.").arg(m_server->baseUrl()));
        QVERIFY2(clock.elapsed() >= 1100 && clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));

        m_server->trickle(0);
        m_server->enqueueRaw("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 40000000\r\n\r\n[");
        QCOMPARE(failureOf([&] { runTask(api.getDestinations()); }),
                 QString("The service at %1 sent an answer too large to read.").arg(m_server->baseUrl()));
    }

    // The bound comes from VOYALO_REQUEST_TIMEOUT_MS for the real program; anything but a positive
    // number keeps 30 s, since 0 would mean no limit at all. The setter wins over the variable.
    void requestTimeoutSetting_data() {
        QTest::addColumn<QByteArray>("variable"); // null: not set
        QTest::addColumn<qint64>("override");     // 0: none
        QTest::addColumn<qint64>("expected");
        QTest::newRow("default") << QByteArray() << qint64(0) << qint64(30000);
        QTest::newRow("from the variable") << QByteArray("250") << qint64(0) << qint64(250);
        QTest::newRow("zero ignored") << QByteArray("0") << qint64(0) << qint64(30000);
        QTest::newRow("negative ignored") << QByteArray("-5") << qint64(0) << qint64(30000);
        QTest::newRow("not a number ignored") << QByteArray("30s") << qint64(0) << qint64(30000);
        QTest::newRow("beyond Qt's int kept finite")
            << QByteArray("99999999999") << qint64(0) << qint64(INT_MAX);
        QTest::newRow("setter wins") << QByteArray("250") << qint64(1200) << qint64(1200);
    }
    void requestTimeoutSetting() {
        QFETCH(QByteArray, variable);
        QFETCH(qint64, override);
        QFETCH(qint64, expected);
        if (!variable.isNull())
            qputenv("VOYALO_REQUEST_TIMEOUT_MS", variable);
        if (override)
            ApiClient::setRequestTimeout(std::chrono::milliseconds(override));
        QCOMPARE(qint64(ApiClient::requestTimeout().count()), expected);
        ApiClient::setRequestTimeout(0ms); // never "no limit"
        QCOMPARE(qint64(ApiClient::requestTimeout().count()), qint64(1));
    }

    // A refused connection or an unknown host reads as a sentence in the installed language that
    // names the service's address (never its user info or path) and Qt's own, translated cause.
    // An address whose text would read as an expired session (a port 401, a host called "token") is
    // named too: such a failure is one of a request that got no answer, which never ends a session.
    void transportFailuresReadAsSentences_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("url");  // {port}: a loopback port nothing listens on
        QTest::addColumn<QString>("text"); // {port}: the same port
        QTest::newRow("refused, en")
            << "en"
            << "http://127.0.0.1:{port}"
            << "Could not reach the service at http://127.0.0.1:{port}: Connection refused";
        QTest::newRow("refused, fr")
            << "fr"
            << "http://127.0.0.1:{port}"
            << "Impossible de joindre le service à l'adresse http://127.0.0.1:{port} : Connexion refusée";
        QTest::newRow("host not found, en")
            << "en"
            << "https://voyalo.invalid"
            << "Could not reach the service at https://voyalo.invalid: Host voyalo.invalid not found";
        QTest::newRow("host not found, fr") << "fr"
                                            << "https://voyalo.invalid"
                                            << "Impossible de joindre le service à l'adresse "
                                               "https://voyalo.invalid : L'hôte voyalo.invalid est "
                                               "introuvable";
        QTest::newRow("user info and path left out")
            << "en"
            << "https://amina:secret@voyalo.invalid:8443/api/v1/"
            << "Could not reach the service at https://voyalo.invalid:8443: Host voyalo.invalid not found";
        QTest::newRow("port 401") << "en"
                                  << "http://127.0.0.1:401"
                                  << "Could not reach the service at http://127.0.0.1:401: Connection refused";
        QTest::newRow("host named token, fr") << "fr"
                                              << "https://token.voyalo.invalid"
                                              << "Impossible de joindre le service à l'adresse "
                                                 "https://token.voyalo.invalid : L'hôte token.voyalo.invalid "
                                                 "est introuvable";
    }
    void transportFailuresReadAsSentences() {
        QFETCH(QString, language);
        QFETCH(QString, url);
        QFETCH(QString, text);
        const quint16 port = closedPort();
        QVERIFY(port);
        Translations::install(language);
        const QString portText = QString::number(port);
        ApiClient api(url.replace("{port}", portText));
        QString failure;
        try {
            runTask(api.getDestinations());
        } catch (const Failure& f) {
            QCOMPARE(f.kind(), Failure::Kind::Transport);
            QVERIFY(f.unreachable());
            QVERIFY(!isAuthError(std::current_exception()));
            failure = failureText(f);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(failure, text.replace("{port}", portText));
    }

    // A peer that is not speaking TLS where TLS is expected: the handshake fails, and the sentence
    // names the address and what the TLS layer said.
    void tlsFailureNamesTheAddress() {
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
        connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
            while (QTcpSocket* socket = plain.nextPendingConnection())
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        });
        const QString address = QString("https://127.0.0.1:%1").arg(plain.serverPort());
        ApiClient api(address);
        const QString text = failureOf([&] { runTask(api.getDestinations()); });
        const QString prefix = "Could not reach the service at " + address + ": ";
        QVERIFY2(text.startsWith(prefix) && text.size() > prefix.size(), qPrintable(text));
    }

    // The address of a service that never answers can read as an expired session too; the failure is
    // one of no answer in time all the same, which never ends a session. Port 401 can only be taken by
    // root.
    void timeoutNeverReadsAsAnExpiredSession() {
        QTcpServer silent;
        if (!silent.listen(QHostAddress::LocalHost, 401))
            QSKIP("port 401 is not available to this user");
        ApiClient::setRequestTimeout(300ms);
        ApiClient api("http://127.0.0.1:401");
        try {
            runTask(api.getDestinations());
            QFAIL("the request should have failed");
        } catch (const Failure& failure) {
            QCOMPARE(failure.kind(), Failure::Kind::TimeLimit);
            QVERIFY(failure.unreachable());
            QVERIFY(!isAuthError(std::current_exception()));
            QCOMPARE(failureText(failure), "The service at http://127.0.0.1:401 did not answer in time.");
        }
    }

    // What the service says in its "detail" is shown as sent, whatever the interface language.
    void serviceTextsStayAsSent() {
        Translations::install("fr");
        m_server->enqueue(401, "application/json", R"({"detail":"Incorrect username or password."})");
        m_server->enqueue(500, "text/html", "<h1>oops</h1>");
        ApiClient api = client();
        QCOMPARE(failureOf([&] { runTask(api.login("amina", "wrong")); }),
                 "Exception: Incorrect username or password.");
        QCOMPARE(failureOf([&] { runTask(api.getDestinations()); }), "Exception: Request failed (500)");
    }

    // Plain http to another computer would carry passwords and tokens in the clear: nothing is sent.
    void insecureAddressSendsNothing() {
        ApiClient api("http://travel.example.cm");
        try {
            runTask(api.login("amina", "secret"));
            QFAIL("the request should have been refused");
        } catch (const Failure& failure) {
            QCOMPARE(failure.kind(), Failure::Kind::RefusedAddress);
            QVERIFY(!failure.unreachable());
            QVERIFY2(failureText(failure).contains("https://"), qPrintable(failureText(failure)));
        }
    }
};

QTEST_GUILESS_MAIN(ApiClientProtocolTest)
#include "api_client_protocol_test.moc"
