// A whole session of SessionController against the real voyalo-service: registration, sign-out,
// a wrong password, sign-in, search, planning, the lists and the recommendations.
#include "services/api_client.h"
#include "services/clock.h"
#include "core/failure.h"
#include "services/itinerary_scheduler.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include "failure_of.h"
#include "run_task.h"
#include "service_process.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

DateTime localTime(int day, int hour, int minute) {
    return *DateTime::fromFields(2026, 12, day, hour, minute, 0, 0, false);
}

} // namespace

class ServiceSessionTest : public QObject {
    Q_OBJECT

    ServiceProcess m_service;
    QTemporaryDir m_preferences;

private slots:
    void initTestCase() {
        qputenv("TZ", "Africa/Douala");
        tzset();
        m_service.captureLog(true);
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        qputenv("VOYALO_SERVICE_URL", m_service.baseUrl().toString().toUtf8());
        PreferenceStore::openAt(m_preferences.filePath("voyalo/preferences.ini"));
    }

    void cleanupTestCase() { Clock::setFixedNow(std::nullopt); }

    // Signing out revokes the token on the service too; the sign-out itself does not wait for that.
    // Runs on a service of its own, so that the whole session below sees only its own requests.
    void signOutRevokesTheToken() {
        ServiceProcess service;
        service.captureLog(true);
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        const QByteArray previousUrl = qgetenv("VOYALO_SERVICE_URL");
        qputenv("VOYALO_SERVICE_URL", service.baseUrl().toString().toUtf8());
        const auto restoreUrl = qScopeGuard([&] { qputenv("VOYALO_SERVICE_URL", previousUrl); });

        SessionController controller;
        runTask(controller.initialize());
        runTask(controller.registerAccount("leaving", "au revoir", ""));
        QVERIFY2(controller.isAuthenticated(), qPrintable(controller.errorMessage().value_or("")));
        const QString token = controller.token().value_or("");
        ApiClient client(service.baseUrl().toString());
        QCOMPARE(runTask(client.getItineraries(token)).size(), 0);

        runTask(controller.logout());
        QVERIFY(!controller.isAuthenticated());
        QTRY_VERIFY_WITH_TIMEOUT(service.log().contains("POST /logout 204"), 10000);
        QCOMPARE(failureOf(client.getItineraries(token)), QString("Exception: Invalid or expired token."));
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    void wholeSession() {
        SessionController controller;
        runTask(controller.initialize());
        QVERIFY(!controller.isAuthenticated());

        // Signed out: the search works, the traveller's own lists are refused before any request.
        const QList<Destination> all = runTask(controller.destinations());
        QVERIFY(all.size() >= 2);
        QCOMPARE(failureOf(controller.itineraries()), QString("Exception: Not authenticated."));
        QCOMPARE(failureOf(controller.recommendations()), QString("Exception: Not authenticated."));

        Clock::setFixedNow(localTime(1, 8, 0));
        runTask(controller.registerAccount("amina", "mot de passe sûr", "  amina@example.cm "));
        QVERIFY2(controller.isAuthenticated(), qPrintable(controller.errorMessage().value_or("")));
        QCOMPARE(controller.username(), std::optional<QString>("amina"));
        QCOMPARE(controller.email(), std::optional<QString>("amina@example.cm"));
        QCOMPARE(controller.memberSinceDate(), localTime(1, 8, 0));

        runTask(controller.logout());
        QVERIFY(!controller.isAuthenticated());
        runTask(controller.login("amina", "wrong password"));
        QVERIFY(!controller.isAuthenticated() && !controller.isLoading());
        QCOMPARE(controller.errorMessage(), std::optional<QString>("Incorrect username or password."));

        Clock::setFixedNow(localTime(15, 9, 0));
        runTask(controller.login("amina", "mot de passe sûr"));
        QVERIFY2(controller.isAuthenticated(), qPrintable(controller.errorMessage().value_or("")));
        QVERIFY(!controller.errorMessage());
        QCOMPARE(controller.memberSinceDate(), localTime(1, 8, 0)); // kept by a sign-in

        // Search: an empty query is no query; a query with a space and accents finds fewer.
        QCOMPARE(runTask(controller.destinations(QString(""))).size(), all.size());
        const QList<Destination> found = runTask(controller.destinations(QString("Mont Fébé")));
        QVERIFY(!found.isEmpty() && found.size() < all.size());
        QVERIFY(std::any_of(found.begin(), found.end(),
                            [](const Destination& d) { return d.name == "Mont Fébé"; }));

        // Plan, store and read back an itinerary.
        const QStringList ids{found.first().id, all.last().id};
        const QList<ScheduleEntry> schedule = generateSchedule(ids, localTime(15, 9, 0), 4h);
        const Itinerary stored = runTask(controller.createItinerary("Une journée à Yaoundé", ids, schedule));
        QCOMPARE(stored, (Itinerary{"Une journée à Yaoundé", ids, schedule}));
        const QList<Itinerary> mine = runTask(controller.itineraries());
        QCOMPARE(mine.size(), 1);
        QCOMPARE(mine.first(), stored);

        const QList<Destination> recommended = runTask(controller.recommendations());
        QVERIFY(!recommended.isEmpty());
        for (const Destination& d : recommended)
            QVERIFY(!d.id.isEmpty() && !d.name.isEmpty());

        runTask(controller.logout());
        QCOMPARE(failureOf(controller.itineraries()), QString("Exception: Not authenticated."));
        QCOMPARE(failureOf(controller.createItinerary("Encore", ids, schedule)),
                 QString("Exception: Not authenticated."));

        runTask(controller.registerAccount("amina", "autre", ""));
        QCOMPARE(controller.errorMessage(), std::optional<QString>("Username already registered."));
        QVERIFY(!controller.isAuthenticated());
        // Kept on the device for amina's next sign-in, and out of sight while nobody is signed in.
        QCOMPARE(controller.email(), std::nullopt);

        // The service saw each list request once: the refused ones never left the client.
        QVERIFY2(m_service.stop(), qPrintable(m_service.errorString()));
        const QString log = QString::fromUtf8(m_service.log());
        QCOMPARE(log.count("GET /itineraries "), 1);
        QCOMPARE(log.count("POST /itineraries "), 1);
        QCOMPARE(log.count("GET /recommendations "), 1);
        QCOMPARE(log.count("POST /register "), 2);
    }
};

QTEST_GUILESS_MAIN(ServiceSessionTest)
#include "service_session_test.moc"
