/*
 * Settles which service address is in force, whether it is acceptable, and how a picture path is
 * joined to it. configuredServiceUrl takes VOYALO_SERVICE_URL or else the address built in, and
 * serviceUrlProblem returns a message for an address it rejects and nothing for one it accepts.
 * ApiClient::resolveAssetUrl starts from the configured address, so its test sets the variable
 * before calling it.
 */
#include "services/api_client.h"
#include "core/service_config.h"

#include <QTest>

class ServiceConfigTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test and each data row, also when one fails. The environment
    // belongs to the whole process, so a leftover address would reach the next test.
    void cleanup() { qunsetenv("VOYALO_SERVICE_URL"); }

    void environmentOverridesTheBuildSetting() {
        // Cleared first so that the built-in address is read even when the test is started from a
        // shell that sets the variable.
        qunsetenv("VOYALO_SERVICE_URL");
        const QString built = configuredServiceUrl();
        QVERIFY(!built.isEmpty());
        QVERIFY2(!serviceUrlProblem(built), qPrintable(built));

        qputenv("VOYALO_SERVICE_URL", " https://travel.example.cm/api/ ");
        QCOMPARE(configuredServiceUrl(), QString(" https://travel.example.cm/api/ ")); // untrimmed
        // An empty variable counts as not set and doesn't produce an empty address.
        qputenv("VOYALO_SERVICE_URL", "");
        QCOMPARE(configuredServiceUrl(), built);
    }

    void onlyLoopbackMayUsePlainHttp_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://travel.example.cm" << true;
        QTest::newRow("https with path and slash") << "https://travel.example.cm/api/" << true;
        QTest::newRow("https upper-case scheme") << "HTTPS://travel.example.cm" << true;
        QTest::newRow("surrounding blanks") << "  https://travel.example.cm  " << true;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8765" << true;
        QTest::newRow("http 127.8.9.10") << "http://127.8.9.10" << true;
        QTest::newRow("http localhost") << "http://localhost:8765/" << true;
        QTest::newRow("http LocalHost") << "http://LocalHost" << true;
        QTest::newRow("http ::1") << "http://[::1]:8765" << true;
        QTest::newRow("http remote host") << "http://travel.example.cm" << false;
        QTest::newRow("http LAN address") << "http://192.168.1.10:8765" << false;
        QTest::newRow("http 128.0.0.1") << "http://128.0.0.1" << false;
        // The host has to match as a whole; beginning with "localhost" isn't enough.
        QTest::newRow("http localhost lookalike") << "http://localhost.example.cm" << false;
        // What stands before the @ is a user name, so the host contacted would be
        // travel.example.cm.
        QTest::newRow("http loopback as user info") << "http://127.0.0.1@travel.example.cm" << false;
        QTest::newRow("ftp") << "ftp://travel.example.cm" << false;
        QTest::newRow("no scheme") << "travel.example.cm" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyLoopbackMayUsePlainHttp() {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        const auto problem = serviceUrlProblem(url);
        // A problem must be present exactly when the row isn't accepted, hence the inequality: for
        // ftp, has_value() is true and accepted is false.
        QVERIFY2(problem.has_value() != accepted, qPrintable(problem.value_or("accepted")));
        // The message has to quote the address without its surrounding blanks.
        if (problem)
            QVERIFY2(problem->contains(url.trimmed()), qPrintable(*problem)); // names what is wrong
    }

    void assetUrls_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<std::optional<QString>>("resolved");
        const QString base = "https://travel.example.cm";
        QTest::newRow("absent") << base << std::optional<QString>() << std::optional<QString>();
        // An empty path gives no address at all, the same as an absent one, and not the bare base
        // address.
        QTest::newRow("empty") << base << std::optional<QString>("") << std::optional<QString>();
        QTest::newRow("rooted path") << base << std::optional<QString>("/pictures/fébé.jpg")
                                     << std::optional<QString>("https://travel.example.cm/pictures/fébé.jpg");
        QTest::newRow("relative path") << base << std::optional<QString>("pictures/a.jpg")
                                       << std::optional<QString>("https://travel.example.cm/pictures/a.jpg");
        QTest::newRow("https address") << base << std::optional<QString>("https://cdn.example.org/a.jpg")
                                       << std::optional<QString>("https://cdn.example.org/a.jpg");
        QTest::newRow("http address") << base << std::optional<QString>("http://cdn.example.org/a.jpg")
                                      << std::optional<QString>("http://cdn.example.org/a.jpg");
        // The check for a complete address is case-sensitive here, unlike the scheme check on the
        // service address, so this text is appended to the base like any relative path.
        QTest::newRow("upper-case scheme is a path")
            << base << std::optional<QString>("HTTPS://x/a.jpg")
            << std::optional<QString>("https://travel.example.cm/HTTPS://x/a.jpg");
        // The slash that ends the base and the one that starts the path collapse into one.
        QTest::newRow("base with one slash")
            << "https://travel.example.cm/api/" << std::optional<QString>("/a.jpg")
            << std::optional<QString>("https://travel.example.cm/api/a.jpg");
        // Just one slash is taken off the base: "cm//" becomes "cm/", then the joining slash and
        // a.jpg follow, which leaves two.
        QTest::newRow("base with two slashes")
            << "https://travel.example.cm//" << std::optional<QString>("/a.jpg")
            << std::optional<QString>("https://travel.example.cm//a.jpg");
        QTest::newRow("base untrimmed") << " https://travel.example.cm" << std::optional<QString>("a.jpg")
                                        << std::optional<QString>(" https://travel.example.cm/a.jpg");
    }
    void assetUrls() {
        QFETCH(QString, base);
        QFETCH(std::optional<QString>, path);
        QFETCH(std::optional<QString>, resolved);
        // resolveAssetUrl has no parameter for the base and reads the configured address when
        // called, so it is set anew for each row.
        qputenv("VOYALO_SERVICE_URL", base.toUtf8());
        QCOMPARE(ApiClient::resolveAssetUrl(path), resolved);
    }
};

QTEST_GUILESS_MAIN(ServiceConfigTest)
#include "service_config_test.moc"
