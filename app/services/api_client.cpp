#include "api_client.h"

#include "core/asset_url.h"
#include "core/failure.h"
#include "core/service_config.h"
#include "services/json_reading.h"
#include "services/network_access.h"
#include "services/off_thread.h"
#include "services/response_body.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds defaultRequestTimeout = 30s;

std::optional<std::chrono::milliseconds>& requestTimeoutOverride() {
    static std::optional<std::chrono::milliseconds> timeout;
    return timeout;
}

// Qt takes the transfer timeout as an int, and 0 would mean no limit at all.
std::chrono::milliseconds boundedTimeout(qint64 milliseconds) {
    return std::chrono::milliseconds(std::clamp<qint64>(milliseconds, 1, INT_MAX));
}

using Header = std::pair<QByteArray, QByteArray>;

Header jsonContentType() {
    return {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")};
}

Header authorization(const QString& token) {
    return {QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8()};
}

QByteArray compact(const Json& json) {
    return QByteArray::fromStdString(json.dump());
}

// Headers and bodies are built outside the coroutines: GCC 12 fails on an initializer list that
// lives across a co_await.
QList<Header> noHeaders() {
    return {};
}

QList<Header> jsonHeaders() {
    return {jsonContentType()};
}

QList<Header> bearerHeaders(const QString& token) {
    return {authorization(token)};
}

QList<Header> jsonBearerHeaders(const QString& token) {
    return {jsonContentType(), authorization(token)};
}

QByteArray credentialsBody(const QString& username, const QString& password,
                           const std::optional<QString>& email) {
    Json body = Json::object();
    body["username"] = username.toStdString();
    body["password"] = password.toStdString();
    if (const QString trimmed = email.value_or(QString()).trimmed(); !trimmed.isEmpty())
        body["email"] = trimmed.toStdString();
    return compact(body);
}

QByteArray itineraryBody(const QString& title, const QStringList& destinationIds,
                         const QList<ScheduleEntry>& schedule) {
    Json ids = Json::array();
    for (const QString& id : destinationIds)
        ids.push_back(id.toStdString());
    Json entries = Json::array();
    for (const ScheduleEntry& entry : schedule)
        entries.push_back(entry.toJson());
    Json body = Json::object();
    body["title"] = title.toStdString();
    body["destinations"] = std::move(ids);
    body["schedule"] = std::move(entries);
    return compact(body);
}

// Form-style query encoding: UTF-8 percent-encoding of everything but the unreserved characters,
// with a space written as "+".
QByteArray encodeQueryComponent(const QString& text) {
    QByteArray encoded = text.toUtf8().toPercentEncoding(" ");
    encoded.replace(' ', '+');
    return encoded;
}

// The body's JSON text as UTF-8, read without a copy when it is UTF-8 already.
QByteArray jsonText(const ApiClient::Response& response) {
    return responseBodyAsUtf8(response.contentType, response.body);
}

Json parseBody(const ApiClient::Response& response) {
    const QByteArray text = jsonText(response);
    return readJsonText(std::string_view(text.constData(), size_t(text.size())));
}

void requireType(const Json& json, Json::value_t type, const char* expected) {
    if (json.type() != type)
        throw Failure::body(QStringLiteral("Unexpected response: expected a JSON %1, got %2")
                                .arg(QLatin1String(expected), QLatin1String(json.type_name())));
}

template <typename Record> QList<Record> listOf(const Json& json) {
    requireType(json, Json::value_t::array, "array");
    QList<Record> records;
    records.reserve(qsizetype(json.size()));
    for (const Json& element : json)
        records.append(Record::fromJson(element)); // a Body failure for a non-object
    return records;
}

// The records of a JSON list, each made as soon as its element has been read, so that the list is
// never held as one tree beside them. Fails as listOf does: a text that is not JSON fails as such
// even when an element before the fault was not a record.
template <typename Record> QList<Record> listOf(const QByteArray& text) {
    const std::string_view view(text.constData(), size_t(text.size()));
    QList<Record> records;
    std::exception_ptr firstFault;
    const bool isArray = readJsonArray(view, [&](Json&& element) {
        if (firstFault)
            return;
        try {
            records.append(Record::fromJson(element));
        } catch (const Failure& fault) {
            if (fault.kind() != Failure::Kind::Body)
                throw;
            firstFault = std::current_exception();
        }
    });
    if (!isArray)
        return listOf<Record>(readJsonText(view)); // its own failure: not JSON, or not an array
    if (firstFault)
        std::rethrow_exception(firstFault);
    records.squeeze();
    return records;
}

// Qt reports an HTTP error status as a reply error too; only errors below the content range
// (connection, TLS, redirects, proxy) mean that no answer of the service arrived.
bool isTransportError(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// Nothing in this client aborts a reply, so a cancelled one is the transfer timeout firing.
bool isTimeout(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError;
}

// The service's address as a traveller would recognise it: scheme, host and port; never the user
// info (it may hold a password) nor a path.
QString shownAddress(const QString& baseUrl) {
    return QUrl(baseUrl)
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

// Why a service's certificate was refused. An issuer nobody trusts comes first: whatever else such a
// certificate claims means nothing.
Failure::TlsProblem tlsProblem(const QList<QSslError>& errors) {
    const auto has = [&errors](std::initializer_list<QSslError::SslError> kinds) {
        return std::any_of(errors.begin(), errors.end(), [kinds](const QSslError& error) {
            return std::find(kinds.begin(), kinds.end(), error.error()) != kinds.end();
        });
    };
    if (has({QSslError::SelfSignedCertificate, QSslError::SelfSignedCertificateInChain,
             QSslError::UnableToGetIssuerCertificate, QSslError::UnableToGetLocalIssuerCertificate,
             QSslError::UnableToVerifyFirstCertificate, QSslError::CertificateUntrusted,
             QSslError::InvalidCaCertificate}))
        return Failure::TlsProblem::Untrusted;
    if (has({QSslError::CertificateExpired}))
        return Failure::TlsProblem::Expired;
    if (has({QSslError::CertificateNotYetValid}))
        return Failure::TlsProblem::NotYetValid;
    if (has({QSslError::HostNameMismatch}))
        return Failure::TlsProblem::OtherAddress;
    return Failure::TlsProblem::NotVerified;
}

// What a reply may take, however slowly its bytes come: a deadline for the whole exchange and a cap
// on the answer's size. A reply that passes either is aborted; the guard remembers why. It also
// keeps the certificate errors that made Qt refuse the service (it never ignores them), so that the
// failure can say why.
class ReplyLimits : public QObject {
public:
    ReplyLimits(QNetworkReply* reply, std::chrono::milliseconds deadline, qint64 maxBytes)
        : QObject(reply) {
        connect(reply, &QNetworkReply::sslErrors, this,
                [this](const QList<QSslError>& errors) { m_sslErrors = errors; });
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
        m_deadline.start(deadline);
        connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, maxBytes](qint64 received, qint64 total) {
            if (received > maxBytes || total > maxBytes) {
                m_tooLarge = true;
                reply->abort();
            }
        });
    }
    bool tooLarge() const { return m_tooLarge; }
    const QList<QSslError>& sslErrors() const { return m_sslErrors; }

private:
    QTimer m_deadline;
    bool m_tooLarge = false;
    QList<QSslError> m_sslErrors;
};

// The service's answers are lists of at most a few thousand records; anything far larger is a
// fault or an attack, and is not held in memory.
constexpr qint64 maxAnswerBytes = 32 * 1024 * 1024;

// Built outside the coroutine: GCC 12 mishandles lambdas that live in one.
ReplyLimits* limitReply(QNetworkReply* reply, std::chrono::milliseconds transferTimeout) {
    return new ReplyLimits(reply, 4 * transferTimeout, maxAnswerBytes);
}

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

} // namespace

