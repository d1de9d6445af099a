/*
 * Loads an application library, runs its entry point and gives the host a black child window as
 * the view, noting in one shared state object what the host asked for. The host creates an engine
 * and passes it to a view controller, which takes ownership, and reaches the native window through
 * the controller's view. Each paint posts a message to the view, and the loop's delivery of that
 * message runs a pending frame callback once. Destroying the controller also destroys the engine,
 * its windows and its library.
 */
#include "test_engine.h"

#include "engine/voyalo_engine.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
// The test application's entry point: the UTF-8 arguments, true when it started.
using AppEntryPoint = bool (*)(int argc, const char* const* argv);
constexpr char kDefaultEntryPoint[] = "voyalo_app_main";
constexpr wchar_t kViewClass[] = L"VOYALO_TEST_VIEW";
constexpr UINT kFrameDrawn = WM_APP + 1;

// Keeps the trailing backslash, so a relative path can be appended directly.
std::wstring programFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}
} // namespace

struct VoyaloEngine {
    HMODULE library = nullptr;
    HWND parking = nullptr; // holds the view until the host embeds it
    HWND view = nullptr;
    VoyaloFrameCallback frameCallback = nullptr;
    void* frameUserData = nullptr;

    // The windows go before the library is unloaded. The count drops here for failed starts too,
    // since VoyaloEngineCreate raises it as soon as the object exists.
    ~VoyaloEngine() {
        if (view)
            DestroyWindow(view);
        if (parking)
            DestroyWindow(parking);
        if (library)
            FreeLibrary(library);
        --testEngine().liveEngines;
    }
};

struct VoyaloViewController {
    VoyaloEngine* engine;
    ~VoyaloViewController() { delete engine; }
};

TestEngineState& testEngine() {
    static TestEngineState state;
    return state;
}

namespace {
LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Null for the parking window, and for the view until VoyaloViewControllerCreate stores the
    // pointer, so messages sent during creation find no engine.
    auto engine = reinterpret_cast<VoyaloEngine*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint validates the update region; without it the system would keep asking for a
        // paint.
        BeginPaint(window, &paint);
        FillRect(paint.hdc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(window, &paint);
        // The frame is on its way: tell whoever waits for it, from the loop.
        PostMessageW(window, kFrameDrawn, 0, 0);
        return 0;
    }
    case kFrameDrawn:
        // The callback is cleared before it runs, so it fires once and may itself set the next
        // one.
        if (engine)
            if (const VoyaloFrameCallback callback = std::exchange(engine->frameCallback, nullptr))
                callback(engine->frameUserData);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

void registerViewClass() {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = viewProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kViewClass;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}
} // namespace

extern "C" {

VoyaloEngine* VoyaloEngineCreate(const VoyaloEngineProperties* properties) {
    TestEngineState& state = testEngine();
    state.applicationLibrary = properties->applicationLibrary;
    // A null argument array becomes the empty range null to null + 0, whatever the count says.
    state.entryArguments.assign(properties->entryArguments,
                                properties->entryArguments +
                                    (properties->entryArguments ? properties->entryArgumentCount : 0));

    auto engine = new VoyaloEngine;
    ++state.liveEngines;
    std::wstring path = properties->applicationLibrary;
    // Without a drive letter the path is taken from the program's folder: data\app.so gains the
    // folder in front, C:\x\app.so stays as it is.
    if (path.size() < 2 || path[1] != L':')
        path = programFolder() + path;
    engine->library = LoadLibraryW(path.c_str());
    if (!engine->library) {
        std::fprintf(stderr, "Failed to load the application library (error %lu)\n", GetLastError());
        delete engine;
        return nullptr;
    }
    const char* entryName = properties->entryPointName && *properties->entryPointName
                                ? properties->entryPointName
                                : kDefaultEntryPoint;
    auto entry =
        reinterpret_cast<AppEntryPoint>(reinterpret_cast<void*>(GetProcAddress(engine->library, entryName)));
    // A missing entry point and one that returns false end alike: the engine is deleted, which
    // unloads the library.
    if (!entry || !entry(properties->entryArgumentCount, properties->entryArguments)) {
        delete engine;
        return nullptr;
    }
    return engine;
}

// Owns the engine from the call on: each failure below deletes it, so the caller must not use or
// free it after a null result.
VoyaloViewController* VoyaloViewControllerCreate(int width, int height, VoyaloEngine* engine) {
    if (!engine)
        return nullptr;
    TestEngineState& state = testEngine();
    state.viewWidth = width;
    state.viewHeight = height;
    // The test application asks for no view with this variable, as a view that cannot be made.
    if (width <= 0 || height <= 0 || GetEnvironmentVariableW(L"VOYALO_TEST_NO_VIEW", nullptr, 0) > 0) {
        delete engine;
        return nullptr;
    }
    registerViewClass();
    // A WS_CHILD window needs a parent at creation, and this one is never shown. If it cannot be
    // made, creating the view fails too, so the check below covers both.
    engine->parking = CreateWindowExW(0, kViewClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    engine->view = CreateWindowExW(0, kViewClass, L"view", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                   engine->parking, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!engine->view) {
        delete engine;
        return nullptr;
    }
    SetWindowLongPtrW(engine->view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
    return new VoyaloViewController{engine};
}

void VoyaloViewControllerDestroy(VoyaloViewController* controller) {
    delete controller;
}

// The view handle is the engine pointer under another type, so there is nothing separate to free.
VoyaloView* VoyaloViewControllerGetView(VoyaloViewController* controller) {
    return controller ? reinterpret_cast<VoyaloView*>(controller->engine) : nullptr;
}

VoyaloNativeWindow VoyaloViewGetNativeWindow(VoyaloView* view) {
    return view ? reinterpret_cast<VoyaloEngine*>(view)->view : nullptr;
}

void VoyaloEngineSetNextFrameCallback(VoyaloEngine* engine, VoyaloFrameCallback callback, void* userData) {
    engine->frameCallback = callback;
    engine->frameUserData = userData;
}

void VoyaloViewControllerForceRedraw(VoyaloViewController* controller) {
    // Painted even while the top-level window is hidden: a frame, as the real engine's.
    HWND view = controller->engine->view;
    // The paint runs inside this call, but the frame callback waits for the posted message and so
    // for the loop.
    InvalidateRect(view, nullptr, FALSE);
    SendMessageW(view, WM_PAINT, 0, 0);
}

void VoyaloEngineReloadSystemFonts(VoyaloEngine*) {
    ++testEngine().fontReloads;
}

unsigned VoyaloMonitorDpi(VoyaloMonitor) {
    return testEngine().monitorDpi;
}

bool VoyaloViewControllerHandleTopLevelWindowMessage(VoyaloViewController*, HWND, UINT message, WPARAM,
                                                     LPARAM, LRESULT* result) {
    TestEngineState& state = testEngine();
    // Recorded whether claimed or not; a claimedMessage of 0 claims nothing.
    state.offeredMessages.push_back(message);
    if (state.claimedMessage != 0 && message == state.claimedMessage) {
        *result = state.claimedResult;
        return true;
    }
    return false;
}

void VoyaloEngineResyncOutputStreams(void) {}

} // extern "C"
