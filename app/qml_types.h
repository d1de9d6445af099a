#pragma once

// C++ types of the application core made known to QML. The core itself knows nothing of QML.

#include "services/session_controller.h"
#include "services/uncaught_errors.h"
#include "themes/app_theme.h"
#include "widgets/is_auth_error.h"

#include <QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

struct SessionControllerForeign {
    Q_GADGET
    QML_FOREIGN(SessionController)
    QML_NAMED_ELEMENT(SessionController)
    QML_UNCREATABLE("The root view owns the one session controller.")
};

// What QML may ask of the session without waiting for it.
class SessionCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Signs out without waiting; the root view follows the controller's notification.
    Q_INVOKABLE void signOut(SessionController* controller) {
        if (controller)
            launch(controller->logout());
    }
    Q_INVOKABLE bool isAuthError(const QString& failureText) const { return ::isAuthError(failureText); }
};

struct AppThemeForeign {
    Q_GADGET
    QML_FOREIGN(AppTheme)
    QML_NAMED_ELEMENT(AppTheme)
    QML_SINGLETON
};
