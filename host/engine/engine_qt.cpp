// The engine layer over Qt Quick: the engine is the application library with the Qt Quick view
// its entry point fills; the view controller sizes that view and hands it to the host.

#include "voyalo_engine.h"

#include "startup_trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QtGui/private/qfontdatabase_p.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

namespace {
// The application library's entry point: it prepares the view's engine and loads its root view.
using AppEntryPoint = bool (*)(QQuickView* view, int argc, const char* const* argv);
constexpr char kDefaultEntryPoint[] = "voyalo_app_main";

QString fromNativePath(const VoyaloPathChar* path) {
#ifdef _WIN32
    return QString::fromWCharArray(path);
#else
    return QFile::decodeName(path);
#endif
}

// Relative paths are anchored at the program's folder, not at the working directory.
QString anchoredPath(const VoyaloPathChar* path) {
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QDir::fromNativeSeparators(fromNativePath(path)));
}

#ifdef _WIN32
// On Windows the host owns the process and its message loop, and Qt is a guest in that loop: the
// engine makes Qt's application object. Qt reads the command line from the system itself.
std::unique_ptr<QGuiApplication> makeApplication() {
    static int argc = 1;
    static char name[] = "voyalo";
    static char* argv[] = {name, nullptr};
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("voyalo"));
    QGuiApplication::setOrganizationName(QStringLiteral("voyalo"));
    // The host's window decides when the process ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return application;
}

// The view is a child window from the start (the host only moves it into its own window): Qt then
// gives it a child's styles and coordinates, and showing it activates nothing. Until the host takes
// it, it waits inside a hidden window of the engine's.
HWND makeParkingWindow() {
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}
#endif
} // namespace

struct VoyaloEngine {
#ifdef _WIN32
    // Declared first, so they end last: the view needs both.
    std::unique_ptr<QGuiApplication> application;
    HWND parking = nullptr;
    std::unique_ptr<QWindow> parkingWindow;

    ~VoyaloEngine() {
        view.reset();
        parkingWindow.reset();
        if (parking)
            DestroyWindow(parking);
    }
#else
    ~VoyaloEngine() {
        // The view and its QML engine end before anything of the library's could go.
        view.reset();
    }
#endif
    QLibrary library;
    std::unique_ptr<QQuickView> view;
    VoyaloFrameCallback frameCallback = nullptr;
    void* frameUserData = nullptr;

    void runFrameCallback() {
        // Taken once: a later frame, or a second queued notice of the same one, finds nothing.
        if (const VoyaloFrameCallback callback = std::exchange(frameCallback, nullptr))
            callback(frameUserData);
    }
};

struct VoyaloViewController {
    std::unique_ptr<VoyaloEngine> engine;
};

extern "C" {

VoyaloEngine* VoyaloEngineCreate(const VoyaloEngineProperties* properties) {
    if (!properties || !properties->applicationLibrary)
        return nullptr;
    auto engine = std::make_unique<VoyaloEngine>();
#ifdef _WIN32
    if (!QCoreApplication::instance())
        engine->application = makeApplication();
#endif
    const QString libraryPath = anchoredPath(properties->applicationLibrary);
    engine->library.setFileName(libraryPath);
    // QML types registered by the library stay referenced by Qt's type registry for the process.
    engine->library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!engine->library.load()) {
        std::fprintf(stderr, "Failed to load %s: %s\n", qPrintable(libraryPath),
                     qPrintable(engine->library.errorString()));
        return nullptr;
    }
    const char* entryName = properties->entryPointName && *properties->entryPointName
                                ? properties->entryPointName
                                : kDefaultEntryPoint;
    const auto entryPoint = reinterpret_cast<AppEntryPoint>(engine->library.resolve(entryName));
    if (!entryPoint) {
        std::fprintf(stderr, "No entry point %s in %s\n", entryName, qPrintable(libraryPath));
        return nullptr;
    }

    startupTrace("library-loaded");
    engine->view = std::make_unique<QQuickView>();
    engine->view->setResizeMode(QQuickView::SizeRootObjectToView);
    const int argc = properties->entryArguments ? properties->entryArgumentCount : 0;
    if (!entryPoint(engine->view.get(), argc, argc > 0 ? properties->entryArguments : nullptr))
        return nullptr;
    return engine.release();
}

