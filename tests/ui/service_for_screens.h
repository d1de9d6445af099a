// What a test that drives screens against the real service sets up first.
#pragma once

#include "l10n/translations.h"
#include "services/preference_store.h"
#include "services/session_controller.h"

#include "../fixtures/run_task.h"
#include "../fixtures/service_process.h"

#include <QTemporaryDir>

#include <memory>

// The preference store in `folder`, the service started with its log kept for the test to read, the
// client pointed at it and the English catalogue installed. False when the folder or the service is
// not there; the service's errorString() says why.
inline bool startServiceForScreens(ServiceProcess& service, const QTemporaryDir& folder) {
    if (!folder.isValid())
        return false;
    PreferenceStore::openAt(folder.filePath("preferences.ini"));
    service.captureLog(true);
    if (!service.start())
        return false;
    qputenv("VOYALO_SERVICE_URL", service.baseUrl().toString().toUtf8());
    Translations::install("en");
    return true;
}

// A session signed in to a new account on that service; signed out when the registration failed.
inline std::unique_ptr<SessionController> registeredSession(const QString& username, const QString& password,
                                                            const QString& email) {
    auto session = std::make_unique<SessionController>();
    runTask(session->initialize());
    runTask(session->registerAccount(username, password, email));
    return session;
}
