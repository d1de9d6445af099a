/*
 * Decides whether a failure ends the session. A caught failure is judged by its kind first, and
 * only its message or what() text is passed on to the text rule, which searches in lower case.
 */
#include "is_auth_error.h"

#include "core/failure.h"

namespace {

bool containsStandaloneNumber(const QString& text, QStringView number) {
    // A hit touching another digit is skipped and the search resumes one character later: "port
    // 4010" fails, "status 401." matches.
    for (qsizetype at = text.indexOf(number); at >= 0; at = text.indexOf(number, at + 1)) {
        const qsizetype after = at + number.size();
        const bool digitBefore = at > 0 && text.at(at - 1).isDigit();
        const bool digitAfter = after < text.size() && text.at(after).isDigit();
        if (!digitBefore && !digitAfter)
            return true;
    }
    return false;
}

} // namespace

bool isAuthError(const QString& failureText) {
    const QString text = failureText.toLower();
    return text.contains(u"token") || text.contains(u"authenticat") || containsStandaloneNumber(text, u"401");
}

bool isAuthError(const std::exception_ptr& failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Failure& caught) {
        // A request that got no answer says nothing about the session, whatever its address reads.
        if (caught.noAnswer())
            return false;
        if (caught.kind() == Failure::Kind::Http && caught.httpStatus() == 401)
            return true;
        // Other refusals and local failures can still match by wording, such as status 0 with "Not
        // authenticated."
        return isAuthError(caught.message());
    } catch (const std::exception& other) {
        return isAuthError(QString::fromUtf8(other.what()));
    } catch (...) {
    }
    return false;
}
