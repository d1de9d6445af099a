// SessionController's service operations against a scripted server: guarded sign-in and
// registration, what they store, and the data operations that need a token.
#include "l10n/translations.h"
#include "services/api_client.h"
#include "services/clock.h"
#include "core/failure.h"
#include "l10n/failure_texts.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include "file_size_limit.h"
#include "run_task.h"
#include "scripted_http_server.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Body of a successful answer to a sign-in or a registration. Later checks look for the token
// tok-1 in the controller, in the store and in the Authorization header.
const QByteArray tokenBody = R"({"access_token":"tok-1","token_type":"bearer"})";
const QByteArray wrongPassword = R"({"detail":"Incorrect username or password."})";

// The result is dereferenced unchecked, so callers must pass a date and time that exist.
DateTime localTime(int year, int month, int day, int hour, int minute) {
    return *DateTime::fromFields(year, month, day, hour, minute, 0, 0, false);
}

// Functions, not constants: local values must be made after the time zone is pinned.
DateTime now() {
    // init() fixes the clock at this instant, so a date stamped by the controller can be compared
    // for equality. Stored as text it reads 2026-12-15T09:30:00.000.
    return localTime(2026, 12, 15, 9, 30);
}
// Lies more than a year before now(), so a date that was kept cannot be mistaken for one just
// stamped.
DateTime earlier() {
    return localTime(2025, 3, 1, 10, 15);
}

// What the controller looked like at each notification.
struct Snapshot {
    // Values copied while the signal is being delivered. A state such as isLoading being true is
    // gone once runTask() returns, so it can be checked in these copies and not on the controller
    // afterwards.
    bool isLoading;
    std::optional<QString> errorMessage;
    bool isAuthenticated;
};

} // namespace

// Each test gets a fresh preference file, server and controller from init(). A test first calls
// restore() to play an earlier run of the application, then queues the answers the server will
// give, runs one or more operations to their end, and compares three views of the result: the
// controller's state, the notifications recorded on the way, and what reached the store or the
// server.
class SessionOperationsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared before the controller, so that the controller is destroyed first even where
    // cleanup() has not reset it.
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<SessionController> m_controller;
    // One entry for each changed() signal since the last clear. The tests check its size as well
    // as its contents, so an extra notification fails them.
    QList<Snapshot> m_notifications;

    // Asks for the shared store at each call and keeps no reference, because init() opens a new
    // file before every test.
    PreferenceStore& store() { return PreferenceStore::shared(); }

    // Must come first in a test: the entries are written before initialize() reads them, as if
    // left by an earlier run. Notifications caused by the start-up itself are dropped, so the
    // counts in the tests begin at zero.
    void restore(const QList<std::pair<QString, QString>>& entries) {
        if (!entries.isEmpty())
            store().setValues(entries);
        runTask(m_controller->initialize());
        m_notifications.clear();
    }

