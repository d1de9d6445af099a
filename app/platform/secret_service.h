#pragma once

#include <QCoro/QCoroTask>

// Whether this system's credential store can take a secret without asking anybody, asked of the
// store directly: QtKeychain reports its absence only as text, which depends on the language.
enum class SecretService { Unreachable, WithoutDefaultKeyring, Ready };
QCoro::Task<SecretService> secretService();
