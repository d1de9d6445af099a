/*
 * Builds the key and certificate in memory with OpenSSL, signs the one with the other, then writes
 * both out. A single flag gathers the failures of key creation, extensions, signing and writing,
 * and becomes the result; a failure can leave one file behind.
 */
#include "test_certificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <utility>

// A self-signed certificate for 127.0.0.1 (ECDSA P-256, valid for an hour) and its key, as PEM files.
bool writeTestCertificate(const QString& certificatePath, const QString& keyPath) {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        // The field counts from zero: 2 means version 3, which extensions require.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Starts a minute ago, so a slightly slow clock still accepts it.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            ok = ok && extension && X509_add_ext(cert, extension, -1) == 1;
            // X509_add_ext stored a copy, so this one is ours to free.
            X509_EXTENSION_free(extension);
        }
        // Signed last, because the signature covers everything set above.
        ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
    }
    if (ok) {
        BIO* out = BIO_new_file(certificatePath.toLocal8Bit().constData(), "w");
        ok = out && PEM_write_bio_X509(out, cert) == 1;
        BIO_free(out);
        out = BIO_new_file(keyPath.toLocal8Bit().constData(), "w");
        ok = ok && out && PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        BIO_free(out);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}
