#pragma once

class QQmlEngine;

// Makes the application's QML module, its C++ types and its fonts available to an engine. The
// entry point does this for the host's view; the UI tests do it for theirs.
void prepareEngine(QQmlEngine& engine);

// The folder that holds the application library (data/ in the run layout).
class QString;
QString applicationDataFolder();

// With VOYALO_STARTUP_TRACE=1 in the environment, writes "startup-trace <event> <ns>" to standard
// error, the time read from the monotonic clock, so that bench/startup can time the start-up from
// outside. Silent otherwise.
bool startupTraceEnabled();
void startupTrace(const char* event);

// Traces `event` when the window has swapped the first frame synchronised after this call, that is
// the first frame that shows what the scene holds now. Nothing when tracing is off.
class QQuickWindow;
void startupTraceNextFrame(QQuickWindow* window, const char* event);
