#pragma once

#include <QCoro/QCoroTask>

// Whether this system's credential store can take a secret without asking anybody, asked of the
// store directly: QtKeychain reports its absence only as text, which depends on the language.
enum class SecretService { Unreachable, WithoutDefaultKeyring, Ready };
QCoro::Task<SecretService> secretService();

// Whether the way to the credential store is configured at all. With the Secret Service, that is a
// session bus: its address in the environment or the per-user socket. Without either, D-Bus and GLib
// would autolaunch a bus of their own through the display (dbus-launch): a blocking wait at start-up,
// a daemon left running, and no credential store on it.
bool credentialStoreConfigured();
