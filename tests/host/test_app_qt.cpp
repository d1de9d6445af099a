// An application library for the host's tests. Its entry point writes the arguments it receives,
// each followed by a NUL byte, to the file named by VOYALO_TEST_ARGUMENTS_FILE, and fills the view
// with a plain scene; with VOYALO_TEST_NO_VIEW set it leaves the view empty. With
// VOYALO_TEST_EVENTS_FILE set it writes a line to that file when the scene has been rendered
// ("rendered") and when the window is shown ("shown").

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {
struct EventLog {
    std::mutex mutex;
    FILE* file = nullptr;
    std::atomic<bool> rendered{false};

    void write(const char* line) {
        std::lock_guard lock(mutex);
        std::fprintf(file, "%s\n", line);
        std::fflush(file);
    }
};
} // namespace

extern "C" Q_DECL_EXPORT bool voyalo_app_main(QQuickView* view, int argc, const char* const* argv) {
    const QString path = qEnvironmentVariable("VOYALO_TEST_ARGUMENTS_FILE");
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            for (int i = 0; i < argc; ++i)
                file.write(argv[i], qstrlen(argv[i]) + 1);
    }
    const QByteArray events = qgetenv("VOYALO_TEST_EVENTS_FILE");
    if (!events.isEmpty()) {
        auto log = std::make_shared<EventLog>();
        log->file = std::fopen(events.constData(), "w");
        // The render thread's signal, handled where it is emitted.
        QObject::connect(
            view, &QQuickWindow::afterRendering, view,
            [log] {
                if (!log->rendered.exchange(true))
                    log->write("rendered");
            },
            Qt::DirectConnection);
        QObject::connect(view, &QWindow::visibleChanged, view, [log](bool visible) {
            if (visible)
                log->write("shown");
        });
    }
    if (qEnvironmentVariableIsSet("VOYALO_TEST_NO_VIEW"))
        return true;
    auto component = new QQmlComponent(view->engine(), view);
    component->setData("import QtQuick\nRectangle { color: \"#1b5e20\" }\n", QUrl());
    view->setContent(QUrl(), component, component->create());
    return true;
}
