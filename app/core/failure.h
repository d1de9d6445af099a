#pragma once

#include "core/stack_trace.h"

#include <QString>

#include <exception>
#include <string>

// Every failure the application raises is a Failure. It says what went wrong, as a kind and what
// that kind carries, from the service client up to the pages; the pages decide by the kind (an
// expired session, a service out of reach), and the texts shown are made from it in one place,
// failureText (l10n/failure_texts.h). what() is a plain description for logs and for code that
// knows only std::exception.
class Failure : public std::exception {
public:
    enum class Kind {
        // The application's own failure, with its text: a store that cannot be written, a calendar
        // that cannot be saved, a catalogue that is missing.
        Local,
        // The service refused: an HTTP status outside 200 to 299 with the message made of its
        // "detail" (or "Request failed (status)"), or a refusal of the client's own, status 0
        // ("Not authenticated.", "No access token returned by server.").
        Http,
        // An answer whose body is not what it should be: not JSON, a value of the wrong shape,
        // bytes that are invalid in its character set. Carries the reason.
        Body,
        // No answer: the connection failed. Carries Qt's network error number and its text.
        Transport,
        // The service's certificate was refused, for the reason tlsProblem() gives.
        Tls,
        // No answer within the time limit.
        TimeLimit,
        // An answer larger than the client takes.
        AnswerTooLarge,
        // An address the client never sends to (plain http to another computer); carries why.
        RefusedAddress,
    };
    // Why a certificate was refused, most telling first.
    enum class TlsProblem { Untrusted, Expired, NotYetValid, OtherAddress, NotVerified };

    // A failure of the application's own.
    explicit Failure(QString text)
        : Failure(Kind::Local, std::move(text)) {}

    static Failure http(int status, QString message);
    static Failure body(QString reason);
    // `address` is the service's address as shown to the traveller.
    static Failure transport(QString address, int networkError, QString cause);
    static Failure tls(QString address, TlsProblem problem);
    static Failure timeLimit(QString address);
    static Failure answerTooLarge(QString address);
    static Failure refusedAddress(QString reason);

    Kind kind() const { return m_kind; }
    // The refusal's message (Http), Qt's text of the cause (Transport), or the text carried by
    // the other kinds; empty for Tls, TimeLimit and AnswerTooLarge.
    const QString& message() const { return m_message; }
    // The status the service answered (Http); 0 for a refusal of the client's own and other kinds.
    int httpStatus() const { return m_httpStatus; }
    // The service's address, for the kinds of a request that got no usable answer.
    const QString& address() const { return m_address; }
    int networkError() const { return m_networkError; }
    TlsProblem tlsProblem() const { return m_tlsProblem; }
    // Whether the service could not be reached at all (no connection, refused, name not found, no
    // answer in time), as opposed to an answer that could not be trusted or taken.
    bool unreachable() const;
    // Whether the failure came of a request that got no usable answer from the service (every kind
    // from Transport on): such a failure never says anything about the session.
    bool noAnswer() const;

    const char* what() const noexcept override { return m_utf8.c_str(); }
    // Where the failure was raised, for the report of a failure nobody handled.
    const QString& stackTrace() const { return m_stackTrace; }

private:
    Failure(Kind kind, QString message, QString address = {});

    Kind m_kind;
    QString m_message;
    QString m_address;
    int m_httpStatus = 0;
    int m_networkError = 0;
    TlsProblem m_tlsProblem = TlsProblem::NotVerified;
    std::string m_utf8;
    QString m_stackTrace;
};

// Whether the failure is one of a service that could not be reached (Failure::unreachable).
bool isUnreachable(const std::exception_ptr& failure);