VoyaloViewController* VoyaloViewControllerCreate(int width, int height, VoyaloEngine* engine) {
    std::unique_ptr<VoyaloEngine> owned(engine);
    // A view needs content and an area to show it in.
    if (!owned || width <= 0 || height <= 0 || owned->view->status() != QQuickView::Ready ||
        !owned->view->rootObject())
        return nullptr;
    QQuickView& view = *owned->view;
#ifdef _WIN32
    owned->parking = makeParkingWindow();
    if (owned->parking) {
        owned->parkingWindow.reset(QWindow::fromWinId(WId(owned->parking)));
        view.setParent(owned->parkingWindow.get());
    }
#endif
    // Qt sizes windows in device-independent pixels.
    const qreal ratio = view.screen() ? view.screen()->devicePixelRatio() : 1.0;
    view.resize(int(std::lround(width / ratio)), int(std::lround(height / ratio)));
    auto controller = new VoyaloViewController;
    controller->engine = std::move(owned);
    return controller;
}

void VoyaloViewControllerDestroy(VoyaloViewController* controller) {
    delete controller;
}

VoyaloView* VoyaloViewControllerGetView(VoyaloViewController* controller) {
    return controller ? reinterpret_cast<VoyaloView*>(controller->engine->view.get()) : nullptr;
}

VoyaloNativeWindow VoyaloViewGetNativeWindow(VoyaloView* view) {
    auto window = reinterpret_cast<QQuickView*>(view);
    if (!window)
        return nullptr;
#ifdef _WIN32
    // A child of the engine's parking window (see VoyaloViewControllerCreate), shown inside it; the
    // host moves it into its own window, which is still hidden.
    const auto handle = reinterpret_cast<HWND>(window->winId());
    window->show();
    return handle;
#else
    return window;
#endif
}

void VoyaloEngineSetNextFrameCallback(VoyaloEngine* engine, VoyaloFrameCallback callback, void* userData) {
    if (!engine)
        return;
    engine->frameCallback = callback;
    engine->frameUserData = userData;
    // frameSwapped comes from the render thread; the view as context brings it to this thread.
    QObject::connect(
        engine->view.get(), &QQuickWindow::frameSwapped, engine->view.get(),
        [engine] { engine->runFrameCallback(); }, Qt::QueuedConnection);
}

void VoyaloViewControllerForceRedraw(VoyaloViewController* controller) {
    if (!controller)
        return;
    VoyaloEngine* engine = controller->engine.get();
    QQuickView& view = *engine->view;
    if (view.isExposed()) {
        view.update();
        return;
    }
    // Qt renders a window only while the system shows it, and renders its first frame during the
    // showing itself: the window appears with that frame, never blank. So the host may show it
    // now. Drawing a frame off screen first (grabWindow) built a second renderer on this thread
    // and rendered the scene twice before anything was seen.
    QMetaObject::invokeMethod(
        &view, [engine] { engine->runFrameCallback(); }, Qt::QueuedConnection);
}

void VoyaloEngineReloadSystemFonts(VoyaloEngine* engine) {
    if (engine)
        QFontDatabasePrivate::instance()->invalidate();
}

unsigned VoyaloMonitorDpi(VoyaloMonitor monitor) {
#ifdef _WIN32
    // Shcore's GetDpiForMonitor exists from Windows 8.1 on; the manifest asks for Windows 10.
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    UINT dpiX = 96, dpiY = 96;
    if (HMODULE shcore = LoadLibraryW(L"Shcore.dll")) {
        if (auto getDpi =
                reinterpret_cast<GetDpiForMonitorFunction>(GetProcAddress(shcore, "GetDpiForMonitor")))
            if (FAILED(getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY)))
                dpiX = 96;
        FreeLibrary(shcore);
    }
    return dpiX;
#else
    const auto screen = static_cast<QScreen*>(monitor);
    return screen ? unsigned(std::lround(96 * screen->devicePixelRatio())) : 96u;
#endif
}

#ifdef _WIN32
bool VoyaloViewControllerHandleTopLevelWindowMessage(VoyaloViewController*, HWND, UINT, WPARAM, LPARAM,
                                                     LRESULT*) {
    // The view is a Qt window with its own window procedure; nothing of the frame's concerns it.
    return false;
}

void VoyaloEngineResyncOutputStreams(void) {
    // Qt writes through the C runtime's stdout and stderr, which the host has reopened already.
}
#endif

} // extern "C"
