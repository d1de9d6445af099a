#pragma once

// C++ types of the application core made known to QML. The core itself knows nothing of QML.

#include "models/destination_list_model.h"
#include "models/grid_window_model.h"
#include "models/itinerary_list_model.h"
#include "models/schedule_entry_list_model.h"
#include "services/load_state.h"
#include "services/session_controller.h"
#include "services/uncaught_errors.h"
#include "themes/app_theme.h"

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
};

struct AppThemeForeign {
    Q_GADGET
    QML_FOREIGN(AppTheme)
    QML_NAMED_ELEMENT(AppTheme)
    QML_SINGLETON
};

// Page states own these and hand them to their views; a view may also make its own.
struct LoadStateForeign {
    Q_GADGET
    QML_FOREIGN(LoadState)
    QML_NAMED_ELEMENT(LoadState)
};

struct DestinationListModelForeign {
    Q_GADGET
    QML_FOREIGN(DestinationListModel)
    QML_NAMED_ELEMENT(DestinationListModel)
};

struct GridWindowModelForeign {
    Q_GADGET
    QML_FOREIGN(GridWindowModel)
    QML_NAMED_ELEMENT(GridWindowModel)
};

struct ItineraryListModelForeign {
    Q_GADGET
    QML_FOREIGN(ItineraryListModel)
    QML_NAMED_ELEMENT(ItineraryListModel)
};

struct ScheduleEntryListModelForeign {
    Q_GADGET
    QML_FOREIGN(ScheduleEntryListModel)
    QML_NAMED_ELEMENT(ScheduleEntryListModel)
};
