#include "session_controller.h"

#include "core/failure.h"
#include "core/language_code.h"
#include "l10n/failure_texts.h"
#include "services/api_client.h"
#include "services/clock.h"
#include "services/credential_store.h"
#include "services/destination_search.h"
#include "services/off_thread.h"
#include "services/preference_store.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QRegularExpression>

namespace {

namespace Key {
const QString username = QStringLiteral("gt_username");
const QString email = QStringLiteral("gt_email");
const QString avatarPath = QStringLiteral("gt_avatar_path");
const QString bio = QStringLiteral("gt_bio");
const QString memberSince = QStringLiteral("gt_member_since");
const QString locale = QStringLiteral("gt_locale");
} // namespace Key

// The details kept on this computer for one account. Each account has its own copy, under a group
// named by a hash of its user name (which thus never takes part in a key): one traveller's biography,
// picture, address and join date are never shown to the next one who signs in on the same computer.
const QStringList profileKeys{Key::email, Key::avatarPath, Key::bio, Key::memberSince};

// The language part of "fr", "fr-CA" or "fr_CA".
QString languageCodeOf(const QString& locale) {
    return locale.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0);
}

} // namespace

SessionController::SessionController(QObject* parent)
    : QObject(parent) {
    m_offlineFiles.setMaxThreadCount(1);
}

