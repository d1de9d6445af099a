// The floor for bench/startup: an empty Qt Quick window, shown the way the voyalo host shows its
// view (same size, position and colour, the root item loaded before show()), tracing its first
// frame as both "first-frame" and "home" in the format of VOYALO_STARTUP_TRACE, with the steps before
// it that voyalo traces too (host-main, application-created; view-created is its library-loaded
// to entry).

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <atomic>
#include <cstdio>
#include <ctime>

namespace {
void trace(const char* event) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "startup-trace %s %lld\n", event,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
}
} // namespace

int main(int argc, char* argv[]) {
    trace("host-main");
    QGuiApplication application(argc, argv);
    trace("application-created");
    QQuickView view;
    trace("view-created");
    view.setTitle(QStringLiteral("startup floor"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setPosition(QPoint(10, 10));
    view.resize(QSize(1280, 720));
    view.setColor(Qt::black);

    // Through the QML engine, as the application's root view is.
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nItem {}\n", QUrl());
    view.setContent(QUrl(), &component, component.create());
    if (view.status() != QQuickView::Ready) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }

    // Swapped on the render thread, and traced there.
    std::atomic<bool> traced{false};
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&traced] {
            if (traced.exchange(true))
                return;
            trace("first-frame");
            trace("home");
        },
        Qt::DirectConnection);
    view.show();
    return application.exec();
}
