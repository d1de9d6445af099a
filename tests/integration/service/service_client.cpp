/*
 * Sends HTTP requests to the service through one keep-alive client and turns each outcome into a
 * Reply, whether an answer came or not. The request methods build their headers and body, then
 * pass the library's result through finish, which also keeps a copy as the last reply. Tokens
 * obtained by registering or logging in are returned and not stored, so a caller passes them to
 * later requests itself.
 */
#include "service_client.h"

#include <QtCore/QByteArray>

#include <csignal>

std::string Reply::contentType() const {
    const auto it = headers.find("Content-Type");
    return it == headers.end() ? std::string() : it->second;
}

std::string Reply::detail() const {
    // The order matters: a body that was not JSON or failed to parse is no object, and the key is
    // looked up only once it is known to exist.
    if (!json.is_object() || !json.contains("detail") || !json["detail"].is_string())
        return {};
    return json["detail"].get<std::string>();
}

std::string Reply::describe() const {
    // Status 0 means that finish got no answer, so only the error text is filled in.
    if (status == 0)
        return "no response: " + error;
    return std::to_string(status) + " " + contentType() + " " + body.substr(0, 300);
}

ServiceClient::ServiceClient(const QUrl& baseUrl, const std::string& caCertificate) {
    // The service may close a connection while a request is still being written (a body over its
    // limit): that is an error for this request, not a reason for the test to die of SIGPIPE.
    static const bool sigpipeIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    Q_UNUSED(sigpipeIgnored);
    const std::string origin = baseUrl.toString(QUrl::RemovePath | QUrl::RemoveQuery).toStdString();
    m_client = std::make_unique<httplib::Client>(origin);
    m_client->set_keep_alive(true);
    m_client->set_url_encode(false); // targets are sent exactly as the tests write them
    m_client->set_connection_timeout(10);
    m_client->set_read_timeout(60);
    m_client->set_write_timeout(60);
    if (!caCertificate.empty()) {
        m_client->set_ca_cert_path(caCertificate);
        m_client->enable_server_certificate_verification(true);
    }
}

Reply ServiceClient::finish(const httplib::Result& result) {
    Reply reply;
    if (!result) {
        reply.error = httplib::to_string(result.error());
    } else {
        reply.status = result->status;
        reply.body = result->body;
        reply.headers = result->headers;
        // Parsing runs with exceptions off: malformed JSON leaves a discarded value, which fails
        // the later is_object checks, and the raw body stays readable.
        if (reply.isJson())
            reply.json = nlohmann::json::parse(reply.body, nullptr, false);
    }
    m_last = reply;
    return reply;
}

Reply ServiceClient::get(const std::string& target, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    return finish(m_client->Get(target, headers));
}

Reply ServiceClient::post(const std::string& path, const std::string& body, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    return finish(m_client->Post(path, headers, body, "application/json"));
}

Reply ServiceClient::postChunked(const std::string& path, const std::string& body, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    // Without a known length the body goes out chunked. The lambda holds body by reference, which
    // works because Post returns only after the request is over.
    const auto provider = [&body](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= body.size()) {
            sink.done();
            return true;
        }
        // A body of 10000 bytes goes out as 4096, 4096 and 1808; the next call, at offset 10000,
        // ends the stream. An empty body ends it at once.
        const std::size_t length = std::min<std::size_t>(4096, body.size() - offset);
        return sink.write(body.data() + offset, length);
    };
    return finish(m_client->Post(path, headers, provider, "application/json"));
}

Reply ServiceClient::postJson(const std::string& path, const nlohmann::json& body, const std::string& token) {
    return post(path, body.dump(), token);
}

Reply ServiceClient::send(const std::string& method, const std::string& target,
                          const httplib::Headers& headers, const std::string& body) {
    httplib::Request request;
    request.method = method;
    request.path = target;
    request.headers = headers;
    request.body = body;
    // A Content-Type given by the caller wins, and a request without a body gets none added.
    if (!body.empty() && !request.has_header("Content-Type"))
        request.headers.emplace("Content-Type", "application/json");
    return finish(m_client->send(request));
}

std::optional<std::string> ServiceClient::registerUser(const std::string& username,
                                                       const std::string& password) {
    const Reply reply = postJson("/register", {{"username", username}, {"password", password}});
    // Anything but 201 yields no token, including status 0 when no answer came.
    if (reply.status != 201 || !reply.json.is_object() || !reply.json["access_token"].is_string())
        return std::nullopt;
    return reply.json["access_token"].get<std::string>();
}

std::optional<std::string> ServiceClient::login(const std::string& username, const std::string& password) {
    const Reply reply = postJson("/login", {{"username", username}, {"password", password}});
    if (reply.status != 200 || !reply.json.is_object() || !reply.json["access_token"].is_string())
        return std::nullopt;
    return reply.json["access_token"].get<std::string>();
}

std::string formEncode(const std::string& value) {
    QByteArray encoded = QByteArray::fromStdString(value).toPercentEncoding();
    // A literal plus is already %2B here, so the new plus signs can only mean spaces: "a b+c"
    // becomes "a+b%2Bc".
    encoded.replace("%20", "+");
    return encoded.toStdString();
}
