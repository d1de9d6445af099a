/*
 * Runs the main window through the engine's C interface: opening creates the engine and its view
 * controller, places the still hidden window, and leaves showing it to the next-frame callback,
 * which needs a running event loop. The controller owns the window, so m_window is only borrowed
 * and both are dropped together, on closing, reopening or destruction.
 */
#include "engine_window_qt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <cstdio>

EngineWindow::EngineWindow(EngineProject project)
    : m_project(std::move(project)) {}

EngineWindow::~EngineWindow() {
    Teardown();
}

bool EngineWindow::Open(const QString& title, QPoint origin, QSize size) {
    Teardown();

    QScreen* screen = QGuiApplication::screenAt(origin);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // At a device pixel ratio of 1.5 the DPI is 144 and the scale 1.5, so 1280 by 720 becomes 1920
    // by 1080, and an origin of 15 becomes 22.
    const double scale = VoyaloMonitorDpi(screen) / 96.0;
    // Cut toward zero, as the Windows host does.
    const auto scaled = [scale](int value) { return int(std::trunc(value * scale)); };
    const QPoint physicalOrigin(scaled(origin.x()), scaled(origin.y()));
    const QSize physicalSize(scaled(size.width()), scaled(size.height()));

    std::vector<const char*> argv;
    const VoyaloEngineProperties properties = m_project.properties(argv);
    VoyaloEngine* engine = VoyaloEngineCreate(&properties);
    if (!engine)
        return false;
    // The engine is handed over even when this fails, so the failure path has nothing to end.
    m_controller = VoyaloViewControllerCreate(physicalSize.width(), physicalSize.height(), engine);
    if (!m_controller) {
        std::fprintf(stderr, "Failed to create view controller.\n");
        return false;
    }
    m_window = static_cast<QWindow*>(VoyaloViewGetNativeWindow(VoyaloViewControllerGetView(m_controller)));
    if (!m_window) {
        Teardown();
        return false;
    }
    m_window->setTitle(title);
    // Qt positions windows in logical pixels, so the origin is converted back: 22 / 1.5 rounds to
    // 15.
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    m_window->setPosition(
        QPoint(int(std::lround(physicalOrigin.x() / ratio)), int(std::lround(physicalOrigin.y() / ratio))));
    m_window->installEventFilter(this);

    VoyaloEngineSetNextFrameCallback(
        engine, [](void* self) { static_cast<EngineWindow*>(self)->Reveal(); }, this);
    // The window is not exposed yet, so this queues the callback, and Reveal runs after Open has
    // returned.
    VoyaloViewControllerForceRedraw(m_controller);
    return true;
}

bool EngineWindow::Reveal() {
    if (!m_window)
        return false;
    const bool wasVisible = m_window->isVisible();
    m_window->showNormal();
    return wasVisible;
}

// Can be repeated: both pointers are null afterwards, and destroying a null controller does
// nothing.
void EngineWindow::Teardown() {
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    VoyaloViewControllerDestroy(std::exchange(m_controller, nullptr));
}

bool EngineWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Close) {
        // The view is still inside its own close handling here: end it from the loop, once the
        // close has taken effect (a scene may refuse it).
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Still visible means the close was refused, so the view stays.
                if (m_window && m_window->isVisible())
                    return;
                Teardown();
                if (m_quitWhenClosed)
                    QCoreApplication::exit(0);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
