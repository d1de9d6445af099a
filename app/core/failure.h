#pragma once

#include "core/stack_trace.h"

#include <QString>

#include <exception>
#include <string>

// Every failure the application raises is one of these. Its text form is what screens show and
// what the session controller records; a service failure reads "Exception: " + its message, while
// transport and decoding failures keep their own texts.

class Failure : public std::exception {
public:
    explicit Failure(QString text)
        : m_text(std::move(text)), m_utf8(m_text.toStdString()), m_stackTrace(currentStackTrace()) {}
    virtual QString text() const { return m_text; }
    const char* what() const noexcept override { return m_utf8.c_str(); }
    // Where the failure was raised, for the report of a failure nobody handled.
    QString stackTrace() const { return m_stackTrace; }

protected:
    QString m_text;

private:
    std::string m_utf8;
    QString m_stackTrace;
};

// A failure that the service layer raises with a message of its own: the service's refusal, with
// the HTTP status it answered, or a refusal of the client's own (status 0).
class ServiceFailure : public Failure {
public:
    explicit ServiceFailure(QString message, int httpStatus = 0)
        : Failure(std::move(message)), m_httpStatus(httpStatus) {}
    QString message() const { return m_text; }
    QString text() const override { return QStringLiteral("Exception: ") + m_text; }
    int httpStatus() const { return m_httpStatus; }

private:
    int m_httpStatus;
};

// No connection, name resolution, TLS and the like. `unreachable` tells that the service could
// not be reached at all (no connection, refused, name not found, no answer in time), as opposed to
// an answer that could not be trusted or taken (TLS, a refused address, an answer too large).
class TransportFailure : public Failure {
public:
    explicit TransportFailure(QString text, bool unreachable = false)
        : Failure(std::move(text)), m_unreachable(unreachable) {}
    bool unreachable() const { return m_unreachable; }

private:
    bool m_unreachable;
};

// Whether the failure is a TransportFailure of a service that could not be reached.
bool isUnreachable(const std::exception_ptr& failure);

// A body that is not the JSON it should be, or a value of the wrong shape.
class FormatFailure : public Failure {
public:
    using Failure::Failure;
};

// The text form of any caught failure, for display and for the error message.
QString failureText(const std::exception_ptr& failure);