std::chrono::milliseconds ApiClient::requestTimeout() {
    if (const auto& timeout = requestTimeoutOverride())
        return *timeout;
    bool ok = false;
    const qint64 fromEnvironment = qEnvironmentVariable("VOYALO_REQUEST_TIMEOUT_MS").toLongLong(&ok);
    return ok && fromEnvironment > 0 ? boundedTimeout(fromEnvironment) : defaultRequestTimeout;
}

void ApiClient::setRequestTimeout(std::chrono::milliseconds timeout) {
    requestTimeoutOverride() = boundedTimeout(timeout.count());
}

void ApiClient::resetRequestTimeout() {
    requestTimeoutOverride().reset();
}

ApiClient::ApiClient()
    : ApiClient(configuredServiceUrl()) {}

ApiClient::ApiClient(const QString& baseUrl)
    : m_baseUrl(baseUrl.trimmed())
    , m_httpClient(&sharedNetworkAccessManager()) {}

QCoro::Task<QString> ApiClient::login(QString username, QString password) {
    Response response = co_await send(Method::Post, _uri(QString::fromLatin1("/login")), jsonHeaders(),
                                       credentialsBody(username, password, std::nullopt));
    co_return co_await readToken(std::move(response));
}

QCoro::Task<QString> ApiClient::registerAccount(QString username, QString password, QString email) {
    Response response = co_await send(Method::Post, _uri(QString::fromLatin1("/register")), jsonHeaders(),
                                       credentialsBody(username, password, email));
    co_return co_await readToken(std::move(response));
}

