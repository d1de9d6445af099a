// The bearer token in the system's credential store, against the real voyalo-service and a real
// Secret Service (see run_with_keyring.sh): where a sign-in puts it, that a restart finds it, that
// a sign-out removes it, that a token of an earlier version leaves the preference file, and that a
// system without a keyring keeps using the owner-only preference file.
#include "services/api_client.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include "run_task.h"
#include "service_process.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the keyring itself holds for the application, asked with the Secret Service's own tool.
std::optional<QString> keyringToken() {
    QProcess lookup;
    lookup.start(QStringLiteral("secret-tool"), {"lookup", "server", "voyalo", "user", "gt_token"});
    if (!lookup.waitForFinished(20000))
        qFatal("secret-tool did not answer");
    if (lookup.exitStatus() != QProcess::NormalExit || lookup.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(lookup.readAllStandardOutput());
}

QString keyringMode() {
    return qEnvironmentVariable("VOYALO_TEST_KEYRING");
}

// A sign-in must not wait on a keyring dialog; a short limit turns a wait into a failure.
constexpr int operationTimeoutMs = 20000;

} // namespace

class CredentialStoreTest : public QObject {
    Q_OBJECT

    ServiceProcess m_service;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;

    PreferenceStore& store() { return PreferenceStore::shared(); }

    std::unique_ptr<SessionController> started() {
        auto controller = std::make_unique<SessionController>();
        runTask(controller->initialize(), operationTimeoutMs);
        return controller;
    }

    // The file's bytes, to be sure that the token is nowhere in it, under no key.
    QByteArray fileBytes() const {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_service.start(), qPrintable(m_service.errorString()));
        qputenv("VOYALO_SERVICE_URL", m_service.baseUrl().toString().toUtf8());
    }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath("voyalo/preferences.ini");
        PreferenceStore::openAt(m_path);
    }

    void signInKeepsTheTokenInTheKeyring() {
        if (keyringMode() != "unlocked")
            QSKIP("needs run_with_keyring.sh unlocked");
        auto controller = started();
        QVERIFY(!controller->isAuthenticated());
        runTask(controller->registerAccount("amina", "mot de passe sûr", "amina@example.cm"),
                operationTimeoutMs);
        QVERIFY2(controller->isAuthenticated(), qPrintable(controller->errorMessage().value_or("")));
        const QString token = *controller->token();
        QCOMPARE(keyringToken(), token);
        QCOMPARE(store().value("gt_token"), std::nullopt);
        QVERIFY(!fileBytes().contains(token.toUtf8()));
        QCOMPARE(store().value("gt_username"), std::optional<QString>("amina"));

        // A restart finds the session again.
        controller = started();
        QCOMPARE(controller->token(), token);
        QCOMPARE(controller->username(), std::optional<QString>("amina"));
        runTask(controller->itineraries(), operationTimeoutMs);

        // A new sign-in replaces the token in the keyring.
        runTask(controller->login("amina", "mot de passe sûr"), operationTimeoutMs);
        QVERIFY2(controller->isAuthenticated(), qPrintable(controller->errorMessage().value_or("")));
        QCOMPARE(keyringToken(), controller->token());

        runTask(controller->logout(), operationTimeoutMs);
        QCOMPARE(keyringToken(), std::nullopt);
        QCOMPARE(store().value("gt_username"), std::nullopt);
        QVERIFY(!started()->isAuthenticated());
    }

    // A token an earlier version wrote into the preference file moves to the keyring and still
    // opens the session.
    void fileTokenMovesToTheKeyring() {
        if (keyringMode() != "unlocked")
            QSKIP("needs run_with_keyring.sh unlocked");
        ApiClient client;
        runTask(client.registerAccount("bello", "un autre mot", "bello@example.cm"), operationTimeoutMs);
        const QString token = runTask(client.login("bello", "un autre mot"), operationTimeoutMs);
        store().setValues({{"gt_token", token}, {"gt_username", "bello"}, {"gt_locale", "fr"}});

        const auto controller = started();
        QCOMPARE(controller->token(), token);
        QCOMPARE(controller->username(), std::optional<QString>("bello"));
        QCOMPARE(keyringToken(), token);
        QCOMPARE(store().value("gt_token"), std::nullopt);
        QVERIFY(!fileBytes().contains(token.toUtf8()));
        QCOMPARE(store().value("gt_locale"), std::optional<QString>("fr"));
        runTask(controller->itineraries(), operationTimeoutMs);

        runTask(controller->logout(), operationTimeoutMs);
        QCOMPARE(keyringToken(), std::nullopt);
    }

    // A Secret Service without any keyring, as on a headless machine: the daemon would ask for a
    // password to create one. Or no session bus at all. The session works all the same, from the
    // owner-only file.
    void withoutKeyringTheFileKeepsTheToken() {
        if (keyringMode() != "absent" && keyringMode() != "nobus")
            QSKIP("needs run_with_keyring.sh absent or nobus");
        auto controller = started();
        runTask(controller->registerAccount("chantal", "mot de passe", "chantal@example.cm"),
                operationTimeoutMs);
        QVERIFY2(controller->isAuthenticated(), qPrintable(controller->errorMessage().value_or("")));
        const QString token = *controller->token();
        QCOMPARE(store().value("gt_token"), token);
        QCOMPARE(keyringToken(), std::nullopt);

        controller = started();
        QCOMPARE(controller->token(), token);
        runTask(controller->itineraries(), operationTimeoutMs);

        runTask(controller->logout(), operationTimeoutMs);
        QCOMPARE(store().value("gt_token"), std::nullopt);
        QVERIFY(!started()->isAuthenticated());
    }
};

QTEST_GUILESS_MAIN(CredentialStoreTest)
#include "credential_store_test.moc"
