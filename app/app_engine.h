#pragma once

class QQmlEngine;

// Makes the application's QML module, its C++ types and its fonts available to an engine. The
// entry point does this for the host's view; the UI tests do it for theirs.
void prepareEngine(QQmlEngine& engine);

// The folder that holds the application library (data/ in the run layout).
class QString;
QString applicationDataFolder();