QString SessionController::profileKey(const QString& username, const QString& key) {
    const QByteArray hash = QCryptographicHash::hash(username.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("profile-") + QString::fromLatin1(hash.left(32)) + QLatin1Char('/') + key;
}

void SessionController::adoptUnscopedProfile(const QString& username) {
    // Details kept before they belonged to an account go to the first account that signs in, once,
    // and leave the keys every account would see.
    PreferenceStore& store = PreferenceStore::shared();
    QList<std::pair<QString, QString>> adopted;
    QStringList unscoped;
    for (const QString& key : profileKeys) {
        if (const auto value = store.value(key)) {
            unscoped.append(key);
            if (!store.value(profileKey(username, key)))
                adopted.append({profileKey(username, key), *value});
        }
    }
    if (unscoped.isEmpty())
        return;
    if (!adopted.isEmpty())
        store.setValues(adopted);
    store.remove(unscoped);
}

void SessionController::loadProfile() {
    m_email.reset();
    m_avatarPath.reset();
    m_bio.reset();
    m_memberSinceDate.reset();
    if (!m_username)
        return;
    const PreferenceStore& store = PreferenceStore::shared();
    // Details kept before they belonged to an account, which could not be moved to this account's
    // keys (a store that takes no writes), are still this account's when it is the one stored.
    const bool storedAccount = store.value(Key::username) == m_username;
    const auto read = [&](const QString& key) {
        auto value = store.value(profileKey(*m_username, key));
        return value || !storedAccount ? value : store.value(key);
    };
    m_email = read(Key::email);
    m_avatarPath = read(Key::avatarPath);
    m_bio = read(Key::bio);
    const auto memberSince = read(Key::memberSince);
    m_memberSinceDate = memberSince ? DateTime::parse(*memberSince) : std::nullopt;
}

void SessionController::storeProfileValue(const QString& key, const QString& value) {
    // Without an account there is nobody to keep it for: it lives in memory until sign-out.
    if (m_username)
        PreferenceStore::shared().setValue(profileKey(*m_username, key), value);
}

QCoro::Task<> SessionController::initialize() {
    auto token = co_await CredentialStore::readToken();
    const PreferenceStore& store = PreferenceStore::shared();
    auto username = store.value(Key::username);
    auto locale = store.value(Key::locale);

    m_token = std::move(token);
    m_username = std::move(username);
    if (m_username) {
        try {
            adoptUnscopedProfile(*m_username);
        } catch (const PreferenceStoreFailure&) {
            // Read where they are; the next start tries again.
        }
    }
    loadProfile();
    m_locale = std::move(locale);
    m_isInitialized = true;
    notifyChanged();
    co_return;
}

QCoro::Task<> SessionController::logout() {
    // What was kept of this user's lists goes with the session.
    if (std::optional<OfflineAnswers> answers = offlineAnswers())
        co_await removeSavedAnswers(std::move(*answers));
    // The service is asked to revoke the token, but signing out neither waits for it nor depends on it.
    if (m_token && !m_token->isEmpty()) {
        try {
            ApiClient().logout(*m_token);
        } catch (...) {
        }
    }
    // The token first: a half-done sign-out may leave a user name, never a token.
    co_await CredentialStore::removeToken();
    PreferenceStore::shared().remove({Key::username});
    m_token.reset();
    m_username.reset();
    // The account's details stay in its own keys for its next sign-in, and leave the memory now.
    loadProfile();
    m_errorMessage.reset();
    notifyChanged();
    co_return;
}

QCoro::Task<> SessionController::setLocale(QString locale) {
    PreferenceStore::shared().setValue(Key::locale, canonicalLanguageCode(languageCodeOf(locale)));
    m_locale = std::move(locale);
    notifyChanged();
    co_return;
}

QCoro::Task<> SessionController::updateAvatarPath(QString path) {
    storeProfileValue(Key::avatarPath, path);
    m_avatarPath = std::move(path);
    notifyChanged();
    co_return;
}

QCoro::Task<> SessionController::updateBio(QString bio) {
    storeProfileValue(Key::bio, bio);
    m_bio = std::move(bio);
    notifyChanged();
    co_return;
}

void SessionController::clearError() {
    m_errorMessage.reset();
    notifyChanged();
}

QCoro::Task<> SessionController::login(QString username, QString password) {
    // GCC 12 destroys the captures of a lambda written inside a co_await expression twice: the
    // guarded operation is made first and awaited afterwards.
    QCoro::Task<> operation = _runGuarded([this, username, password]() -> QCoro::Task<> {
        ApiClient client;
        const QString token = co_await client.login(username, password);
        co_await _saveAuth(token, username);
    });
    co_await std::move(operation);
}

QCoro::Task<> SessionController::registerAccount(QString username, QString password, QString email) {
    QCoro::Task<> operation = _runGuarded([this, username, password, email]() -> QCoro::Task<> {
        ApiClient client;
        const QString token = co_await client.registerAccount(username, password, email);
        co_await _saveAuth(token, username, email, true);
    });
    co_await std::move(operation);
}

QCoro::Task<QList<Destination>> SessionController::destinations(std::optional<QString> query) {
    ApiClient client;
    co_return co_await client.getDestinations(std::move(query));
}

QCoro::Task<QList<Itinerary>> SessionController::itineraries() {
    const QString token = requireToken();
    ApiClient client;
    co_return co_await client.getItineraries(token);
}

QCoro::Task<QList<Destination>> SessionController::recommendations() {
    const QString token = requireToken();
    ApiClient client;
    co_return co_await client.getRecommendations(token);
}

std::optional<OfflineAnswers> SessionController::offlineAnswers() const {
    if (!isAuthenticated() || !m_username || m_username->isEmpty())
        return std::nullopt;
    return OfflineAnswers(*m_username);
}

bool SessionController::stillSignedInAs(const std::optional<OfflineAnswers>& answers) const {
    const std::optional<OfflineAnswers> now = offlineAnswers();
    return answers && now && now->folder() == answers->folder();
}

void SessionController::keepInBackground(OfflineAnswers answers, OfflineAnswers::Kind kind, QByteArray json) {
    m_offlineFiles.start([answers = std::move(answers), kind, json = std::move(json)] { answers.save(kind, json); });
}

QCoro::Task<bool> SessionController::removeSavedAnswers(OfflineAnswers answers) {
    return offThread(m_offlineFiles, [answers = std::move(answers)] {
        answers.removeAll();
        return true;
    });
}

template <typename T, typename Read>
QCoro::Task<std::optional<Loaded<T>>> SessionController::savedCopy(OfflineAnswers answers, OfflineAnswers::Kind kind,
                                                                   Read read) {
    return offThread(m_offlineFiles, [answers = std::move(answers), kind,
                                      read = std::move(read)]() -> std::optional<Loaded<T>> {
        std::optional<OfflineAnswers::Saved> saved = answers.load(kind);
        if (!saved)
            return std::nullopt;
        try {
            return Loaded<T>{read(saved->json), saved->savedAt};
        } catch (const Failure& damaged) {
            if (damaged.kind() != Failure::Kind::Body)
                throw;
            // A damaged copy is as good as none; the next success replaces it.
            answers.setAside(kind);
            return std::nullopt;
        }
    });
}

template <typename Record, typename Read>
QCoro::Task<Loaded<QList<Record>>> SessionController::listOrSaved(QCoro::Task<ApiClient::Listing<Record>> fetch,
                                                                  std::optional<OfflineAnswers> answers,
                                                                  OfflineAnswers::Kind kind, bool keep, Read read) {
    // The controller may be gone when the answer comes (a window closed while it loaded).
    const QPointer<const SessionController> self(this);
    std::exception_ptr failure;
    try {
        ApiClient::Listing<Record> listing = co_await std::move(fetch);
        // Not for whoever signed in while the answer was on its way, nor once nobody is.
        if (keep && self && stillSignedInAs(answers))
            keepInBackground(*answers, kind, listing.json);
        co_return Loaded<QList<Record>>{std::move(listing.records), {}};
    } catch (...) {
        failure = std::current_exception();
    }
    if (!answers || !self || !isUnreachable(failure))
        std::rethrow_exception(failure);
    std::optional<Loaded<QList<Record>>> saved = co_await savedCopy<QList<Record>>(*answers, kind, std::move(read));
    if (!saved)
        std::rethrow_exception(failure);
    co_return std::move(*saved);
}

QCoro::Task<Loaded<QList<Destination>>> SessionController::destinationsOrSaved(std::optional<QString> query) {
    // Only the whole catalogue is kept; a search without the network runs over it.
    const bool wholeCatalogue = !query || query->trimmed().isEmpty();
    const QString words = query.value_or(QString());
    auto read = [wholeCatalogue, words](const QByteArray& json) {
        const QList<Destination> catalogue = ApiClient::readDestinations(json);
        return wholeCatalogue ? catalogue : searchDestinations(catalogue, words);
    };
    ApiClient client;
    co_return co_await listOrSaved(client.fetchDestinations(query), offlineAnswers(), OfflineAnswers::Kind::Destinations,
                                   wholeCatalogue, std::move(read));
}

QCoro::Task<Loaded<QList<Itinerary>>> SessionController::itinerariesOrSaved() {
    const QString token = requireToken();
    ApiClient client;
    co_return co_await listOrSaved(client.fetchItineraries(token), offlineAnswers(), OfflineAnswers::Kind::Itineraries,
                                   true, &ApiClient::readItineraries);
}

QCoro::Task<Loaded<QList<Destination>>> SessionController::recommendationsOrSaved() {
    const QString token = requireToken();
    ApiClient client;
    co_return co_await listOrSaved(client.fetchRecommendations(token), offlineAnswers(),
                                   OfflineAnswers::Kind::Recommendations, true, &ApiClient::readDestinations);
}

QCoro::Task<Itinerary> SessionController::createItinerary(QString title, QStringList destinationIds,
                                                          QList<ScheduleEntry> schedule) {
    const QString token = requireToken();
    ApiClient client;
    co_return co_await client.createItinerary(token, std::move(title), std::move(destinationIds),
                                              std::move(schedule));
}

void SessionController::dispose() {
    m_disposed = true;
}

QCoro::Task<> SessionController::_runGuarded(std::function<QCoro::Task<>()> action) {
    m_isLoading = true;
    m_errorMessage.reset();
    notifyChanged();
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        m_errorMessage = failureMessage(failure);
    m_isLoading = false;
    notifyChanged();
}

QCoro::Task<> SessionController::_saveAuth(QString token, QString username, std::optional<QString> email,
                                           bool isNewAccount) {
    PreferenceStore& store = PreferenceStore::shared();
    // The token first, then its user name; when the name cannot be written, the token goes again
    // so that it is never kept under another user's name.
    co_await CredentialStore::writeToken(token);
    std::exception_ptr failure;
    try {
        store.setValue(Key::username, username);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            co_await CredentialStore::removeToken();
        } catch (...) {
            // The first failure is the one the traveller has to hear about.
        }
        std::rethrow_exception(failure);
    }
    m_token = std::move(token);
    m_username = std::move(username);
    m_errorMessage.reset();
    adoptUnscopedProfile(*m_username);
    // This account's own details, whoever was signed in before.
    loadProfile();

    if (const QString trimmed = email.value_or(QString()).trimmed(); !trimmed.isEmpty()) {
        storeProfileValue(Key::email, trimmed);
        m_email = trimmed;
    }
    if (isNewAccount || !m_memberSinceDate) {
        const DateTime now = Clock::now();
        storeProfileValue(Key::memberSince, now.toIsoString());
        m_memberSinceDate = now;
    }
    co_return;
}

QString SessionController::requireToken() const {
    if (!isAuthenticated())
        throw Failure::http(0, QStringLiteral("Not authenticated."));
    return *m_token;
}

void SessionController::notifyChanged() {
    if (!m_disposed)
        Q_EMIT changed();
}

QDateTime SessionController::memberSinceDateTime() const {
    if (!m_memberSinceDate)
        return {};
    return QDateTime::fromMSecsSinceEpoch(m_memberSinceDate->microsecondsSinceEpoch() / 1000,
                                          m_memberSinceDate->isUtc() ? Qt::UTC : Qt::LocalTime);
}
