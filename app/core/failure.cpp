/*
 * Builds failures through named factories and classifies them by kind. The constructor stores
 * kind, text and address and derives the log text from them at once; factories for kinds with an
 * extra value, such as a status or network error number, set it afterwards, so the log text does
 * not include it. Code that holds only an exception pointer goes through isUnreachable, which
 * unwraps it and asks unreachable().
 */
#include "failure.h"

#include <QNetworkReply>

Failure::Failure(Kind kind, QString message, QString address)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_address(std::move(address))
    , m_stackTrace(currentStackTrace()) {
    QString description;
    // Works on the members, since the constructor's parameters have already been moved from.
    switch (m_kind) {
    case Kind::Http:
        description = QStringLiteral("Exception: ") + m_message;
        break;
    case Kind::Transport:
        description = m_address + QStringLiteral(": ") + m_message;
        break;
    case Kind::Tls:
        description = m_address + QStringLiteral(": certificate refused");
        break;
    case Kind::TimeLimit:
        description = m_address + QStringLiteral(": no answer in time");
        break;
    case Kind::AnswerTooLarge:
        description = m_address + QStringLiteral(": answer too large");
        break;
    case Kind::Local:
    case Kind::Body:
    case Kind::RefusedAddress:
        description = m_message;
        break;
    }
    // Stored in the object because what() returns a pointer into it, which must stay valid as long
    // as the failure lives.
    m_utf8 = description.toStdString();
}

Failure Failure::http(int status, QString message) {
    Failure failure(Kind::Http, std::move(message));
    failure.m_httpStatus = status;
    return failure;
}

Failure Failure::body(QString reason) {
    return Failure(Kind::Body, std::move(reason));
}

Failure Failure::transport(QString address, int networkError, QString cause) {
    Failure failure(Kind::Transport, std::move(cause), std::move(address));
    failure.m_networkError = networkError;
    return failure;
}

Failure Failure::tls(QString address, TlsProblem problem) {
    Failure failure(Kind::Tls, {}, std::move(address));
    failure.m_tlsProblem = problem;
    return failure;
}

Failure Failure::timeLimit(QString address) {
    return Failure(Kind::TimeLimit, {}, std::move(address));
}

Failure Failure::answerTooLarge(QString address) {
    return Failure(Kind::AnswerTooLarge, {}, std::move(address));
}

Failure Failure::refusedAddress(QString reason) {
    return Failure(Kind::RefusedAddress, std::move(reason));
}

bool Failure::unreachable() const {
    if (m_kind == Kind::TimeLimit)
        return true;
    // Only a transport failure has a network error number to judge; in the other kinds it stays 0.
    if (m_kind != Kind::Transport)
        return false;
    // TLS and proxy failures are not among them: something answered, and it could not be trusted.
    switch (QNetworkReply::NetworkError(m_networkError)) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

// Wider than unreachable(): an answer that was too large gives true here but false there. With no
// default label, a compiler can warn when a new kind is not sorted into either group.
bool Failure::noAnswer() const {
    switch (m_kind) {
    case Kind::Local:
    case Kind::Http:
    case Kind::Body:
        return false;
    case Kind::Transport:
    case Kind::Tls:
    case Kind::TimeLimit:
    case Kind::AnswerTooLarge:
    case Kind::RefusedAddress:
        return true;
    }
    return false;
}

bool isUnreachable(const std::exception_ptr& failure) {
    try {
        // The pointer must not be null, because rethrowing a null one is undefined behaviour.
        std::rethrow_exception(failure);
    } catch (const Failure& caught) {
        return caught.unreachable();
    } catch (...) {
        return false;
    }
}
