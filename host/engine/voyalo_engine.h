#pragma once

// The engine layer: what the host asks of the UI engine, as plain C so that the host's own code
// needs nothing of the toolkit behind it. engine_qt.cpp implements it over Qt Quick; the Windows
// host's tests link a small engine of their own with the same interface.

#include <stdbool.h>
#include <stdint.h>

#ifdef _WIN32
#include <windows.h>
typedef wchar_t VoyaloPathChar;  // paths as the system holds them: UTF-16
typedef HWND VoyaloNativeWindow; // a child window that the host embeds
typedef HMONITOR VoyaloMonitor;
#else
typedef char VoyaloPathChar;      // paths in the file system's encoding
typedef void* VoyaloNativeWindow; // the QWindow that shows the view
typedef void* VoyaloMonitor;      // a QScreen
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VoyaloEngine VoyaloEngine;
typedef struct VoyaloViewController VoyaloViewController;
typedef struct VoyaloView VoyaloView;

typedef struct {
    // Relative paths are taken from the folder of the running program.
    const VoyaloPathChar* assetFolder;
    const VoyaloPathChar* unicodeDataFile;
    const VoyaloPathChar* applicationLibrary;
    // Null or empty: the application library's default entry point.
    const char* entryPointName;
    int entryArgumentCount;
    // UTF-8 texts, read during VoyaloEngineCreate only; null when there are none.
    const char* const* entryArguments;
    // 0 everywhere: the engine's defaults.
    int32_t options[3];
} VoyaloEngineProperties;

typedef void (*VoyaloFrameCallback)(void* userData);

// Loads the application library and runs its entry point with the arguments. Null on failure,
// with the reason on standard error.
VoyaloEngine* VoyaloEngineCreate(const VoyaloEngineProperties* properties);

// A view of width by height physical pixels showing the engine's content. The controller owns
// the engine from this call on, also when it fails (null): the caller never ends the engine.
VoyaloViewController* VoyaloViewControllerCreate(int width, int height, VoyaloEngine* engine);

// Ends the view and the engine it owns. Null is ignored.
void VoyaloViewControllerDestroy(VoyaloViewController* controller);

VoyaloView* VoyaloViewControllerGetView(VoyaloViewController* controller);
VoyaloNativeWindow VoyaloViewGetNativeWindow(VoyaloView* view);

// Runs `callback` once, on the thread that created the engine, after the next frame is drawn.
void VoyaloEngineSetNextFrameCallback(VoyaloEngine* engine, VoyaloFrameCallback callback, void* userData);

// Draws a frame even when the application has not asked for one.
void VoyaloViewControllerForceRedraw(VoyaloViewController* controller);

// The engine picks up fonts installed or removed since it started.
void VoyaloEngineReloadSystemFonts(VoyaloEngine* engine);

// The monitor's DPI, 96 meaning 100%.
unsigned VoyaloMonitorDpi(VoyaloMonitor monitor);

#ifdef _WIN32
// Offers a message of the top-level window to the engine first. True when the engine handled it;
// then *result is what the window procedure returns.
bool VoyaloViewControllerHandleTopLevelWindowMessage(VoyaloViewController* controller, HWND window,
                                                     UINT message, WPARAM wparam, LPARAM lparam,
                                                     LRESULT* result);

// The engine's own output follows standard streams that the host has reopened.
void VoyaloEngineResyncOutputStreams(void);
#endif

#ifdef __cplusplus
}
#endif
