// voyalo-service as a process: its command line, start-up line and data folder, signals, restarts and
// crashes, token expiry, many writers at once, TLS, and what its log may hold.

#include "file_size_limit.h"
#include "service_client.h"
#include "service_process.h"
#include "test_certificate.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <latch>
#include <thread>

using json = nlohmann::json;

namespace {

// Runs voyalo-service with these arguments to its end.
struct Run {
    // Stays -1 when the process times out or crashes, so such a run can't pass for the exit codes
    // 1 and 2 that the tests expect.
    int exitCode = -1;
    // Standard output, kept apart from standard error because the listening line belongs here and
    // the refusals go to the other stream.
    QByteArray out;
    QByteArray err;
};

// Meant for command lines that the service refuses: one it accepts would keep serving, run into
// the 20-second limit and be killed. No event loop is needed, since waitForFinished() also
// collects the output while it blocks.
Run runService(const QStringList& arguments) {
    QProcess process;
    process.start(ServiceProcess::defaultBinary(), arguments);
    Run run;
    if (!process.waitForFinished(20000)) {
        // kill() only asks for the end. The second wait lets the process really finish before the
        // QProcess is destroyed at the return.
        process.kill();
        process.waitForFinished();
        run.err = "did not finish";
        return run;
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name. The class has no fields: every test creates its own processes and folders, so any of
// them can run alone. QVERIFY, QCOMPARE and the VERIFY_ macros return from the function on
// failure, so they belong in the slot itself and not in a helper or a thread.
class ServiceLifecycleTest : public QObject {
    Q_OBJECT

private slots:
    void printsOneListeningLine() {
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        QCOMPARE(service.baseUrl().scheme(), QStringLiteral("http"));
        QCOMPARE(service.host(), QStringLiteral("127.0.0.1"));
        QVERIFY(service.port() > 0);
        // Stopped straight away: the signal may come before the server has entered its accept loop.
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
        QCOMPARE(service.standardOutput(),
                 "listening on http://127.0.0.1:" + QByteArray::number(service.port()) + "\n");
    }

    void stopsCleanlyOnSignal_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void stopsCleanlyOnSignal() {
        QFETCH(int, signalNumber);
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        ServiceClient client(service.baseUrl()); // holds a kept-alive connection open while stopping
        // The HTTP client connects on its first request, not on construction, so this request is
        // what opens the connection that stays idle during the stop.
        VERIFY_STATUS(client.get("/destinations"), 200);
        QElapsedTimer timer;
        timer.start();
        // stopWith() decides whether the stop counts as clean. The time measured around it is only
        // logged, and no limit on it is checked here.
        QVERIFY2(service.stopWith(signalNumber), qPrintable(service.errorString()));
        qInfo("stopped %lld ms after the signal", static_cast<long long>(timer.elapsed()));
    }

    void createsItsDataFolderAndDatabase() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // Three levels are missing, so creating just the last folder would not be enough.
        const QString dataDir = root.filePath("not/yet/there");
        ServiceProcess service;
        service.setDataDir(dataDir);
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        const QFileInfo folder(dataDir);
        QVERIFY(folder.isDir());
        // The mask keeps four permission bits, and none may be left. Mode 0700 gives an empty set
        // and passes; 0750 leaves ReadGroup and fails. Execute bits are not looked at.
        QCOMPARE(folder.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());

        // A second connection, opened while the service is running. It is read-only, so the test
        // can't alter the database it inspects.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(dataDir + "/voyalo.db").constData(), &db,
                                 SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        // Returns the first column of the first row as text, or an empty string when the statement
        // doesn't compile or yields no row, so that a failed query shows up in the comparison that
        // follows. The text is copied before sqlite3_finalize(), which invalidates SQLite's
        // pointer.
        const auto scalar = [db](const char* sql) {
            sqlite3_stmt* stmt = nullptr;
            QString value;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
            return value;
        };
        // Write-ahead logging is recorded in the database file, which is why this separate
        // connection can see the mode that the service chose.
        QCOMPARE(scalar("PRAGMA journal_mode"), QStringLiteral("wal"));
        // An empty result converts to 0, so a missing table fails here too.
        QVERIFY(scalar("SELECT count(*) FROM destinations").toInt() >= 16);
        sqlite3_close(db);
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    void refusesUnusableDataFolder() {
        QTemporaryDir root;
        QFile blocker(root.filePath("plain-file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Below a regular file no folder can be made, whoever runs the test.
        const Run run = runService({"--listen", "127.0.0.1:0", "--data", root.filePath("plain-file/data")});
        // 1 is the code for a failure met while starting, as with a port in use or a bad
        // certificate; a refused command line gives 2.
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("cannot create the data folder"), run.err.constData());
    }

    void refusesBadCommandLines_data() {
        QTest::addColumn<QStringList>("arguments"); // "@DATA@" stands for a fresh data folder
        QTest::addColumn<QString>("message");
        // The rows are built before the test function runs, and that function makes a new
        // temporary folder for each row. The real path isn't known yet, hence the placeholder.
        const QString data = QStringLiteral("@DATA@");
        QTest::newRow("plain HTTP on every interface") << QStringList{"--listen", "0.0.0.0:0", "--data", data}
                                                       << "refusing to serve plain HTTP on 0.0.0.0";
        QTest::newRow("plain HTTP on a network address")
            << QStringList{"--listen", "192.168.1.20:8765", "--data", data}
            << "refusing to serve plain HTTP on 192.168.1.20";
        // The brackets only separate the address from the port, so the message is expected to name
        // the bare "::".
        QTest::newRow("plain HTTP on every IPv6 interface")
            << QStringList{"--listen", "[::]:0", "--data", data} << "refusing to serve plain HTTP on ::";
        QTest::newRow("plain HTTP on a host name")
            << QStringList{"--listen", "voyalo.example:8765", "--data", data}
            << "refusing to serve plain HTTP on voyalo.example";
        QTest::newRow("no data folder") << QStringList{"--listen", "127.0.0.1:0"} << "--data DIR is required";
        QTest::newRow("option without value")
            << QStringList{"--listen", "127.0.0.1:0", "--data"} << "--data needs a value";
        // One more than 65535, the highest TCP port.
        QTest::newRow("port out of range")
            << QStringList{"--listen", "127.0.0.1:65536", "--data", data} << "port out of range";
        QTest::newRow("no port") << QStringList{"--listen", "127.0.0.1", "--data", data}
                                 << "expected HOST:PORT";
        QTest::newRow("port not a number")
            << QStringList{"--listen", "127.0.0.1:http", "--data", data} << "not a number";
        QTest::newRow("certificate without key")
            << QStringList{"--listen", "127.0.0.1:0", "--data", data, "--tls-cert", "cert.pem"}
            << "--tls-cert and --tls-key go together";
        // The expected text stops before the upper bound, so changing that maximum doesn't break
        // this row.
        QTest::newRow("zero token lifetime")
            << QStringList{"--listen", "127.0.0.1:0", "--data", data, "--token-lifetime", "0"}
            << "--token-lifetime: expected 1 to";
        QTest::newRow("unknown option")
            << QStringList{"--data", data, "--verbose"} << "unknown option: --verbose";
    }
    void refusesBadCommandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir root;
        const QString dataDir = root.filePath("data");
        // Replaces inside every element and leaves rows without the placeholder as they are.
        arguments.replaceInStrings("@DATA@", dataDir);
        const Run run = runService(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.out.isEmpty(), run.out.constData()); // no listening line
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
        // root.filePath() only builds a path, so the folder can exist here only if the service
        // made it.
        QVERIFY(!QFileInfo::exists(dataDir)); // refused before touching anything
    }

    void refusesPortInUse() {
        ServiceProcess first;
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        ServiceProcess second;
        // Set before start(), because the reason for the refusal is read from the log once the
        // process has ended.
        second.captureLog(true);
        // The port is known only after the first service has started, so the address is put
        // together here and not fixed in advance.
        second.setListenAddress("127.0.0.1:" + QString::number(first.port()));
        QVERIFY(!second.start());
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(second.log().contains("cannot listen on 127.0.0.1:" + QByteArray::number(first.port())),
                 second.log().constData());
        // The first service must still be there to stop normally: the failed rival has not
        // disturbed it.
        QVERIFY2(first.stop(), qPrintable(first.errorString()));
    }

    // Whatever ends the process, a restart finds travellers, tokens and itineraries as they were.
    void restartKeepsEverything_data() {
        QTest::addColumn<bool>("crash");
        QTest::newRow("stopped") << false;
        QTest::newRow("killed") << true;
    }
    void restartKeepsEverything() {
        QFETCH(bool, crash);
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        // Both values are declared outside the block because they have to outlive the first client
        // and the first run of the process.
        std::string token;
        json before;
        {
            // Limited to this block so that its kept-alive connection is gone before the process
            // ends. After the restart a new client is built from a newly read base URL.
            ServiceClient client(service.baseUrl());
            const auto issued = client.registerUser("Ama Fouda", "mon secret");
            QVERIFY(issued);
            token = *issued;
            // The outer braces make an array with one entry, the inner pairs an object. The two
            // times differ in form, one with milliseconds and one without seconds, and both must
            // read the same after the restart.
            const json schedule = {
                {{"destination_id", "5"}, {"start", "2025-06-01T08:00:00.000"}, {"end", "2025-06-01T09:30"}}};
            VERIFY_STATUS(client.postJson(
                              "/itineraries",
                              {{"title", "Avant"}, {"destinations", {5, 1}}, {"schedule", schedule}}, token),
                          201);
            // Taken from the service's own reply instead of being built by hand, so the later
            // comparison covers every field, including those the service assigns.
            before = client.get("/itineraries", token).json;
            QCOMPARE(int(before.size()), 1);
        }
        if (crash)
            service.kill();
        else
            QVERIFY2(service.stop(), qPrintable(service.errorString()));
        QVERIFY2(service.start(), qPrintable(service.errorString()));

        ServiceClient client(service.baseUrl());
        const Reply list = client.get("/itineraries", token); // the token issued before still holds
        VERIFY_STATUS(list, 200);
        QCOMPARE(list.json, before);
        // The old token shows that tokens were kept; logging in shows that the name and password
        // were kept as well.
        const auto again = client.login("Ama Fouda", "mon secret");
        QVERIFY(again);
        VERIFY_STATUS(client.postJson("/itineraries", {{"title", "Après"}, {"destinations", {2}}}, *again),
                      201);
        const json after = client.get("/itineraries", *again).json;
        QCOMPARE(int(after.size()), 2);
        // The older itinerary still comes first and is unchanged by the new one.
        QCOMPARE(after.at(0), before.at(0));
        // Numbering goes on from the stored data. Starting again from the beginning could give an
        // id that is already taken.
        QVERIFY(after.at(1).at("id").get<qint64>() > before.at(0).at("id").get<qint64>());
        const auto taken = client.postJson("/register", {{"username", "Ama Fouda"}, {"password", "x"}});
        VERIFY_STATUS(taken, 409);
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    void tokensExpire() {
        ServiceProcess service;
        service.setExtraArguments({"--token-lifetime", "2"});
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        ServiceClient client(service.baseUrl());
        const auto token = client.registerUser("Éric Essomba", "pass");
        // Started once the registration has returned, so the token is already a little older than
        // the timer shows. The wait below can therefore only be longer than needed, not shorter.
        QElapsedTimer sinceIssue;
        sinceIssue.start();
        QVERIFY(token);
        VERIFY_STATUS(client.get("/itineraries", *token), 200);
        VERIFY_STATUS(client.get("/recommendations", *token), 200);
        // Also keeps the sleep below positive: with less than 2000 ms gone, about 600 ms or more
        // remain until 2600.
        QVERIFY2(sinceIssue.elapsed() < 2000, "the machine is too slow for a two-second token");

        // Waits until the timer shows 2600 ms, which is 600 ms past the two-second lifetime. If 40
        // ms have gone by, it sleeps for 2560.
        std::this_thread::sleep_for(std::chrono::milliseconds(2600 - sinceIssue.elapsed()));
        // All three requests are sent while the list is being built, before the first reply is
        // checked. The creation is thus attempted with the expired token, and the empty list
        // further down can show that it left nothing behind.
        for (const auto& reply : {client.get("/itineraries", *token), client.get("/recommendations", *token),
                                  client.postJson("/itineraries", {{"title", "Trop tard"}}, *token)}) {
            VERIFY_STATUS(reply, 401);
            QCOMPARE(q(reply.detail()), QStringLiteral("Invalid or expired token."));
        }
        const auto fresh = client.login("Éric Essomba", "pass");
        QVERIFY(fresh);
        const Reply list = client.get("/itineraries", *fresh);
        VERIFY_STATUS(list, 200);
        QCOMPARE(list.json, json::array()); // the refused creation stored nothing
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    void concurrentCreationsAllLand() {
        constexpr int travellers = 5;
        // Must be a multiple of the number of travellers, because each one is later expected to
        // own writers / travellers itineraries, here 50 / 5 = 10.
        constexpr int writers = 50;
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        const QUrl url = service.baseUrl();

        // The travellers register at the same time too.
        std::vector<std::string> tokens(travellers);
        {
            std::vector<std::thread> threads;
            for (int t = 0; t < travellers; ++t) {
                // The index is captured by value, as the loop changes it while the threads run.
                // Everything else is shared by reference and outlives them, since they are joined
                // before the block ends.
                threads.emplace_back([&, t] {
                    ServiceClient client(url);
                    // Each thread writes only its own element of a vector that already has its
                    // full size, so no lock is needed. A failure is stored as an empty token and
                    // checked after the join, because QVERIFY would only leave the lambda.
                    tokens[t] = client.registerUser("writer-" + std::to_string(t), "pw").value_or("");
                });
            }
            for (auto& thread : threads)
                thread.join();
        }
        for (const auto& token : tokens)
            QVERIFY(!token.empty());

        // Sized beforehand for the same reason: a vector that grew while threads wrote into it
        // would move its elements.
        std::vector<Reply> replies(writers);
        // One client per writer, since a client has a single connection and stores its last reply,
        // neither of which threads could share here.
        std::vector<std::unique_ptr<ServiceClient>> clients;
        for (int i = 0; i < writers; ++i)
            clients.push_back(std::make_unique<ServiceClient>(url));
        // Counts the 50 writers and the main thread. Nobody passes until all 51 have arrived, so
        // the requests start together; with fewer arrivals than the count, every thread would wait
        // forever.
        std::latch ready(writers + 1);
        std::vector<std::thread> threads;
        for (int i = 0; i < writers; ++i) {
            threads.emplace_back([&, i] {
                // Built before the latch so that this work doesn't spread out the starts. Both
                // destination numbers stay within 1 to 20 and always differ: i = 0 gives 1 and 8,
                // i = 19 gives 20 and 7.
                const json body = {{"title", "Plan " + std::to_string(i)},
                                   {"destinations", {1 + i % 20, 1 + (i + 7) % 20}},
                                   {"schedule",
                                    {{{"destination_id", std::to_string(1 + i % 20)},
                                      {"start", "2025-01-01T09:00:00.000"},
                                      {"end", "2025-01-01T10:00:00.000"}}}}};
                ready.arrive_and_wait();
                // The remainder deals the writers out evenly: traveller 0 gets 0, 5, 10 and so on
                // up to 45, ten in all.
                replies[i] = clients[i]->postJson("/itineraries", body, tokens[i % travellers]);
            });
        }
        // Started before the main thread arrives at the latch, so no request can be sent before
        // the timing begins.
        QElapsedTimer timer;
        timer.start();
        ready.arrive_and_wait();
        // The replies may be read only after the joins, which make the threads' writes visible
        // here.
        for (auto& thread : threads)
            thread.join();
        qInfo("%d concurrent creations answered in %lld ms", writers,
              static_cast<long long>(timer.elapsed()));

        for (const auto& reply : replies)
            VERIFY_STATUS(reply, 201);
        ServiceClient client(url);
        // Sets drop duplicates, so a lost, repeated or misassigned itinerary leaves fewer than 50
        // entries. The ids are gathered over all travellers and must be unique among them too.
        QSet<QString> titles;
        QSet<qint64> ids;
        for (int t = 0; t < travellers; ++t) {
            const Reply list = client.get("/itineraries", tokens[t]);
            VERIFY_STATUS(list, 200);
            QCOMPARE(int(list.json.size()), writers / travellers);
            for (const auto& it : list.json) {
                titles.insert(q(it.at("title").get<std::string>()));
                ids.insert(it.at("id").get<qint64>());
                QCOMPARE(int(it.at("destinations").size()), 2);
                QCOMPARE(int(it.at("schedule").size()), 1);
            }
        }
        QCOMPARE(titles.size(), writers);
        QCOMPARE(ids.size(), writers);
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    void servesHttpsWithCertificate() {
        QTemporaryDir root;
        const QString certificate = root.filePath("cert.pem");
        const QString key = root.filePath("key.pem");
        QVERIFY(writeTestCertificate(certificate, key));
        ServiceProcess service;
        service.setExtraArguments({"--tls-cert", certificate, "--tls-key", key});
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        QCOMPARE(service.baseUrl().scheme(), QStringLiteral("https"));

        // The server's own certificate file is handed over as the authority to check against.
        ServiceClient client(service.baseUrl(), certificate.toStdString()); // verifies the certificate
        const Reply reply = client.get("/destinations?q=lac");
        VERIFY_STATUS(reply, 200);
        QCOMPARE(q(reply.contentType()), QStringLiteral("application/json"));
        QVERIFY(client.registerUser("Sécurisé", "pw"));

        // Same host and port, but without TLS. Both no response (status 0) and an error status
        // satisfy the check below; only a normal answer would fail it.
        QUrl plain = service.baseUrl();
        plain.setScheme("http");
        ServiceClient plainClient(plain);
        QVERIFY(plainClient.get("/destinations").status != 200);
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    void refusesUnusableCertificate() {
        QTemporaryDir root;
        QFile junk(root.filePath("junk.pem"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a certificate\n");
        // Closing writes out the buffered text, so the service finds a readable file that holds no
        // certificate, not an empty or missing one.
        junk.close();
        ServiceProcess service;
        service.captureLog(true);
        service.setExtraArguments({"--tls-cert", junk.fileName(), "--tls-key", junk.fileName()});
        QVERIFY(!service.start());
        QCOMPARE(service.exitCode(), 1);
        QVERIFY2(service.log().contains("cannot use the TLS certificate"), service.log().constData());
    }

    // Past a file-size limit (as on a full disk) a write answers 503 with a JSON detail, and the service
    // stays up: the signal that such a write raises must not end it.
    void fullDiskAnswers503AndServiceStays() {
        ServiceProcess service;
        service.captureLog(true);
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        ServiceClient client(service.baseUrl());
        // Registered before the limit applies, so that the account and its token are stored for
        // the run that follows.
        const auto token = client.registerUser("Disque Plein", "pw");
        QVERIFY(token);
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
        // A file that doesn't exist counts as 0 bytes, so this works whether or not the stop
        // removed the write-ahead log.
        const qint64 size = QFileInfo(service.dataDir() + "/voyalo.db").size() +
                            QFileInfo(service.dataDir() + "/voyalo.db-wal").size();
        {
            // A child process inherits the limit when it is started, so it has to be in place
            // before start(). It applies to each file separately: with a 100 KiB database and no
            // log, a file may reach 356 KiB. As the sum of both sizes is used, either file can
            // grow by at least 256 KiB.
            FileSizeLimit limit(static_cast<rlim_t>(size + 256 * 1024));
            QVERIFY(limit.isActive());
            std::signal(SIGXFSZ, SIG_DFL); // what the service inherits: the default ends a process
            // The result is kept and checked only after the signal is ignored again. The test
            // process is under the limit too, and a failing check would return with the default
            // action still set.
            const bool started = service.start();
            std::signal(SIGXFSZ, SIG_IGN);
            QVERIFY2(started, qPrintable(service.errorString()));
        }
        ServiceClient writer(service.baseUrl());
        // Makes each request heavy. A timestamp has 35 characters, so 100 entries carry 7,000
        // characters of times; 150 such bodies exceed 1 MB, about four times the room left.
        json schedule = json::array();
        for (int i = 0; i < 100; ++i)
            schedule.push_back({{"destination_id", "1"},
                                {"start", "2025-03-01T09:00:00.123456789+01:00"},
                                {"end", "2025-03-01T10:00:00.123456789+01:00"}});
        const json body{{"title", "Lourd"}, {"destinations", {1}}, {"schedule", schedule}};
        Reply last;
        // The status starts at 0, so at least one request is sent. The loop ends at the first 503,
        // and its bound keeps it from running on if the limit never takes effect.
        for (int i = 0; i < 150 && last.status != 503; ++i) {
            last = writer.postJson("/itineraries", body, *token);
            QVERIFY2(last.status == 201 || last.status == 503, last.describe().c_str());
        }
        VERIFY_STATUS(last, 503);
        QVERIFY(last.isJson() && !last.detail().empty());
        // An answer alone doesn't prove that the process survived, so it is checked directly,
        // followed by two reads on the same client.
        QVERIFY(service.isRunning());
        VERIFY_STATUS(writer.get("/destinations"), 200);
        VERIFY_STATUS(writer.get("/itineraries", *token), 200);
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    // Accounts stored before names were folded keep working: two whose names differ only in case stay
    // two accounts, each reached by its exact name; a name with stray spaces is reached with or without.
    void olderAccountsStayReachable() {
        // Supplies a password hash made by the service itself, so the test needn't know the hash
        // format.
        ServiceProcess donor;
        donor.captureLog(true);
        QVERIFY2(donor.start(), qPrintable(donor.errorString()));
        QVERIFY(ServiceClient(donor.baseUrl()).registerUser("donor", "legacy pw"));
        QVERIFY2(donor.stop(), qPrintable(donor.errorString()));
        std::string hash;
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(donor.dataDir() + "/voyalo.db").constData(), &db),
                     SQLITE_OK);
            sqlite3_stmt* select = nullptr;
            // No WHERE clause is needed, as this database has only the one account. Any failure on
            // the way leaves the hash empty, which is caught below.
            sqlite3_prepare_v2(db, "SELECT password_hash FROM users", -1, &select, nullptr);
            if (sqlite3_step(select) == SQLITE_ROW)
                hash = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            sqlite3_finalize(select);
            sqlite3_close(db);
        }
        QVERIFY(!hash.empty());

        // A database as the first version of the service left it.
        QTemporaryDir dir;
        const QString dataDir = dir.filePath("data");
        // SQLite creates a missing database file but not the folder for it.
        QVERIFY(QDir().mkpath(dataDir));
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(dataDir + "/voyalo.db").constData(), &db), SQLITE_OK);
            // The hash is placed between SQL quotes as plain text, so it must not contain a single
            // quote itself. All three accounts get the same hash and therefore the same password.
            // The last statement stores 1 as the schema version in the file.
            const std::string sql = R"sql(
                CREATE TABLE destinations (id INTEGER PRIMARY KEY, name TEXT NOT NULL, country TEXT NOT NULL,
                    location TEXT, description TEXT, tags TEXT NOT NULL, image_url TEXT,
                    featured_rank INTEGER NOT NULL);
                CREATE TABLE users (id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, email TEXT,
                    password_hash TEXT NOT NULL, created_at_ms INTEGER NOT NULL);
                CREATE TABLE tokens (token_hash BLOB PRIMARY KEY,
                    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                    expires_at_ms INTEGER NOT NULL);
                CREATE INDEX tokens_by_expiry ON tokens(expires_at_ms);
                CREATE TABLE itineraries (id INTEGER PRIMARY KEY AUTOINCREMENT,
                    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE, title TEXT NOT NULL,
                    created_at_ms INTEGER NOT NULL);
                CREATE INDEX itineraries_by_user ON itineraries(user_id, id);
                CREATE TABLE itinerary_destinations (itinerary_id INTEGER NOT NULL
                    REFERENCES itineraries(id) ON DELETE CASCADE, position INTEGER NOT NULL,
                    destination_id INTEGER NOT NULL REFERENCES destinations(id),
                    PRIMARY KEY (itinerary_id, position));
                CREATE TABLE schedule_entries (itinerary_id INTEGER NOT NULL
                    REFERENCES itineraries(id) ON DELETE CASCADE, position INTEGER NOT NULL,
                    destination_id TEXT NOT NULL, start TEXT NOT NULL, end TEXT NOT NULL,
                    PRIMARY KEY (itinerary_id, position));
                INSERT INTO users (username, password_hash, created_at_ms) VALUES
                    ('Ana', ')sql" + hash +
                                    R"sql(', 1), ('ana', ')sql" + hash + R"sql(', 2),
                    (' Élodie ', ')sql" +
                                    hash + R"sql(', 3);
                PRAGMA user_version=1;
            )sql";
            char* error = nullptr;
            const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
            // SQLite allocates the message, so it is copied before being freed. It is null on
            // success, which sqlite3_free() accepts.
            const QString message = error ? QString::fromUtf8(error) : QString();
            sqlite3_free(error);
            sqlite3_close(db);
            // Checked only after closing, so a failure can't return with the database still open.
            QVERIFY2(rc == SQLITE_OK, qPrintable(message));
        }
        ServiceProcess service;
        service.setDataDir(dataDir);
        service.captureLog(true);
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        ServiceClient client(service.baseUrl());
        const auto upper = client.login("Ana", "legacy pw");
        const auto lower = client.login("ana", "legacy pw");
        QVERIFY(upper && lower);
        // Since both accounts have the same password, two successful logins don't show that they
        // reached different accounts. An itinerary that one sees and the other doesn't shows it.
        VERIFY_STATUS(client.postJson("/itineraries", {{"title", "Celle de Ana"}}, *upper), 201);
        QCOMPARE(client.get("/itineraries", *lower).json, json::array()); // two accounts still
        QCOMPARE(q(client.get("/itineraries", *upper).json.at(0).at("user").get<std::string>()),
                 QStringLiteral("Ana"));
        // Matches neither stored name exactly, but equals both once case is ignored, so it counts
        // as taken.
        VERIFY_STATUS(client.postJson("/register", {{"username", "ANA"}, {"password", "x"}}), 409);
        QVERIFY(client.login(" Élodie ", "legacy pw"));
        // Differs from the stored name in its spaces and in the case of an accented letter, so
        // folding only ASCII letters would not find it.
        QVERIFY(client.login("élodie", "legacy pw"));
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    // One line per request with method, path, status and time; never a password, a token, a query or a body.
    void logHoldsOneLinePerRequestAndNoSecrets() {
        ServiceProcess service;
        service.captureLog(true);
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        // Distinctive enough that finding it in the log can't be a coincidence; the other marked
        // texts below serve the same end.
        const std::string password = "Hidden-Password-0042";
        QStringList expected;
        std::vector<std::string> tokens;
        {
            ServiceClient client(service.baseUrl());
            // An empty string stands in for a failed registration, so that positions 0 and 1
            // always exist and the log comparison can still be set up.
            tokens.push_back(client.registerUser("logged", password).value_or(""));
            expected << "POST /register 201";
            tokens.push_back(client.login("logged", password).value_or(""));
            expected << "POST /login 200";
            VERIFY_STATUS(client.get("/destinations?q=whispered-query"), 200);
            expected << "GET /destinations 200";
            VERIFY_STATUS(client.postJson("/itineraries", {{"title", "Confidential plan"}}, tokens[1]), 201);
            expected << "POST /itineraries 201";
            VERIFY_STATUS(client.get("/itineraries", tokens[0]), 200);
            expected << "GET /itineraries 200";
            VERIFY_STATUS(
                client.postJson("/login", {{"username", "logged"}, {"password", "Wrong-Password-0043"}}),
                401);
            expected << "POST /login 401";
            VERIFY_STATUS(client.get("/nowhere"), 404);
            expected << "GET /nowhere 404";
            // Cut off half-read: the unread rest of the body must not turn up in the log either.
            std::string padding;
            // 4u << 20 is 4 MiB, or 4,194,304 characters. The marker has 17, so the loop stops
            // after 246,724 rounds at 4,194,308.
            while (padding.size() < (4u << 20))
                padding += "Body-Marker-0044 ";
            // Without a Content-Length the service can't tell the size from the headers and has to
            // refuse while reading. It may close the connection while the client is still sending,
            // in which case the client sees no response and reports status 0. The log must show
            // 413 either way.
            const Reply cut =
                client.postChunked("/register", json{{"username", "u"}, {"pad", padding}}.dump());
            QVERIFY2(cut.status == 413 || cut.status == 0, cut.describe().c_str());
            expected << "POST /register 413";
        }
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
        for (const auto& token : tokens)
            QVERIFY(!token.empty());

        const QString log = QString::fromUtf8(service.log());
        // The group leaves out the duration, which varies: "POST /login 200 3.4ms" is kept as
        // "POST /login 200". A query logged along with the path would still match here, but would
        // then differ from the expected list.
        static const QRegularExpression requestLine(R"(^(\S+ \S+ \d{3}) \d+\.\dms$)");
        // Anything else the log may hold: requests refused before they were understood, start and stop.
        static const QRegularExpression otherLine(
            R"(^(- - \d{3} -|serving \d+ destinations from \S+|terminated, stopping|stopped)$)");
        static const QRegularExpression stamp(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )");
        QStringList seen;
        for (const QString& line : log.split('\n', Qt::SkipEmptyParts)) {
            QVERIFY2(stamp.match(line).hasMatch(), qPrintable(line));
            // Skips the time stamp: 24 characters up to the Z, and the space after it.
            const QString message = line.mid(25);
            const auto match = requestLine.match(message);
            if (match.hasMatch())
                seen << match.captured(1);
            else
                QVERIFY2(otherLine.match(message).hasMatch(), qPrintable(line.left(200)));
        }
        // Compares the order and the number of lines as well. That is possible because a single
        // client sent the requests one after another.
        QCOMPARE(seen, expected);
        // Searches the complete log, not just the request lines. "Body-Marker" is given without
        // its number so that a piece cut off there is found too.
        for (const QString& secret :
             {QString::fromStdString(password), QStringLiteral("Wrong-Password-0043"),
              QString::fromStdString(tokens[0]), QString::fromStdString(tokens[1]),
              QStringLiteral("whispered-query"), QStringLiteral("Confidential plan"),
              QStringLiteral("Bearer"), QStringLiteral("Authorization"), QStringLiteral("Body-Marker")})
            QVERIFY2(!log.contains(secret), qPrintable(secret));
    }
};

// Provides main() with a QCoreApplication, so no display is needed. The include below brings in
// the meta-object code that Q_OBJECT requires for a class defined in a source file.
QTEST_GUILESS_MAIN(ServiceLifecycleTest)
#include "service_lifecycle_test.moc"
