#pragma once

#include <QString>

#include <exception>

// Whether a failure means the session is no longer valid: its text speaks of a token, of
// authentication, or of status 401. The status counts only as a number of its own, so a port or
// an id that merely contains the digits 4, 0, 1 is not taken for a refusal.
bool isAuthError(const QString& failureText);
// The same for a caught failure, by its kind: the service's answer 401, whatever its words; never a
// request that got no answer (a network fault never ends a session); else the text rule on what the
// failure carries.
bool isAuthError(const std::exception_ptr& failure);
