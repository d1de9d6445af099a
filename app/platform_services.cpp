#include "platform_services.h"

#include "core/failure.h"
#include "l10n/failure_texts.h"
#include "services/preference_store.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QStandardPaths>

#include <cstdio>
#include <functional>

namespace {

// A QML module the screens import must be there; finding out now gives one clear line instead of a
// screen that fails to load later. Its qmldir on one of the engine's import paths is enough: a few
// file lookups, where importing it loaded its plug-in and libraries before the first frame.
void requireQmlModule(QQmlEngine& engine, const char* import) {
    const QString qmldir =
        QString::fromLatin1(import).replace(QLatin1Char('.'), QLatin1Char('/')) + QStringLiteral("/qmldir");
    for (QString path : engine.importPathList()) {
        if (path.startsWith(QLatin1String("qrc:")))
            path.remove(0, 3); // "qrc:/x" is the resource ":/x"
        if (QFileInfo::exists(QDir(path).filePath(qmldir)))
            return;
    }
    throw Failure(QStringLiteral("module \"%1\" is not installed").arg(QLatin1String(import)));
}

void ensureFolder(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty() || !QDir().mkpath(path))
        throw Failure(QStringLiteral("cannot create %1").arg(path.isEmpty() ? QStringLiteral("(none)") : path));
}

} // namespace

void registerPlatformServices(QQmlEngine& engine) {
    const std::pair<const char*, std::function<void()>> services[] = {
        {"file selection", [&] { requireQmlModule(engine, "QtQuick.Dialogs"); }},
        {"image picking", [&] { requireQmlModule(engine, "QtQuick.Dialogs"); }},
        {"per-user folders",
         [] {
             ensureFolder(QStandardPaths::AppDataLocation);
             ensureFolder(QStandardPaths::AppConfigLocation);
         }},
        {"preference store", [] { PreferenceStore::shared(); }},
    };
    for (const auto& [name, registerService] : services) {
        try {
            registerService();
        } catch (...) {
            std::printf("Failed to register plug-in %s: %s. The application may not work as expected until "
                        "that plug-in is removed from the application's package manifest.\n",
                        name, qPrintable(failureText(std::current_exception())));
            std::fflush(stdout);
        }
    }
}
