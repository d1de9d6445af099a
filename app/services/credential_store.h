#pragma once

#include "core/failure.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The credential store refused or failed an operation for another reason than not being there.
class CredentialStoreFailure : public Failure {
public:
    using Failure::Failure;
};

// Where the bearer token is kept: the system's credential store (service "voyalo", key
// "gt_token"). A system without one keeps it under "gt_token" in the preference store, whose file
// only its owner can read. A token an earlier version left in that file moves to the credential
// store on the first read that finds one.
class CredentialStore {
public:
    // Nothing when no token is stored. Fails with CredentialStoreFailure.
    static QCoro::Task<std::optional<QString>> readToken();
    // Fails with CredentialStoreFailure, or PreferenceStoreFailure without a credential store.
    static QCoro::Task<> writeToken(QString token);
    // Removes the token from both places.
    static QCoro::Task<> removeToken();
};
