#include "credential_store.h"

#include "platform/secret_service.h"
#include "services/preference_store.h"

#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

// Every co_await here stands alone as a statement or an initialiser: GCC 12 resumes a destroyed
// coroutine when one is awaited inside a condition or a comparison.

namespace {

const QString service = QStringLiteral("voyalo");
const QString tokenKey = QStringLiteral("gt_token");

// Jobs are owned here rather than deleted by themselves, so that their result can be read after
// the finished signal.
template <typename Job> std::unique_ptr<Job> newJob() {
    auto job = std::make_unique<Job>(service);
    job->setAutoDelete(false);
    job->setKey(tokenKey);
    return job;
}

QCoro::Task<> run(QKeychain::Job& job) {
    // Windows' credential manager answers at once: its jobs finish inside start(), before anything
    // awaiting the signal afterwards could see it. The store of a Linux desktop answers later.
    bool finished = false;
    const QMetaObject::Connection noted =
        QObject::connect(&job, &QKeychain::Job::finished, &job, [&finished] { finished = true; });
    job.start();
    if (!finished)
        co_await qCoro(&job, &QKeychain::Job::finished);
    QObject::disconnect(noted);
}

// Whether the failure of a job means that this system has no usable credential store: no back
// end, no session bus, no Secret Service, or one without a default keyring.
QCoro::Task<bool> isMissingStore(const QKeychain::Job& job) {
    if (job.error() == QKeychain::NoBackendAvailable)
        co_return true;
    if (job.error() != QKeychain::OtherError)
        co_return false;
    const SecretService state = co_await secretService();
    co_return state != SecretService::Ready;
}

[[noreturn]] void fail(const QString& action, const QKeychain::Job& job) {
    throw CredentialStoreFailure(QStringLiteral("The credential store could not %1 the sign-in token: %2")
                                     .arg(action, job.errorString()));
}

// Writes to the credential store; false when there is none.
QCoro::Task<bool> writeToStore(const QString& token) {
    if (!credentialStoreConfigured())
        co_return false;
    // Without a default keyring the daemon would ask for a password to create one, a dialog that
    // nobody answers on a headless machine; such a system counts as one without a store.
    const SecretService state = co_await secretService();
    if (state == SecretService::WithoutDefaultKeyring)
        co_return false;
    const auto job = newJob<QKeychain::WritePasswordJob>();
    job->setTextData(token);
    co_await run(*job);
    if (job->error() == QKeychain::NoError)
        co_return true;
    const bool missing = co_await isMissingStore(*job);
    if (missing)
        co_return false;
    fail(QStringLiteral("save"), *job);
}

void removeFromFile() {
    PreferenceStore& file = PreferenceStore::shared();
    if (file.value(tokenKey))
        file.remove({tokenKey});
}

} // namespace

QCoro::Task<std::optional<QString>> CredentialStore::readToken() {
    const std::optional<QString> inFile = PreferenceStore::shared().value(tokenKey);
    if (!credentialStoreConfigured())
        co_return inFile;
    const auto job = newJob<QKeychain::ReadPasswordJob>();
    co_await run(*job);
    switch (job->error()) {
    case QKeychain::NoError:
        break;
    case QKeychain::EntryNotFound:
        break;
    default: {
        const bool missing = co_await isMissingStore(*job);
        if (missing)
            co_return inFile;
        fail(QStringLiteral("read"), *job);
    }
    }
    if (!inFile) {
        if (job->error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        co_return job->textData();
    }
    // A token in the file was written after the one in the credential store, if any: without a
    // credential store at the time, or by an earlier version. It moves over now.
    const bool moved = co_await writeToStore(*inFile);
    if (moved)
        removeFromFile();
    co_return inFile;
}

QCoro::Task<> CredentialStore::writeToken(QString token) {
    const bool stored = co_await writeToStore(token);
    if (stored)
        removeFromFile(); // no copy in the clear
    else
        PreferenceStore::shared().setValue(tokenKey, token);
}

QCoro::Task<> CredentialStore::removeToken() {
    if (!credentialStoreConfigured()) {
        removeFromFile();
        co_return;
    }
    const auto job = newJob<QKeychain::DeletePasswordJob>();
    co_await run(*job);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        const bool missing = co_await isMissingStore(*job);
        if (!missing)
            fail(QStringLiteral("remove"), *job);
    }
    removeFromFile();
}
