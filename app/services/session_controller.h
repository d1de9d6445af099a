#pragma once

#include "core/records.h"
#include "services/api_client.h"
#include "core/date_time.h"
#include "services/loaded.h"
#include "services/offline_answers.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The one holder of session state: who is signed in, the bearer token, the profile details kept
// on this device only, the chosen language, the busy flag and the last error of a sign-in or
// registration. It persists them in the preference store (the token in the credential store) and
// announces every change with changed(); it is also the facade through which screens reach the
// travel service.
class SessionController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY changed)
    Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
    Q_PROPERTY(QString username READ usernameText NOTIFY changed)
    Q_PROPERTY(QString email READ emailText NOTIFY changed)
    Q_PROPERTY(QString avatarPath READ avatarPathText NOTIFY changed)
    Q_PROPERTY(QString bio READ bioText NOTIFY changed)
    Q_PROPERTY(QString locale READ localeText NOTIFY changed)
    // Invalid when no date is held; milliseconds only, as QML dates go.
    Q_PROPERTY(QDateTime memberSinceDate READ memberSinceDateTime NOTIFY changed)

public:
    explicit SessionController(QObject* parent = nullptr);

    bool isInitialized() const { return m_isInitialized; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    std::optional<QString> token() const { return m_token; }
    std::optional<QString> username() const { return m_username; }
    std::optional<QString> email() const { return m_email; }
    std::optional<QString> avatarPath() const { return m_avatarPath; }
    std::optional<QString> bio() const { return m_bio; }
    std::optional<DateTime> memberSinceDate() const { return m_memberSinceDate; }
    // A language code with an optional country code ("fr", "fr-CA", "fr_CA"); nothing means that
    // the system's preferred languages decide.
    std::optional<QString> locale() const { return m_locale; }
    bool isAuthenticated() const { return m_token && !m_token->isEmpty(); }

    // Restores the state from the preference store, and the token from the credential store.
    QCoro::Task<> initialize();
    // Forgets the token and user name, and takes the account's details out of memory; they stay kept
    // under the account's own keys for its next sign-in, and the language stays.
    QCoro::Task<> logout();
    // Where one account's detail `key` ("gt_bio", ...) is kept in the preference store.
    static QString profileKey(const QString& username, const QString& key);
    // Stores the canonical language code (no country) and keeps locale exactly as passed.
    QCoro::Task<> setLocale(QString locale);
    QCoro::Task<> updateAvatarPath(QString path);
    QCoro::Task<> updateBio(QString bio);
    Q_INVOKABLE void clearError();

    // Guarded: they never fail; success shows as isAuthenticated, failure as errorMessage.
    QCoro::Task<> login(QString username, QString password);
    QCoro::Task<> registerAccount(QString username, QString password, QString email);

    // Data operations: they pass failures on and never touch the state or notify.
    QCoro::Task<QList<Destination>> destinations(std::optional<QString> query = std::nullopt);
    QCoro::Task<QList<Itinerary>> itineraries();
    QCoro::Task<QList<Destination>> recommendations();
    QCoro::Task<Itinerary> createItinerary(QString title, QStringList destinationIds,
                                           QList<ScheduleEntry> schedule);

    // The same lists, kept on this device for the signed-in user at every success. When the
    // service cannot be reached (not for an answer it gave, nor for TLS) and an answer was kept,
    // that answer stands in, with the time it was kept; a search then runs over the kept catalogue.
    // Otherwise the failure passes on.
    QCoro::Task<Loaded<QList<Destination>>> destinationsOrSaved(std::optional<QString> query = std::nullopt);
    QCoro::Task<Loaded<QList<Itinerary>>> itinerariesOrSaved();
    QCoro::Task<Loaded<QList<Destination>>> recommendationsOrSaved();

    // Afterwards nobody is notified.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> _runGuarded(std::function<QCoro::Task<>()> action);
    QCoro::Task<> _saveAuth(QString token, QString username, std::optional<QString> email = std::nullopt,
                            bool isNewAccount = false);
    // The token for a request that needs one; fails with "Not authenticated." when none is held.
    QString requireToken() const;
    // The saved answers of whoever is signed in; nothing without a user name.
    std::optional<OfflineAnswers> offlineAnswers() const;
    // Whether the same user is still signed in, after a wait.
    bool stillSignedInAs(const std::optional<OfflineAnswers>& answers) const;
    // The list that fetch gives, kept when keep says so; or, when the service could not be
    // reached, the kept one read by read.
    template <typename Record, typename Read>
    QCoro::Task<Loaded<QList<Record>>> listOrSaved(QCoro::Task<ApiClient::Listing<Record>> fetch,
                                                   std::optional<OfflineAnswers> answers, OfflineAnswers::Kind kind,
                                                   bool keep, Read read);
    // The saved answer of kind read by read, off the UI thread; nothing when there is none or it cannot
    // be read (a damaged one is set aside).
    template <typename T, typename Read>
    QCoro::Task<std::optional<Loaded<T>>> savedCopy(OfflineAnswers answers, OfflineAnswers::Kind kind, Read read);
    // Keeps an answer for offline use, written behind the window's back (a whole catalogue is
    // tens of megabytes); the list does not wait for it.
    void keepInBackground(OfflineAnswers answers, OfflineAnswers::Kind kind, QByteArray json);
    QCoro::Task<bool> removeSavedAnswers(OfflineAnswers answers);
    void notifyChanged();
    // Moves details kept under the keys every account shared to this account's own keys.
    static void adoptUnscopedProfile(const QString& username);
    // Reads the signed-in account's details into memory; none without an account.
    void loadProfile();
    void storeProfileValue(const QString& key, const QString& value);

    bool hasErrorMessage() const { return m_errorMessage.has_value(); }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    QString usernameText() const { return m_username.value_or(QString()); }
    QString emailText() const { return m_email.value_or(QString()); }
    QString avatarPathText() const { return m_avatarPath.value_or(QString()); }
    QString bioText() const { return m_bio.value_or(QString()); }
    QString localeText() const { return m_locale.value_or(QString()); }
    QDateTime memberSinceDateTime() const;

    bool m_isInitialized = false;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_token;
    std::optional<QString> m_username;
    std::optional<QString> m_email;
    std::optional<QString> m_avatarPath;
    std::optional<QString> m_bio;
    std::optional<DateTime> m_memberSinceDate;
    std::optional<QString> m_locale;
    bool m_disposed = false;
    // The saved answers are written, read and removed by one thread, in the order asked: a sign-out's
    // removal comes after every copy still being written, and a read never meets a removal halfway.
    // Its destructor waits for what is queued, which is bounded by the answers' size cap.
    QThreadPool m_offlineFiles;
};