QCoro::Task<ApiClient::Listing<Destination>> ApiClient::fetchDestinations(std::optional<QString> query) {
    QueryParameters parameters;
    if (query && !query->isEmpty())
        parameters.append({QString::fromLatin1("q"), *query});
    // Decided before the first suspension: read after it (built with GCC 12), the parameter was
    // found already destroyed.
    const bool wholeCatalogue = !query || query->trimmed().isEmpty();
    Response response =
        co_await send(Method::Get, _uri(QString::fromLatin1("/destinations"), parameters), noHeaders());
    co_return co_await readListing<Destination>(std::move(response), wholeCatalogue);
}

QCoro::Task<ApiClient::Listing<Itinerary>> ApiClient::fetchItineraries(QString token) {
    Response response =
        co_await send(Method::Get, _uri(QString::fromLatin1("/itineraries")), bearerHeaders(token));
    co_return co_await readListing<Itinerary>(std::move(response));
}

QCoro::Task<ApiClient::Listing<Destination>> ApiClient::fetchRecommendations(QString token) {
    Response response =
        co_await send(Method::Get, _uri(QString::fromLatin1("/recommendations")), bearerHeaders(token));
    co_return co_await readListing<Destination>(std::move(response));
}

template <typename Record>
QCoro::Task<ApiClient::Listing<Record>> ApiClient::readListing(Response response, bool withJson) {
    return offThread([response = std::move(response), withJson] {
        _throwIfNotOk(response);
        // The text itself is what is kept of the list, once it has been read as one.
        const QByteArray text = jsonText(response);
        QList<Record> records = listOf<Record>(text);
        return Listing<Record>{std::move(records), withJson ? text : QByteArray()};
    });
}

QCoro::Task<QString> ApiClient::readToken(Response response) {
    return offThread([response = std::move(response)] { return _extractToken(response); });
}

QCoro::Task<Itinerary> ApiClient::readItinerary(Response response) {
    return offThread([response = std::move(response)] {
        _throwIfNotOk(response);
        return Itinerary::fromJson(parseBody(response));
    });
}

QCoro::Task<QList<Destination>> ApiClient::getDestinations(std::optional<QString> query) {
    co_return (co_await fetchDestinations(std::move(query))).records;
}

QCoro::Task<QList<Itinerary>> ApiClient::getItineraries(QString token) {
    co_return (co_await fetchItineraries(std::move(token))).records;
}

QCoro::Task<QList<Destination>> ApiClient::getRecommendations(QString token) {
    co_return (co_await fetchRecommendations(std::move(token))).records;
}

QList<Destination> ApiClient::readDestinations(const QByteArray& json) {
    return listOf<Destination>(json);
}

QList<Itinerary> ApiClient::readItineraries(const QByteArray& json) {
    return listOf<Itinerary>(json);
}

