#pragma once

#include <QString>

#include <exception>

class Failure;

// The texts of failures, made from their kinds here and nowhere else, in the installed language.
// A refusal of the service reads "Exception: " and its message; a request that got no answer, a
// sentence of the catalogue naming the service's address and the cause; anything else, its own text.
QString failureText(const Failure& failure);
// The same for any caught failure; "Unknown error" for one that is not an exception.
QString failureText(const std::exception_ptr& failure);

// What the sign-in box and the planning form show: a refusal's message alone, any other failure its
// text.
QString failureMessage(const std::exception_ptr& failure);
