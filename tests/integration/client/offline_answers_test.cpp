// The lists kept for reading without the network: what is kept and where, when a kept answer stands
// in for the service and when it must not, a search over the kept catalogue against the service's
// own, damaged files, and sign-out.
#include "l10n/translations.h"
#include "services/api_client.h"
#include "core/failure.h"
#include "services/itinerary_scheduler.h"
#include "services/offline_answers.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include "failure_of.h"
#include "run_task.h"
#include "scripted_session.h"
#include "service_process.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QByteArray tokenBody = R"({"access_token":"tok-1","token_type":"bearer"})";
const QByteArray twoPlaces =
    R"([{"id":1,"name":"Lac Municipal","country":"Cameroon","location":"Centre-ville, Yaoundé","tags":["lac"]},)"
    R"({"id":2,"name":"Mont Fébé","country":"Cameroon","tags":["vue"]}])";
// Nothing listens here: every request is refused at once.
const QByteArray closedPort = "http://127.0.0.1:1";

QStringList namesOf(const QList<Destination>& list) {
    QStringList names;
    for (const Destination& d : list)
        names << d.name;
    return names;
}

QFile::Permissions permissionsOf(const QString& path) {
    return QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::WriteOther | QFile::ExeOther);
}

} // namespace

class OfflineAnswersTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_cache;

