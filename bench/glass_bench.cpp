// What frosted panels cost per frame: a window with the shell's background and N glass panels
// (N = 0, 1, 10, 50) is redrawn repeatedly while the panels move, and the mean time per frame is
// printed for each N. Needs a display (Xvfb with software OpenGL is fine):
//   DISPLAY=:99 LIBGL_ALWAYS_SOFTWARE=1 build/bench/glass_bench [frames]

#include "app_engine.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <cstdio>

namespace {

const char* kScene = R"(
import QtQuick
import Voyalo
Item {
    id: root
    property int panels: 0
    property real shift: 0
    property Item glassBackdrop: background
    ScreenBackground { id: background; anchors.fill: parent }
    Repeater {
        model: root.panels
        GlassPanel {
            x: 20 + (index % 10) * 120 + root.shift
            y: 20 + Math.floor(index / 10) * 130
            width: 110; height: 120
            borderRadius: 16
            Item {}
        }
    }
}
)";

double meanFrameMillis(QQuickView& view, QQuickItem* root, int panels, int frames) {
    root->setProperty("panels", panels);
    int swapped = 0;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] { ++swapped; });
    // Settle: the first frames build the blurred copies.
    for (int i = 0; i < 10; ++i) {
        root->setProperty("shift", i % 2);
        view.update();
        const int target = swapped + 1;
        while (swapped < target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i) {
        root->setProperty("shift", (i % 20) * 0.5);
        view.update();
        const int target = swapped + 1;
        while (swapped < target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QObject::disconnect(&view, &QQuickWindow::frameSwapped, &view, nullptr);
    return double(timer.nsecsElapsed()) / 1e6 / frames;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 120;

    QQuickView view;
    prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    component.setData(kScene, QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.setContent(QUrl(), &component, root);
    view.resize(1280, 720);
    view.show();

    std::printf("frosted panels at 1280x720, %d frames each\n", frames);
    std::printf("%8s %14s\n", "panels", "ms per frame");
    for (int panels : {0, 1, 10, 50})
        std::printf("%8d %14.2f\n", panels, meanFrameMillis(view, root, panels, frames));
    return 0;
}
