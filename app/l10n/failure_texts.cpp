/*
 * Turns a failure's kind into the text to show, with catalogue wording for requests that got no
 * usable answer. The versions that take an exception pointer rethrow it to recover its type, then
 * pass a Failure on to the overload that switches on its kind.
 */
#include "failure_texts.h"

#include "core/failure.h"
#include "l10n/app_localizations.h"

namespace {

// Why a service's certificate was refused, in words a traveller follows.
QString certificateCause(Failure::TlsProblem problem) {
    // There is no default label, so a compiler can warn about an enumerator that is not handled.
    // NotVerified leaves the switch and shares the final return.
    switch (problem) {
    case Failure::TlsProblem::Untrusted:
        return qtTrId("certificateUntrusted");
    case Failure::TlsProblem::Expired:
        return qtTrId("certificateExpired");
    case Failure::TlsProblem::NotYetValid:
        return qtTrId("certificateNotYetValid");
    case Failure::TlsProblem::OtherAddress:
        return qtTrId("certificateOtherAddress");
    case Failure::TlsProblem::NotVerified:
        break;
    }
    return qtTrId("certificateNotVerified");
}

} // namespace

QString failureText(const Failure& failure) {
    switch (failure.kind()) {
    case Failure::Kind::Http:
        return QStringLiteral("Exception: ") + failure.message();
    case Failure::Kind::Transport:
        return AppLocalizations::serviceUnreachable(failure.address(), failure.message());
    case Failure::Kind::Tls:
        return AppLocalizations::serviceNotTrusted(failure.address(), certificateCause(failure.tlsProblem()));
    case Failure::Kind::TimeLimit:
        return AppLocalizations::serviceTimedOut(failure.address());
    case Failure::Kind::AnswerTooLarge:
        return AppLocalizations::serviceAnswerTooLarge(failure.address());
    // These kinds show their own message, without a prefix or an address.
    case Failure::Kind::Local:
    case Failure::Kind::Body:
    case Failure::Kind::RefusedAddress:
        break;
    }
    return failure.message();
}

QString failureText(const std::exception_ptr& failure) {
    try {
        // Rethrowing a null pointer is undefined, so null skips the rethrow and ends at "Unknown
        // error".
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Failure& caught) {
        // Handlers are tried in order; this one stands before the general one so that a Failure is
        // worded by its kind.
        return failureText(caught);
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

QString failureMessage(const std::exception_ptr& failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Failure& caught) {
        // A refusal with the message "Wrong password" is returned just so, where failureText would
        // put "Exception: " before it. Other kinds leave the handler and go through failureText,
        // which rethrows the same pointer again.
        if (caught.kind() == Failure::Kind::Http)
            return caught.message();
    } catch (...) {
    }
    return failureText(failure);
}
