// The application library's entry point, called by the host with its view.

#include "app_engine.h"
#include "platform/platform.h"
#include "platform_services.h"
#include "core/service_config.h"
#include "widgets/background_pictures.h"
#include "window_setup.h"

#include <QQmlEngine>
#include <QQuickView>

#include <cstdio>

extern "C" Q_DECL_EXPORT bool voyalo_app_main(QQuickView* view, int argc, const char* const* argv) {
    // The command-line arguments are handed over but not used.
    Q_UNUSED(argc)
    Q_UNUSED(argv)

    startupTrace("entry");
    QQmlEngine& engine = *view->engine();
    registerPlatformServices(engine);

    // An address that would send passwords in the clear is refused before anything is shown.
    if (const auto problem = serviceUrlProblem(configuredServiceUrl())) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return false;
    }

    // Qt carries the date-formatting data of every locale (CLDR) inside QtCore: nothing to load.
    prepareEngine(engine);
    dropPicturesOnceUploaded();
    returnLargeBlocksWhenFreed();
    prepareWindow(*view);
    decodeBackgroundAhead(*view);
    startupTrace("engine-prepared");
    view->setColor(Qt::black);
    view->setSource(QUrl(QStringLiteral("qrc:/Voyalo/VoyaloApp.qml")));
    if (view->status() != QQuickView::Ready) {
        for (const QQmlError& error : view->errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return false;
    }
    startupTrace("root-loaded");
    // The host shows the view next; its first frame is the loading view.
    startupTraceNextFrame(view, "first-frame");
    return true;
}
