#pragma once

class QQmlEngine;

// Registers the platform services the application needs, in order: file selection, image picking,
// per-user folders, the preference store. Each is guarded on its own: a failure is reported on
// standard output and the start goes on with the next.
void registerPlatformServices(QQmlEngine& engine);