private slots:
    void initTestCase() {
        qputenv("TZ", "Africa/Douala");
        tzset();
        qputenv("XDG_CACHE_HOME", m_cache.path().toUtf8());
        Translations::install("en");
    }

    // Against the real service: every list is kept at its success; with the service stopped the
    // kept ones stand in, and a search over the kept catalogue finds what the service found; once
    // the service is back the answers are live again. Sign-out removes what was kept.
    void keptAnswersStandInWhileTheServiceIsDown() {
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        qputenv("VOYALO_SERVICE_URL", service.baseUrl().toString().toUtf8());
        QTemporaryDir preferences;
        PreferenceStore::openAt(preferences.filePath("preferences.ini"));

        SessionController controller;
        runTask(controller.initialize());
        runTask(controller.registerAccount("nadia", "mot de passe", ""));
        QVERIFY2(controller.isAuthenticated(), qPrintable(controller.errorMessage().value_or("")));

        const Loaded<QList<Destination>> all = runTask(controller.destinationsOrSaved());
        QVERIFY(!all.savedAt.isValid());
        const QStringList queries{"lac", "yaounde", "Mont Fébé", "  MUSÉE  ", "zzz"};
        QList<QStringList> online;
        for (const QString& query : queries)
            online << namesOf(runTask(controller.destinationsOrSaved(query)).value);
        QVERIFY(!online[0].isEmpty() && !online[1].isEmpty() && online[4].isEmpty());
        const QStringList ids{all.value.at(0).id, all.value.at(1).id};
        runTask(controller.createItinerary(
            "Samedi", ids, generateSchedule(ids, *DateTime::fromFields(2026, 12, 19, 9, 0, 0, 0, false), 3h)));
        const Loaded<QList<Itinerary>> plans = runTask(controller.itinerariesOrSaved());
        const Loaded<QList<Destination>> recommended = runTask(controller.recommendationsOrSaved());
        QCOMPARE(plans.value.size(), 1);

        // Kept in the user's cache folder, readable by the user alone; written behind the lists'
        // backs, so they appear soon after.
        const OfflineAnswers kept("nadia");
        QVERIFY(kept.folder().startsWith(m_cache.path()));
        QVERIFY(!kept.folder().contains("nadia"));
        QTRY_COMPARE(QDir(kept.folder()).entryList(QDir::Files),
                     (QStringList{"destinations.json", "itineraries.json", "recommendations.json"}));
        QCOMPARE(permissionsOf(kept.folder()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QStringList files = QDir(kept.folder()).entryList(QDir::Files);
        for (const QString& file : files)
            QCOMPARE(permissionsOf(kept.folder() + "/" + file), QFile::ReadOwner | QFile::WriteOwner);

        const int port = service.port();
        QVERIFY2(service.stop(), qPrintable(service.errorString()));

        const Loaded<QList<Destination>> offline = runTask(controller.destinationsOrSaved());
        QVERIFY(offline.savedAt.isValid());
        QVERIFY(qAbs(offline.savedAt.secsTo(QDateTime::currentDateTimeUtc())) < 120);
        QCOMPARE(offline.value, all.value);
        for (qsizetype i = 0; i < queries.size(); ++i)
            QCOMPARE(namesOf(runTask(controller.destinationsOrSaved(queries[i])).value), online[i]);
        QCOMPARE(runTask(controller.itinerariesOrSaved()).value, plans.value);
        QCOMPARE(runTask(controller.recommendationsOrSaved()).value, recommended.value);
        // Saving a plan is not queued: it fails as it always did.
        QVERIFY(failureOf(controller.createItinerary("Dimanche", ids, {})).contains("127.0.0.1"));

        service.setListenAddress(QStringLiteral("127.0.0.1:%1").arg(port));
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        QVERIFY(!runTask(controller.destinationsOrSaved()).savedAt.isValid());

        runTask(controller.logout());
        QVERIFY(!QDir(kept.folder()).exists());
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    // A kept answer stands in only for a service that could not be reached: an answer the service
    // gave (a refusal of the session, a failure of its own) passes on as it is.
    void onlyAnUnreachableServiceFallsBack_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::newRow("401") << 401 << "Exception: Invalid or expired token.";
        QTest::newRow("500") << 500 << "Exception: Internal server error.";
    }
    void onlyAnUnreachableServiceFallsBack() {
        QFETCH(int, status);
        QFETCH(QString, failure);
        ScriptedSession session;
        QVERIFY(session.ok());
        session.signIn(tokenBody);
        session.server.enqueue(200, "application/json", twoPlaces);
        session.server.enqueue(200, "application/json", twoPlaces);
        QVERIFY(!runTask(session.controller->recommendationsOrSaved()).savedAt.isValid());
        QVERIFY(!runTask(session.controller->destinationsOrSaved()).savedAt.isValid());

        const QByteArray detail = "{\"detail\":\"" + failure.mid(11).toUtf8() + "\"}";
        session.server.enqueue(status, "application/json", detail);
        session.server.enqueue(status, "application/json", detail);
        QCOMPARE(failureOf(session.controller->recommendationsOrSaved()), failure);
        QCOMPARE(failureOf(session.controller->destinationsOrSaved()), failure);

        // Refused, or no answer in time: the kept ones.
        qputenv("VOYALO_SERVICE_URL", closedPort);
        QVERIFY(runTask(session.controller->recommendationsOrSaved()).savedAt.isValid());
        QCOMPARE(namesOf(runTask(session.controller->destinationsOrSaved(QString("febe"))).value),
                 QStringList{"Mont Fébé"});
        qputenv("VOYALO_SERVICE_URL", session.server.baseUrl().toUtf8());
        ApiClient::setRequestTimeout(300ms);
        const auto resetTimeout = qScopeGuard([] { ApiClient::resetRequestTimeout(); });
        session.server.neverAnswer();
        QVERIFY(runTask(session.controller->destinationsOrSaved()).savedAt.isValid());
    }

    // Without anything kept the failure passes on; a damaged file counts as nothing kept and the
    // next success replaces it.
    void damagedAnswerIsIgnoredAndReplaced() {
        ScriptedSession session;
        QVERIFY(session.ok());
        session.signIn(tokenBody);
        const OfflineAnswers kept("amina");
        kept.removeAll();
        qputenv("VOYALO_SERVICE_URL", closedPort);
        const QString refused = failureOf(session.controller->destinationsOrSaved());
        QVERIFY(refused.contains("127.0.0.1:1"));

        for (const QByteArray& damage : {QByteArray("not even a date"), QByteArray("2026-12-15T10:00:00Z\n[{\"id\":"),
                                         QByteArray("2026-12-15T10:00:00Z\n{\"id\":1}")}) {
            QVERIFY(kept.save(OfflineAnswers::Kind::Destinations, "[]"));
            QFile file(kept.folder() + "/destinations.json");
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damage);
            file.close();
            QCOMPARE(failureOf(session.controller->destinationsOrSaved()), refused);
        }

        qputenv("VOYALO_SERVICE_URL", session.server.baseUrl().toUtf8());
        session.server.enqueue(200, "application/json", twoPlaces);
        runTask(session.controller->destinationsOrSaved());
        qputenv("VOYALO_SERVICE_URL", closedPort);
        QCOMPARE(runTask(session.controller->destinationsOrSaved()).value.size(), 2);
        qputenv("VOYALO_SERVICE_URL", session.server.baseUrl().toUtf8());
    }

    // What stands where a kept answer should be is read only when it is a regular file of the user's
    // folder, and never past the cap: a FIFO (which would block the reader for good), a link to
    // /dev/zero (whose size reads as 0 and which never ends), a link out of the folder and a copy
    // nested past the limit all count as nothing kept, are set aside, and the next success replaces them.
    void oddFilesAreNotReadAndAreSetAside_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("link out of the folder") << "outside";
        QTest::newRow("nested too deep") << "deep";
    }
    void oddFilesAreNotReadAndAreSetAside() {
        QFETCH(QString, kind);
        ScriptedSession session;
        QVERIFY(session.ok());
        session.signIn(tokenBody);
        const OfflineAnswers kept("amina");
        kept.removeAll();
        QVERIFY(kept.save(OfflineAnswers::Kind::Destinations, "[]"));
        const QString file = kept.folder() + "/destinations.json";
        QVERIFY(QFile::remove(file));
        QTemporaryDir elsewhere;
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (kind == "zero") {
            QVERIFY(QFile::link("/dev/zero", file));
        } else if (kind == "outside") {
            QFile target(elsewhere.filePath("answer.json"));
            QVERIFY(target.open(QIODevice::WriteOnly));
            target.write("2026-12-15T10:00:00.000Z\n" + twoPlaces);
            target.close();
            QVERIFY(QFile::link(target.fileName(), file));
        } else {
            QFile deep(file);
            QVERIFY(deep.open(QIODevice::WriteOnly));
            deep.write("2026-12-15T10:00:00.000Z\n[{\"id\":\"1\",\"name\":" + QByteArray(100000, '[') + "}]");
        }

        qputenv("VOYALO_SERVICE_URL", closedPort);
        const QString failure = failureOf(session.controller->destinationsOrSaved());
        QVERIFY2(failure.contains("127.0.0.1:1"), qPrintable(failure));
        QVERIFY(!QFileInfo::exists(file) && !QFileInfo(file).isSymLink());
        QCOMPARE(QDir(kept.folder()).entryList({"destinations.json.damaged-*"}, QDir::System | QDir::Files).size(), 1);

        qputenv("VOYALO_SERVICE_URL", session.server.baseUrl().toUtf8());
        session.server.enqueue(200, "application/json", twoPlaces);
        runTask(session.controller->destinationsOrSaved());
        qputenv("VOYALO_SERVICE_URL", closedPort);
        QCOMPARE(runTask(session.controller->destinationsOrSaved()).value.size(), 2);
        qputenv("VOYALO_SERVICE_URL", session.server.baseUrl().toUtf8());
        kept.removeAll();
    }

    // Signed out, or signed in as another user, nothing of the first user's is read or written.
    void keptAnswersBelongToOneUser() {
        ScriptedSession session;
        QVERIFY(session.ok());
        session.signIn(tokenBody);
        session.server.enqueue(200, "application/json", twoPlaces);
        runTask(session.controller->destinationsOrSaved());
        QTRY_VERIFY(OfflineAnswers("amina").load(OfflineAnswers::Kind::Destinations));
        QVERIFY(!OfflineAnswers("someone else").load(OfflineAnswers::Kind::Destinations));

        runTask(session.controller->logout());
        QVERIFY(!OfflineAnswers("amina").load(OfflineAnswers::Kind::Destinations));
        qputenv("VOYALO_SERVICE_URL", closedPort);
        QVERIFY(failureOf(session.controller->destinationsOrSaved()).contains("127.0.0.1:1"));
        qputenv("VOYALO_SERVICE_URL", session.server.baseUrl().toUtf8());

        // Signing out at once, while a long list is still being written, leaves nothing behind:
        // the removal waits for the writing.
        session.signIn(tokenBody);
        QByteArray many = "[";
        for (int i = 0; i < 20000; ++i)
            many += (i ? ",{\"id\":\"p" : "{\"id\":\"p") + QByteArray::number(i) +
                    "\",\"name\":\"Place\",\"description\":\"A place to see, long enough.\",\"tags\":[\"a\"]}";
        session.server.enqueue(200, "application/json", many + "]");
        QCOMPARE(runTask(session.controller->destinationsOrSaved()).value.size(), 20000);
        runTask(session.controller->logout());
        QVERIFY(!OfflineAnswers("amina").load(OfflineAnswers::Kind::Destinations));
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(OfflineAnswers("amina").folder() + "/destinations.json"));
    }
};

QTEST_GUILESS_MAIN(OfflineAnswersTest)
#include "offline_answers_test.moc"
