// Sign-in over TLS against the real voyalo-service, with certificates made here: one signed by a test
// authority for this computer's address, and ones a traveller must never send a password to (an
// expired one, one not valid yet, one for another host, a self-signed one). The client trusts the test
// authority only through the process's default TLS configuration, set before any request, which the
// application reads as it is.
#include "l10n/translations.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include "run_task.h"
#include "service_process.h"

#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// In seconds, the unit in which the validity offsets below are added to the current time.
constexpr long hour = 3600;
constexpr long day = 24 * hour;

// Gives a null pointer when OpenSSL cannot make the key; makeCertificate() checks for that, so
// callers need not.
Key newKey() {
    return Key(EVP_EC_gen("P-256"), EVP_PKEY_free);
}

// Negative offsets lie in the past. {-hour, day} began an hour ago and ends in 24 hours; {-30 *
// day, -day} ended yesterday; {day, 30 * day} starts tomorrow.
struct Validity {
    long fromSeconds; // relative to now
    long toSeconds;
};

// An X.509 v3 certificate for `key`, signed by `issuer` and `issuerKey`, or by itself when they
// are null. `altNames` is an OpenSSL subjectAltName value such as "IP:127.0.0.1"; an authority
// gets CA:TRUE and no alternative names.
Certificate makeCertificate(const char* commonName, const char* altNames, Validity validity, EVP_PKEY* key,
                            X509* issuer, EVP_PKEY* issuerKey) {
    // Counts on through the whole run, because certificates from one issuer must differ in their
    // serial numbers.
    static long serial = 1;
    Certificate cert(X509_new(), X509_free);
    // Collects the outcome of the steps checked below; once false it stays false, and the caller
    // gets a null certificate.
    bool ok = cert && key;
    if (ok) {
        // The field counts from zero, so 2 means version 3, the version that allows extensions.
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), validity.fromSeconds);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), validity.toSeconds);
        X509_set_pubkey(cert.get(), key);
        // Points into the certificate, which keeps ownership: the entries added here change its
        // subject directly, and the name must not be freed.
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("Voyalo tests"), -1, -1, 0);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
        // Copies the name as it is at this moment. A self-signed certificate must therefore have
        // both subject entries first, or its issuer would differ from its subject.
        X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // The extensions draw on this context: "hash" computes the key identifier from the
        // subject's public key, which is why the key was set earlier.
        X509V3_set_ctx(&context, issuer ? issuer : cert.get(), cert.get(), nullptr, nullptr, 0);
        // The missing alternative names make an authority, not the missing issuer. The self-signed
        // server certificate has names, so it gets CA:FALSE although it signs itself.
        const bool authority = altNames == nullptr;
        const std::vector<std::pair<int, const char*>> extensions =
            authority
                ? std::vector<std::pair<int, const char*>>{{NID_basic_constraints, "critical,CA:TRUE"},
                                                           {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                                           {NID_subject_key_identifier, "hash"}}
                : std::vector<std::pair<int, const char*>>{{NID_basic_constraints, "critical,CA:FALSE"},
                                                           {NID_ext_key_usage, "serverAuth"},
                                                           {NID_subject_alt_name, altNames}};
        for (const auto& [nid, value] : extensions) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            // X509_add_ext() stores a copy, so the local extension is freed on every turn; freeing
            // a null one does nothing. The -1 appends it at the end.
            ok = ok && extension && X509_add_ext(cert.get(), extension, -1) == 1;
            X509_EXTENSION_free(extension);
        }
        // Signing comes last because the signature covers everything set above; a later change
        // would make it invalid. The call returns the signature's length, or zero on failure.
        ok = ok && X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0;
    }
    if (!ok)
        cert.reset();
    return cert;
}

// Returns an empty array on failure, which initTestCase() notices because no certificate can then
// be read back.
QByteArray pemOf(X509* cert) {
    BIO* out = BIO_new(BIO_s_mem());
    QByteArray pem;
    if (out && PEM_write_bio_X509(out, cert) == 1) {
        char* data = nullptr;
        const long size = BIO_get_mem_data(out, &data);
        // Copies the bytes out, since the data pointer refers to memory that goes with the BIO
        // just below.
        pem = QByteArray(data, size);
    }
    BIO_free(out);
    return pem;
}

