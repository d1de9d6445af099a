#include "app_engine.h"

#include "picture_cache.h"
#include "platform/platform.h"
#include "widgets/background_pictures.h"
#include "widgets/secret_field_accessible.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QString>

#include <atomic>
#include <cstdio>

extern void qml_register_types_Voyalo();

void dropPicturesOnceUploaded() {
    if (!qEnvironmentVariableIsSet("QSG_TRANSIENT_IMAGES"))
        qputenv("QSG_TRANSIENT_IMAGES", "1");
}

void prepareEngine(QQmlEngine& engine) {
    static bool typesRegistered = false;
    if (!typesRegistered) {
        typesRegistered = true;
        // The controls follow the Material guidelines; the colours come from AppTheme.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // A text without a size of its own is body text, 14 pixels as in the toolkit, not the
        // system's 9 points.
        QFont body = QGuiApplication::font();
        body.setPixelSize(14);
        QGuiApplication::setFont(body);
        qml_register_types_Voyalo();
    }
    // The scene graph's texture atlas is 2048 by 1024 by default, eight megabytes as soon as one
    // small picture goes into it; ours hold the logo and a few icons. Read when the window is
    // first shown, which comes after the engine is prepared; a value set from outside is kept.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }

    engine.addImportPath(QStringLiteral("qrc:/"));
    usePictureCache(engine);
    useBackgroundPictures(engine);

    // Qt Quick installs its accessibility factory when the module is first imported, and the
    // factory installed last is asked first: import it now, then install ours over it.
    static bool secretFieldsCovered = false;
    if (!secretFieldsCovered) {
        secretFieldsCovered = true;
        QQmlComponent importQuick(&engine);
        importQuick.setData("import QtQuick\nQtObject {}\n", QUrl());
        installSecretFieldAccessibility();
    }
}

bool startupTraceEnabled() {
    static const bool enabled = qEnvironmentVariableIntValue("VOYALO_STARTUP_TRACE") == 1;
    return enabled;
}

void startupTrace(const char* event) {
    if (!startupTraceEnabled())
        return;
    std::fprintf(stderr, "startup-trace %s %lld\n", event, monotonicNanoseconds());
    std::fflush(stderr);
}

void startupTraceNextFrame(QQuickWindow* window, const char* event) {
    if (!startupTraceEnabled() || !window)
        return;
    // Both signals come from the render thread and are handled there: a queued hop to this thread
    // would add the GUI thread's own delay to the figure.
    struct Pending {
        std::atomic<bool> synchronised{false};
        std::atomic<bool> done{false};
    };
    auto pending = std::make_shared<Pending>();
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window, [pending] { pending->synchronised = true; },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [pending, event] {
            if (!pending->synchronised || pending->done.exchange(true))
                return;
            startupTrace(event);
        },
        Qt::DirectConnection);
}
