// A small HTTP client for the service's integration tests, on cpp-httplib's client, and the checks
// that the tests share.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtTest/QTest>

#include <optional>
#include <string>

struct Reply {
    int status = 0;    // 0: no response (see error)
    std::string error; // transport failure
    std::string body;
    httplib::Headers headers;
    nlohmann::json json; // the decoded body when it is JSON (else null)

    std::string contentType() const;
    bool isJson() const { return contentType() == "application/json"; }
    // "detail" of an error body, or "" when there is none.
    std::string detail() const;
    // A one-line summary for failure messages.
    std::string describe() const;
};

class ServiceClient {
public:
    // Keeps one connection alive between requests, as the desktop client does.
    explicit ServiceClient(const QUrl& baseUrl, const std::string& caCertificate = {});

    Reply get(const std::string& target, const std::string& token = {});
    Reply postJson(const std::string& path, const nlohmann::json& body, const std::string& token = {});
    Reply post(const std::string& path, const std::string& body, const std::string& token = {});
    // Sends the body with chunked transfer encoding (no Content-Length), in 4 KiB pieces.
    Reply postChunked(const std::string& path, const std::string& body, const std::string& token = {});
    // Any method, with exactly the headers given (no Authorization added).
    Reply send(const std::string& method, const std::string& target, const httplib::Headers& headers,
               const std::string& body = {});

    // Registers a traveller and returns the token, or nothing (the reply is in lastReply()).
    std::optional<std::string> registerUser(const std::string& username, const std::string& password);
    std::optional<std::string> login(const std::string& username, const std::string& password);
    const Reply& lastReply() const { return m_last; }

private:
    Reply finish(const httplib::Result& result);

    std::unique_ptr<httplib::Client> m_client;
    Reply m_last;
};

// Form encoding of a query value, as the desktop client sends it (spaces as "+").
std::string formEncode(const std::string& value);

inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}

namespace nlohmann {
// Lets QCOMPARE print JSON values.
inline char* toString(const json& value) {
    return qstrdup(value.dump().c_str());
}
} // namespace nlohmann

// A reply with this status. The reply expression is evaluated once (it usually sends the request).
#define VERIFY_STATUS(replyExpression, expectedStatus)                                                       \
    do {                                                                                                     \
        const Reply& m_checked = (replyExpression);                                                          \
        QVERIFY2(m_checked.status == (expectedStatus), m_checked.describe().c_str());                        \
    } while (false)

// An error reply: the status, a JSON body and exactly this "detail".
#define VERIFY_ERROR(replyExpression, expectedStatus, expectedDetail)                                        \
    do {                                                                                                     \
        const Reply& m_checked = (replyExpression);                                                          \
        QVERIFY2(m_checked.status == (expectedStatus), m_checked.describe().c_str());                        \
        QCOMPARE(q(m_checked.contentType()), QStringLiteral("application/json"));                            \
        QCOMPARE(q(m_checked.detail()), QString(expectedDetail));                                            \
    } while (false)