// Freeing each BIO flushes and closes its file, so both are complete before the service is given
// their paths. A BIO that could not be opened is null, which BIO_free() accepts.
bool writePem(X509* cert, EVP_PKEY* key, const QString& certPath, const QString& keyPath) {
    BIO* certOut = BIO_new_file(certPath.toLocal8Bit().constData(), "w");
    bool ok = certOut && PEM_write_bio_X509(certOut, cert) == 1;
    BIO_free(certOut);
    BIO* keyOut = BIO_new_file(keyPath.toLocal8Bit().constData(), "w");
    // No cipher and no passphrase: the key is written unencrypted, and the service can load it
    // without asking for anything.
    ok = ok && keyOut && PEM_write_bio_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    BIO_free(keyOut);
    return ok;
}

// The client connects to an IP address, which is matched against the IP entry; the DNS entry
// covers the name localhost.
const char* const thisComputer = "IP:127.0.0.1,DNS:localhost";

} // namespace

// One authority, one trust setting and one registered account serve all rows. initTestCase() makes
// them in that order, as the registration itself already goes over TLS. Each row then starts a
// service with its own kind of certificate on the same data directory and tries to sign in with
// the same correct password, so a refusal can be put down to the certificate alone.
class TlsTrustTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Shared by all the services started here, one after another, so that the account registered
    // once is known to each of them.
    QString m_serviceData;
    // A unique_ptr whose deleter is a function pointer has no default constructor, so the deleter
    // is given here even though the pointer starts out null.
    Key m_authorityKey{nullptr, EVP_PKEY_free};
    Certificate m_authority{nullptr, X509_free};

    static inline const QString username = QStringLiteral("ngono");
    static inline const QString password = QStringLiteral("mot de passe 7");

    // Writes a server certificate of the kind named and its key; returns the two paths.
    QStringList serverCertificate(const QString& kind) {
        // A new key for each call. The files are named after the kind, so a second row of the same
        // kind overwrites the first row's pair.
        const Key key = newKey();
        Certificate cert{nullptr, X509_free};
        // The base case: each other kind departs from it in a single respect, be it the dates, the
        // host named or the signer, so that a refusal has one possible cause.
        if (kind == "trusted")
            cert = makeCertificate("127.0.0.1", thisComputer, {-hour, day}, key.get(), m_authority.get(),
                                   m_authorityKey.get());
        else if (kind == "expired")
            cert = makeCertificate("127.0.0.1", thisComputer, {-30 * day, -day}, key.get(), m_authority.get(),
                                   m_authorityKey.get());
        else if (kind == "not yet valid")
            cert = makeCertificate("127.0.0.1", thisComputer, {day, 30 * day}, key.get(), m_authority.get(),
                                   m_authorityKey.get());
        else if (kind == "other host")
            cert = makeCertificate("travel.example.cm", "DNS:travel.example.cm", {-hour, day}, key.get(),
                                   m_authority.get(), m_authorityKey.get());
        else if (kind == "self-signed")
            cert = makeCertificate("127.0.0.1", thisComputer, {-hour, day}, key.get(), nullptr, nullptr);
        const QString certPath = m_root.filePath(kind + "-cert.pem");
        const QString keyPath = m_root.filePath(kind + "-key.pem");
        // A kind not listed above leaves the certificate null and ends here too; the empty list
        // makes startService() return false.
        if (!cert || !writePem(cert.get(), key.get(), certPath, keyPath))
            return {};
        return {certPath, keyPath};
    }

    bool startService(ServiceProcess& service, const QString& kind) {
        const QStringList files = serverCertificate(kind);
        if (files.size() != 2)
            return false;
        service.setDataDir(m_serviceData);
        service.captureLog(true);
        service.setExtraArguments({"--tls-cert", files[0], "--tls-key", files[1]});
        if (!service.start())
            return false;
        // Must follow start(), which is when the address of the running service is known. The
        // controller finds the service through this variable.
        qputenv("VOYALO_SERVICE_URL", service.baseUrl().toString().toUtf8());
        return true;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        m_serviceData = m_root.filePath("service");
        m_authorityKey = newKey();
        // No alternative names, so this becomes an authority, signed with its own key. Its two
        // days outlast the one day of the trusted server certificate.
        m_authority = makeCertificate("Voyalo test authority", nullptr, {-hour, 2 * day},
                                      m_authorityKey.get(), nullptr, nullptr);
        QVERIFY(m_authority);

        // The test authority, and nothing else, is trusted from here on.
        const QList<QSslCertificate> authority = QSslCertificate::fromData(pemOf(m_authority.get()));
        // Catches an empty or unreadable PEM here. With an empty list every sign-in would be
        // refused, and the rows that expect a refusal could pass for the wrong reason.
        QCOMPARE(authority.size(), 1);
        // Starts from the current defaults, so that the list of authorities is the one setting
        // changed.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates(authority);
        QSslConfiguration::setDefaultConfiguration(configuration);

        PreferenceStore::openAt(m_root.filePath("preferences/voyalo.ini"));
        Translations::install("en");

        // The account that every row signs in with.
        ServiceProcess service;
        QVERIFY2(startService(service, "trusted"), qPrintable(service.errorString()));
        SessionController controller;
        runTask(controller.initialize());
        runTask(controller.registerAccount(username, password, ""));
        QVERIFY2(controller.isAuthenticated(), qPrintable(controller.errorMessage().value_or("")));
        // The preference store is shared by the whole run. A session left in it would be restored
        // by the next controller, and a refused sign-in could then look like a successful one.
        runTask(controller.logout());
        QVERIFY(!controller.isAuthenticated());
        // Ends this service before a row starts another on the same data directory.
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }

    void cleanupTestCase() { Translations::uninstall(); }

    void signIn_data() {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("language");
        // Words of the cause that a traveller reads, in the language shown; empty when sign-in works.
        QTest::addColumn<QStringList>("cause");

        QTest::newRow("signed by the trusted authority") << "trusted"
                                                         << "en" << QStringList{};
        QTest::newRow("signed by the trusted authority, French") << "trusted"
                                                                 << "fr" << QStringList{};
        // The words are looked for one by one, so the sentence may put others between "not" and
        // "trust".
        QTest::newRow("self-signed") << "self-signed"
                                     << "en" << QStringList{"not", "trust"};
        QTest::newRow("self-signed, French") << "self-signed"
                                             << "fr" << QStringList{"pas", "confiance"};
        QTest::newRow("expired") << "expired"
                                 << "en" << QStringList{"expired"};
        QTest::newRow("expired, French") << "expired"
                                         << "fr" << QStringList{"expiré"};
        QTest::newRow("not valid yet") << "not yet valid"
                                       << "en" << QStringList{"not valid yet"};
        QTest::newRow("not valid yet, French") << "not yet valid"
                                               << "fr" << QStringList{"pas encore valide"};
        QTest::newRow("for another host") << "other host"
                                          << "en" << QStringList{"another address"};
        QTest::newRow("for another host, French") << "other host"
                                                  << "fr" << QStringList{"une autre adresse"};
    }

    void signIn() {
        QFETCH(QString, certificate);
        QFETCH(QString, language);
        QFETCH(QStringList, cause);
        Translations::install(language);
        // Puts English back even when a failed check leaves the function early.
        const auto restoreLanguage = qScopeGuard([] { Translations::install("en"); });

        ServiceProcess service;
        // Every row needs its own process, as the certificate is given on the command line.
        QVERIFY2(startService(service, certificate), qPrintable(service.errorString()));
        SessionController controller;
        runTask(controller.initialize());
        runTask(controller.login(username, password));

        // An empty cause marks a row in which the sign-in must succeed.
        if (cause.isEmpty()) {
            QVERIFY2(controller.isAuthenticated(), qPrintable(controller.errorMessage().value_or("")));
            QVERIFY(controller.token().has_value());
            // Leaves no session in the shared store for the next row's initialize() to restore.
            runTask(controller.logout());
        } else {
            QVERIFY(!controller.isAuthenticated());
            QVERIFY(!controller.token().has_value());
            const QString message = controller.errorMessage().value_or(QString());
            const QString address = service.baseUrl().toString();
            // Makes sure that the row really used TLS; over plain HTTP no certificate would have
            // been examined.
            QVERIFY2(address.startsWith("https://127.0.0.1:"), qPrintable(address));
            QVERIFY2(message.contains(address), qPrintable(message));
            for (const QString& words : cause)
                QVERIFY2(message.contains(words, Qt::CaseInsensitive), qPrintable(message));
            // Qt's own wording of the handshake is no cause a traveller understands.
            QVERIFY2(!message.contains("SSL", Qt::CaseInsensitive), qPrintable(message));
            QVERIFY2(!message.contains("handshake", Qt::CaseInsensitive), qPrintable(message));
            // The password never went to a service that could not be trusted.
            const QByteArray log = service.log();
            // The sign-in request carries the password, so its absence from the service's log
            // shows that the client broke off during the handshake, before sending anything of the
            // account.
            QVERIFY2(!log.contains("/login"), log.constData());
        }
        // Checked for refused rows as well: a broken handshake must not have brought the service
        // down.
        QVERIFY2(service.stop(), qPrintable(service.errorString()));
    }
};

QTEST_GUILESS_MAIN(TlsTrustTest)
#include "tls_trust_test.moc"