private slots:
    void initTestCase() {
        // tzset() makes the C library take up the new zone. Without a pinned zone, local times
        // would depend on the computer running the test.
        qputenv("TZ", "Africa/Douala");
        tzset();
        // The expected error messages below are English sentences, so the language is fixed too.
        Translations::install("en");
    }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferenceStore::openAt(m_dir->filePath("voyalo/preferences.ini"));
        Clock::setFixedNow(now());
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        // The added slash checks how addresses are joined: the tests still expect the target
        // /register and a time-out message that quotes the address without a final slash.
        qputenv("VOYALO_SERVICE_URL", m_server->baseUrl().toUtf8() + "/");
        m_controller = std::make_unique<SessionController>();
        m_notifications.clear();
        // The connection belongs to this test's controller and ends with it, so nothing is
        // recorded twice when the next init() builds another.
        connect(m_controller.get(), &SessionController::changed, this, [this] {
            m_notifications.append(
                {m_controller->isLoading(), m_controller->errorMessage(), m_controller->isAuthenticated()});
        });
    }

    // Runs after a failed test as well, so the fixed clock, the service address and a shortened
    // time-out do not leak into the next one.
    void cleanup() {
        m_controller.reset();
        Clock::setFixedNow(std::nullopt);
        qunsetenv("VOYALO_SERVICE_URL");
        ApiClient::resetRequestTimeout();
    }

    void wrongPasswordIsRecordedNotThrown() {
        restore({});
        m_server->enqueue(401, "application/json", wrongPassword);
        runTask(m_controller->login("amina", "wrong"));

        // A sign-in notifies twice: once when it starts loading and once with its outcome. A third
        // signal would mean that a half-finished state was shown.
        QCOMPARE(m_notifications.size(), 2);
        QVERIFY(m_notifications[0].isLoading && !m_notifications[0].errorMessage);
        QVERIFY(!m_notifications[1].isLoading);
        QVERIFY(!m_controller->isLoading() && !m_controller->isAuthenticated());
        QCOMPARE(m_controller->errorMessage(), std::optional<QString>("Incorrect username or password."));
        QCOMPARE(store().value("gt_token"), std::nullopt);
    }

    // The error box shows the message, never the "Exception: " of the text form; other failures
    // keep their own texts.
    void errorMessageDropsTheFirstExceptionPrefix_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The body is not JSON and so holds no detail to show; the message is built from the
        // status instead.
        QTest::newRow("default message") << 500 << QByteArray("oops") << "Request failed (500)";
        // The text form of this failure is "Exception: Exception: twice". Taking off one prefix
        // leaves "Exception: twice", while removing every occurrence would spoil the service's own
        // words.
        QTest::newRow("prefix only once")
            << 400 << QByteArray(R"({"detail":"Exception: twice"})") << "Exception: twice";
        // Status 200 is not enough: an empty token counts as a failed sign-in.
        QTest::newRow("no token") << 200 << QByteArray(R"({"access_token":""})")
                                  << "No access token returned by server.";
        QTest::newRow("decoding failure")
            << 200 << QByteArray("[]") << "Unexpected response: expected a JSON object, got array";
    }
    void errorMessageDropsTheFirstExceptionPrefix() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        restore({});
        m_server->enqueue(status, "application/json", body);
        runTask(m_controller->login("amina", "pw"));
        // The placeholder turns a missing message into a readable mismatch.
        QCOMPARE(m_controller->errorMessage().value_or("<none>"), message);
        QCOMPARE(m_notifications.size(), 2);
    }

    void unreachableServiceIsRecorded() {
        restore({});
        quint16 closedPort;
        {
            // Port 0 lets the system pick a free port. The probe closes at the end of the block,
            // which leaves a port number where nobody listens, so the connection is refused at
            // once.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        // Set after the controller was built and initialised, yet the message must quote this
        // address: the service address has to be read when a request is made, not remembered from
        // construction.
        qputenv("VOYALO_SERVICE_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(closedPort));
        runTask(m_controller->login("amina", "pw"));
        QCOMPARE(m_controller->errorMessage(),
                 std::optional<QString>(
                     QString("Could not reach the service at http://127.0.0.1:%1: Connection refused")
                         .arg(closedPort)));
        QVERIFY(!m_controller->isLoading());
    }

    // A service that takes the connection and never answers: the sign-in still ends, with the
    // time-out sentence as its error, and the controller is ready for another try.
    void unansweredSignInEnds() {
        restore({});
        m_server->neverAnswer();
        // Holds for the whole process, not for this controller alone; cleanup() puts the usual
        // time-out back.
        ApiClient::setRequestTimeout(300ms);
        runTask(m_controller->login("amina", "pw"));

        QCOMPARE(m_notifications.size(), 2);
        QVERIFY(m_notifications[0].isLoading);
        QVERIFY(!m_notifications[1].isLoading && !m_notifications[1].isAuthenticated);
        QCOMPARE(m_controller->errorMessage(),
                 std::optional<QString>(
                     QString("The service at %1 did not answer in time.").arg(m_server->baseUrl())));
        // A time-out is final: the sign-in is not sent a second time.
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(store().value("gt_token"), std::nullopt);
    }

    // A sign-in clears an earlier error at its start, stores the session, and starts a member-since
    // date on a device that holds none.
    void loginAfterAFailure() {
        // The e-mail is stored under the plain key, with no username beside it. The sign-in below
        // must take it over for amina.
        restore({{"gt_email", "kept@example.cm"}});
        m_server->enqueue(401, "application/json", wrongPassword);
        runTask(m_controller->login("amina", "wrong"));
        QVERIFY(m_controller->errorMessage());
        // Drops the two notifications of the failed attempt, so that index 0 below is the start of
        // the second one.
        m_notifications.clear();

        m_server->enqueue(200, "application/json", tokenBody);
        runTask(m_controller->login("amina", "right"));

        QCOMPARE(m_notifications.size(), 2);
        QVERIFY(m_notifications[0].isLoading && !m_notifications[0].errorMessage);
        QVERIFY(!m_notifications[1].isLoading && !m_notifications[1].errorMessage &&
                m_notifications[1].isAuthenticated);
        QCOMPARE(m_controller->token(), std::optional<QString>("tok-1"));
        QCOMPARE(m_controller->username(), std::optional<QString>("amina"));
        QCOMPARE(m_controller->email(), std::optional<QString>("kept@example.cm"));
        QCOMPARE(m_controller->memberSinceDate(), now());
        QCOMPARE(store().value("gt_token"), std::optional<QString>("tok-1"));
        QCOMPARE(store().value("gt_username"), std::optional<QString>("amina"));
        // The date is kept under a key made for this username, which lets several accounts share a
        // device without mixing their profiles.
        QCOMPARE(store().value(SessionController::profileKey("amina", "gt_member_since")),
                 std::optional<QString>("2026-12-15T09:30:00.000"));
        // Compared byte for byte, so the order of the fields and the absence of spaces count.
        QCOMPARE(m_server->requests().last().body, QByteArray(R"({"username":"amina","password":"right"})"));
    }

    void loginKeepsTheMemberSinceDate() {
        // A date under the plain key, from before any account is known, must turn up unchanged
        // under amina's own key after the sign-in.
        restore({{"gt_member_since", earlier().toIsoString()}});
        m_server->enqueue(200, "application/json", tokenBody);
        runTask(m_controller->login("amina", "pw"));
        QCOMPARE(m_controller->memberSinceDate(), earlier());
        QCOMPARE(store().value(SessionController::profileKey("amina", "gt_member_since")),
                 std::optional<QString>(earlier().toIsoString()));
    }

    // An unreadable stored date counts as none: the next sign-in replaces it.
    void loginReplacesAnUnreadableDate() {
        restore({{"gt_member_since", "last spring"}});
        m_server->enqueue(200, "application/json", tokenBody);
        runTask(m_controller->login("amina", "pw"));
        QCOMPARE(m_controller->memberSinceDate(), now());
    }

    void registrationStartsANewMembership_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("kept");
        // An empty e-mail is left out of the request altogether, and the address already on the
        // device stays.
        QTest::newRow("no e-mail") << "" << QByteArray(R"({"username":"bella","password":"pw"})")
                                   << "old@example.cm";
        QTest::newRow("e-mail of spaces")
            << "   " << QByteArray(R"({"username":"bella","password":"pw"})") << "old@example.cm";
        // The trimmed address is what is both sent and stored.
        QTest::newRow("e-mail trimmed")
            << " bella@example.cm "
            << QByteArray(R"({"username":"bella","password":"pw","email":"bella@example.cm"})")
            << "bella@example.cm";
    }
    void registrationStartsANewMembership() {
        QFETCH(QString, email);
        QFETCH(QByteArray, sent);
        QFETCH(QString, kept);
        // The two old values meet different ends: the e-mail survives unless a new one is given,
        // whereas the date is replaced by now() in every row. A sign-in would have kept that date.
        restore({{"gt_email", "old@example.cm"}, {"gt_member_since", earlier().toIsoString()}});
        m_server->enqueue(201, "application/json", tokenBody);
        runTask(m_controller->registerAccount("bella", "pw", email));

        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().target, QByteArray("/register"));
        QCOMPARE(m_server->requests().first().body, sent);
        QVERIFY(m_controller->isAuthenticated() && !m_controller->errorMessage());
        QCOMPARE(m_notifications.size(), 2);
        QCOMPARE(m_controller->email(), std::optional<QString>(kept));
        QCOMPARE(store().value(SessionController::profileKey("bella", "gt_email")), std::optional<QString>(kept));
        QCOMPARE(m_controller->memberSinceDate(), now());
        QCOMPARE(store().value(SessionController::profileKey("bella", "gt_member_since")),
                 std::optional<QString>(now().toIsoString()));
    }

    void takenUsernameIsRecorded() {
        restore({});
        m_server->enqueue(409, "application/json", R"({"detail":"Username already registered."})");
        runTask(m_controller->registerAccount("amina", "pw", "a@example.cm"));
        QCOMPARE(m_controller->errorMessage(), std::optional<QString>("Username already registered."));
        // The e-mail typed for a refused registration must not be kept, nor a membership date
        // started.
        QVERIFY(!m_controller->isAuthenticated() && !m_controller->email() &&
                !m_controller->memberSinceDate());
    }

    // A full disk during sign-in: the service said yes, but the session could not be kept, and
    // the traveller is told so instead of being signed in for this run only.
    void storeFailureDuringSignIn() {
        restore({});
        m_server->enqueue(200, "application/json", tokenBody);
        {
            // The limit object lives just as long as the sign-in, after restore() has done its own
            // work with the store.
            const FileSizeLimit diskFull(16);
            // If the limit had not taken hold, the sign-in would succeed and the checks below
            // would blame the wrong thing.
            QVERIFY(diskFull.isActive());
            runTask(m_controller->login("amina", "pw"));
        }
        QCOMPARE(m_notifications.size(), 2);
        QVERIFY(!m_controller->isAuthenticated() && !m_controller->isLoading());
        // The message has to name the file that could not be written, so the traveller learns that
        // the trouble is on the device and not with the password.
        QVERIFY2(m_controller->errorMessage().value_or("").contains("preferences.ini"),
                 qPrintable(m_controller->errorMessage().value_or("")));
        // The store must not go on offering, from memory, a token that it failed to write.
        QCOMPARE(store().value("gt_token"), std::nullopt);
    }

    void logoutClearsTheError() {
        restore({{"gt_token", "tok-1"}, {"gt_username", "amina"}});
        m_server->enqueue(401, "application/json", wrongPassword);
        runTask(m_controller->login("amina", "wrong"));
        runTask(m_controller->logout());
        QVERIFY(!m_controller->errorMessage() && !m_controller->isAuthenticated());
        // Two notifications come from the failed sign-in and one from the sign-out. No answer is
        // queued for the sign-out, as it does not wait for the service.
        QCOMPARE(m_notifications.size(), 3);
    }

    void dataOperationsNeedAToken_data() {
        QTest::addColumn<QString>("storedToken");
        // A null string stands for no stored token at all; the next row stores an empty one. Both
        // must count as signed out.
        QTest::newRow("signed out") << QString();
        QTest::newRow("empty token") << QString("");
    }
    void dataOperationsNeedAToken() {
        QFETCH(QString, storedToken);
        restore(storedToken.isNull() ? QList<std::pair<QString, QString>>{}
                                     : QList<std::pair<QString, QString>>{{"gt_token", storedToken}});
        // QFAIL and QCOMPARE return from this lambda and not from the test, so one failed
        // expectation is recorded and the remaining operations are still tried.
        const auto expectNotAuthenticated = [](auto&& task) {
            try {
                runTask(std::move(task));
                QFAIL("the operation should have failed");
            } catch (const Failure& failure) {
                QCOMPARE(failure.kind(), Failure::Kind::Http);
                QCOMPARE(failureText(failure), QString("Exception: Not authenticated."));
            }
        };
        expectNotAuthenticated(m_controller->itineraries());
        expectNotAuthenticated(m_controller->recommendations());
        expectNotAuthenticated(m_controller->createItinerary("Jour", {"1"}, {}));
        QVERIFY(m_server->requests().isEmpty());
        // Stricter than the line before: not even a connection was opened, so the refusal came
        // from the client itself.
        QCOMPARE(m_server->connectionCount(), 0);
        QVERIFY(m_notifications.isEmpty());

        m_server->enqueue(200, "application/json", R"([{"id":"1","name":"Mont Fébé"}])");
        const auto found = runTask(m_controller->destinations(QString("mont fébé")));
        QCOMPARE(found.size(), 1);
        // In the query a space becomes a plus sign and é its two UTF-8 bytes, %C3%A9.
        QCOMPARE(m_server->requests().first().target, QByteArray("/destinations?q=mont+f%C3%A9b%C3%A9"));
        QVERIFY(!m_server->requests().first().header("Authorization"));
    }

    // Data operations send the held token, pass failures on unchanged, and never touch the state.
    void dataOperationsLeaveTheStateAlone() {
        restore({{"gt_token", "tok-1"}, {"gt_username", "amina"}});
        m_server->enqueue(401, "application/json", wrongPassword);
        runTask(m_controller->login("amina", "wrong")); // leaves an error message behind
        m_notifications.clear();

        // The four answers are used up in the order of the calls below: itineraries,
        // recommendations, createItinerary, destinations. Moving a call means moving its answer.
        m_server->enqueue(200, "application/json", R"([{"title":"Jour"}])");
        m_server->enqueue(200, "application/json", "[]");
        m_server->enqueue(401, "application/json", R"({"detail":"Not authenticated"})");
        m_server->enqueue(500, "text/plain", "down");
        QCOMPARE(runTask(m_controller->itineraries()).size(), 1);
        QCOMPARE(runTask(m_controller->recommendations()).size(), 0);
        try {
            runTask(m_controller->createItinerary("Jour", {"1"}, {}));
            QFAIL("the service refused it");
        } catch (const Failure& failure) {
            QCOMPARE(failure.httpStatus(), 401);
            // No full stop at the end: this is the service's detail passed on as it came, unlike
            // the client's own "Not authenticated." with its full stop.
            QCOMPARE(failureText(failure), QString("Exception: Not authenticated"));
        }
        try {
            runTask(m_controller->destinations());
            QFAIL("the service is down");
        } catch (const Failure& failure) {
            QCOMPARE(failure.httpStatus(), 500);
            QCOMPARE(failureText(failure), QString("Exception: Request failed (500)"));
        }

        // Request 0 is the failed sign-in; 1 to 3 are the operations that need a token. That they
        // carry tok-1 also shows that a failed sign-in leaves the earlier session in place.
        for (int i = 1; i < 4; ++i)
            QCOMPARE(m_server->requests()[i].header("Authorization"),
                     std::optional<QByteArray>("Bearer tok-1"));
        QVERIFY(m_notifications.isEmpty());
        // Still the message of the sign-in: neither the 401 nor the 500 above replaced it.
        QCOMPARE(m_controller->errorMessage(), std::optional<QString>("Incorrect username or password."));
        QVERIFY(!m_controller->isLoading());
        // A 401 on a data operation does not sign the traveller out.
        QCOMPARE(m_controller->token(), std::optional<QString>("tok-1"));
    }
};

// The tests need an event loop but no window, so they can run where there is no display.
QTEST_GUILESS_MAIN(SessionOperationsTest)
#include "session_operations_test.moc"