QCoro::Task<Itinerary> ApiClient::createItinerary(QString token, QString title, QStringList destinationIds,
                                                  QList<ScheduleEntry> schedule) {
    Response response =
        co_await send(Method::Post, _uri(QString::fromLatin1("/itineraries")), jsonBearerHeaders(token),
                      itineraryBody(title, destinationIds, schedule));
    co_return co_await readItinerary(std::move(response));
}

void ApiClient::logout(const QString& token) {
    if (token.isEmpty() || serviceUrlProblem(m_baseUrl))
        return;
    QNetworkRequest request(_uri(QString::fromLatin1("/logout")));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(int(requestTimeout().count()));
    for (const auto& [name, value] : jsonBearerHeaders(token))
        request.setRawHeader(name, value);
    QNetworkReply* reply = m_httpClient->post(request, QByteArrayLiteral("{}"));
    limitReply(reply, requestTimeout());
    // The reply belongs to the shared network manager, not to this client, and goes when it ends.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

std::optional<QString> ApiClient::resolveAssetUrl(const std::optional<QString>& path) {
    return ::resolveAssetUrl(path);
}

QUrl ApiClient::_uri(const QString& path, const QueryParameters& query) const {
    QString text = m_baseUrl;
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    QUrl url(text + path);
    if (!query.isEmpty()) {
        QByteArrayList pairs;
        for (const auto& [name, value] : query)
            pairs.append(encodeQueryComponent(name) + '=' + encodeQueryComponent(value));
        url.setQuery(QString::fromLatin1(pairs.join('&')), QUrl::StrictMode);
    }
    return url;
}

void ApiClient::_throwIfNotOk(const Response& response) {
    if (response.statusCode >= 200 && response.statusCode <= 299)
        return;
    QString message = QStringLiteral("Request failed (%1)").arg(response.statusCode);
    try {
        const Json json = parseBody(response);
        if (json.is_object()) {
            const auto detail = json.find("detail");
            if (detail != json.end() && !detail->is_null()) {
                if (QString text = jsonTextForm(*detail); !text.isEmpty())
                    message = std::move(text);
            }
        }
    } catch (...) {
        // A body that cannot be read leaves the default message, which keeps the status code.
    }
    throw Failure::http(response.statusCode, message);
}

QString ApiClient::_extractToken(const Response& response) {
    _throwIfNotOk(response);
    const Json json = parseBody(response);
    requireType(json, Json::value_t::object, "object");
    const auto member = json.find("access_token");
    const QString token = member == json.end() || member->is_null() ? QString() : jsonTextForm(*member);
    if (token.isEmpty())
        throw Failure::http(0, QStringLiteral("No access token returned by server."));
    return token;
}

QCoro::Task<ApiClient::Response> ApiClient::send(Method method, QUrl url, Headers headers, QByteArray body) {
    // The entry point refuses such an address at start; this keeps tokens off plain http regardless.
    if (const auto problem = serviceUrlProblem(m_baseUrl))
        throw Failure::refusedAddress(*problem);

    QNetworkRequest request(url);
    // Redirects stay on the service's own origin so that a bearer token never follows one elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // A service that takes the connection and never answers would otherwise keep the caller
    // waiting for good.
    request.setTransferTimeout(int(requestTimeout().count()));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        method == Method::Get ? m_httpClient->get(request) : m_httpClient->post(request, body));
    // The transfer timeout ends a silent exchange; a trickling one ends at the deadline.
    const ReplyLimits* limits = limitReply(reply.get(), requestTimeout());
    co_await qCoro(reply.get()).waitForFinished();

    if (limits->tooLarge())
        throw Failure::answerTooLarge(shownAddress(m_baseUrl));
    if (reply->error() == QNetworkReply::SslHandshakeFailedError && !limits->sslErrors().isEmpty())
        throw Failure::tls(shownAddress(m_baseUrl), tlsProblem(limits->sslErrors()));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTimeout(reply->error()))
        throw Failure::timeLimit(shownAddress(m_baseUrl));
    if (!status.isValid() || isTransportError(reply->error()))
        throw Failure::transport(shownAddress(m_baseUrl), int(reply->error()), reply->errorString());
    co_return Response{status.toInt(), reply->rawHeader("Content-Type"), reply->readAll()};
}
