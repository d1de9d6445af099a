// The engine layer over Qt Quick: the engine is the application library with the Qt Quick view
// its entry point fills; the view controller sizes that view and hands it to the host.

#include "voyalo_engine.h"

#include "startup_trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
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

// What the host embeds is a plain window of the engine's, the view's container; the view's own
// window is made inside it once the host has moved it into its window. Qt then knows the view's
// real parent and gives it a child's styles from the start (SetParent changes neither), and what
// the host moves between windows is a window without a graphics surface.
constexpr wchar_t kContainerClass[] = L"VoyaloViewContainer";

LRESULT CALLBACK containerProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const HWND view = GetWindow(window, GW_CHILD);
    switch (message) {
    case WM_SIZE:
        // The view fills its container, which the host keeps filling its window.
        if (view)
            MoveWindow(view, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (view)
            SetFocus(view);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the view covers it all
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

// Alt+F4 reaches the view, the window with the focus, and Qt closes the window it was pressed in,
// which here would leave the host's window empty. The view hands closing on to the host's window
// instead, which then closes as by its close button.
class CloseToHostWindow : public QObject {
public:
    explicit CloseToHostWindow(HWND container)
        : m_container(container) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        if (const HWND top = GetAncestor(m_container, GA_ROOT); top && top != m_container)
            PostMessageW(top, WM_CLOSE, 0, 0);
        return true;
    }

private:
    HWND m_container;
};

HWND makeContainer() {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = containerProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kContainerClass;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered)
        return nullptr;
    // A child window needs a parent from the start: the message-only one, until the host's.
    return CreateWindowExW(0, kContainerClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 1, 1,
                           HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
}
#endif
} // namespace

struct VoyaloEngine {
#ifdef _WIN32
    // Marks the end of the application object, declared before it.
    struct ApplicationEndMark {
        ~ApplicationEndMark() { startupTrace("application-ended"); }
    } applicationEndMark;
    // Declared first, so they end last: the view needs all three.
    std::unique_ptr<QGuiApplication> application;
    HWND container = nullptr;
    HWND firstParent = nullptr; // the message-only windows' parent, until the host moves the container
    std::unique_ptr<QWindow> containerWindow;
    std::unique_ptr<CloseToHostWindow> closeToHostWindow;

    ~VoyaloEngine() {
        startupTrace("engine-ending");
        view.reset();
        containerWindow.reset();
        if (container && IsWindow(container))
            DestroyWindow(container);
        startupTrace("view-ended");
    }

    // Makes the view's window inside the container once the host has placed the container.
    void placeViewInContainer() {
        if (!container || containerWindow || GetAncestor(container, GA_PARENT) == firstParent)
            return;
        containerWindow.reset(QWindow::fromWinId(WId(container)));
        view->setParent(containerWindow.get());
        closeToHostWindow = std::make_unique<CloseToHostWindow>(container);
        view->installEventFilter(closeToHostWindow.get());
        RECT area{};
        GetClientRect(container, &area);
        const qreal ratio = view->devicePixelRatio();
        view->setGeometry(0, 0, int(std::lround(area.right / ratio)), int(std::lround(area.bottom / ratio)));
        view->show();
        if (GetFocus() == container)
            SetFocus(reinterpret_cast<HWND>(view->winId()));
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
    owned->container = makeContainer();
    if (!owned->container)
        return nullptr;
    owned->firstParent = GetAncestor(owned->container, GA_PARENT);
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

// A view handle is its engine: the view and, on Windows, its container.
VoyaloView* VoyaloViewControllerGetView(VoyaloViewController* controller) {
    return controller ? reinterpret_cast<VoyaloView*>(controller->engine.get()) : nullptr;
}

VoyaloNativeWindow VoyaloViewGetNativeWindow(VoyaloView* view) {
    auto engine = reinterpret_cast<VoyaloEngine*>(view);
    if (!engine)
        return nullptr;
#ifdef _WIN32
    // The container (see makeContainer), which the host makes a child of its own window.
    return engine->container;
#else
    return engine->view.get();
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
#ifdef _WIN32
    engine->placeViewInContainer();
#endif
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
                reinterpret_cast<GetDpiForMonitorFunction>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor"))))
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
