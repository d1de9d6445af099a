#pragma once

#include "core/records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <utility>

class QNetworkAccessManager;

// The client of the travel service's HTTP interface. It holds no session state (the caller passes
// the token) and is made fresh for every operation; the connections underneath are shared.
// Every failure is a Failure of its kind: a non-success answer is an Http failure with its status and
// a readable message; a body that cannot be read, a Body failure; a request that got no answer, a
// Transport, Tls, TimeLimit or AnswerTooLarge failure that carries the service's address as shown to
// the traveller and the cause.
class ApiClient {
public:
    // How long a request may go without a byte moving before it fails as unanswered: 30 s, or
    // VOYALO_REQUEST_TIMEOUT_MS when that is a positive number of milliseconds. setRequestTimeout()
    // overrides both for the whole process (tests); resetRequestTimeout() drops the override.
    static std::chrono::milliseconds requestTimeout();
    static void setRequestTimeout(std::chrono::milliseconds timeout);
    static void resetRequestTimeout();

    // Uses the configured service address (configuredServiceUrl()), trimmed.
    ApiClient();
    // Uses baseUrl, trimmed.
    explicit ApiClient(const QString& baseUrl);

    const QString& baseUrl() const { return m_baseUrl; }

    QCoro::Task<QString> login(QString username, QString password);
    // "register" is a keyword in C++. An e-mail address of only blanks is not sent.
    QCoro::Task<QString> registerAccount(QString username, QString password, QString email);
    // An absent or empty query sends no query at all.
    QCoro::Task<QList<Destination>> getDestinations(std::optional<QString> query = std::nullopt);
    QCoro::Task<QList<Itinerary>> getItineraries(QString token);
    QCoro::Task<QList<Destination>> getRecommendations(QString token);
    // The same lists with the JSON they were read from, to be kept for reading without the network.
    // A search is never kept: its JSON is left empty.
    template <typename Record> struct Listing {
        QList<Record> records;
        QByteArray json;
    };
    QCoro::Task<Listing<Destination>> fetchDestinations(std::optional<QString> query = std::nullopt);
    QCoro::Task<Listing<Itinerary>> fetchItineraries(QString token);
    QCoro::Task<Listing<Destination>> fetchRecommendations(QString token);
    // Reads such a JSON list again; a Body failure when it is not one.
    static QList<Destination> readDestinations(const QByteArray& json);
    static QList<Itinerary> readItineraries(const QByteArray& json);

    QCoro::Task<Itinerary> createItinerary(QString token, QString title, QStringList destinationIds,
                                           QList<ScheduleEntry> schedule);
    // Asks the service to revoke the token and returns at once: nothing waits for the answer, and the
    // request ends by itself within the request time limit, whatever the service does.
    void logout(const QString& token);

    // Turns a picture path sent by the service into a loadable address (core/asset_url.h).
    static std::optional<QString> resolveAssetUrl(const std::optional<QString>& path);

    // What the service answered.
    struct Response {
        int statusCode = 0;
        QByteArray contentType;
        QByteArray body;
    };

private:
    // The fuzz target of the failure text reaches _throwIfNotOk directly.
    friend struct ApiClientFuzzAccess;

    enum class Method { Get, Post };
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    using QueryParameters = QList<std::pair<QString, QString>>;

    QUrl _uri(const QString& path, const QueryParameters& query = {}) const;
    static void _throwIfNotOk(const Response& response);
    static QString _extractToken(const Response& response);

    QCoro::Task<Response> send(Method method, QUrl url, Headers headers, QByteArray body = {});
    // An answer is decoded and made into records off the UI thread: a large one would stall the window.
    // `withJson`: whether the listing carries its JSON text too (a second copy of the answer).
    template <typename Record>
    static QCoro::Task<Listing<Record>> readListing(Response response, bool withJson = true);
    static QCoro::Task<QString> readToken(Response response);
    static QCoro::Task<Itinerary> readItinerary(Response response);

    QString m_baseUrl;
    QNetworkAccessManager* m_httpClient;
};
