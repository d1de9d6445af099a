#pragma once

class QQmlEngine;

// Makes the application's QML module and its C++ types available to an engine; the icon font
// follows when first asked for (IconFont). The entry point does this for the host's view; the UI
// tests do it for theirs.
void prepareEngine(QQmlEngine& engine);

// For a process with one window, as the application's: a picture's decoded copy is dropped once its
// texture is made, instead of being kept beside the texture for as long as the picture is shown
// (about 330 KB a card, 20 MB for a grid of 60). Qt's own image loading does this when
// QSG_TRANSIENT_IMAGES is set, which this sets unless the environment already has it. Not for a
// process that shows the same picture in several windows in turn, as the UI tests do: a window
// that finds the picture in Qt's cache would have no copy left to make its texture from.
void dropPicturesOnceUploaded();

// With VOYALO_STARTUP_TRACE=1 in the environment, writes "startup-trace <event> <ns>" to standard
// error, the time read from the monotonic clock, so that bench/startup can time the start-up from
// outside. Silent otherwise.
bool startupTraceEnabled();
void startupTrace(const char* event);

// Traces `event` when the window has swapped the first frame synchronised after this call, that is
// the first frame that shows what the scene holds now. Nothing when tracing is off.
class QQuickWindow;
void startupTraceNextFrame(QQuickWindow* window, const char* event);
