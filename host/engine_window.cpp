#include "engine_window.h"

#include <QByteArrayList>
#include <QQuickView>

#include <cstdio>
#include <vector>

namespace {
// The application library's entry point: it prepares the view's engine and loads its root view.
using AppEntryPoint = bool (*)(QQuickView* view, int argc, const char* const* argv);
constexpr char kEntryPointName[] = "voyalo_app_main";
} // namespace

EngineWindow::EngineWindow(EngineProject project) : m_project(std::move(project)) {}

EngineWindow::~EngineWindow() {
    // The view and its engine end before the library that holds their types is released.
    m_view.reset();
}

bool EngineWindow::open(const QString& title, QPoint origin, QSize size) {
    m_library.setFileName(m_project.applicationLibrary);
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library.load()) {
        std::fprintf(stderr, "Failed to load %s: %s\n", qPrintable(m_project.applicationLibrary),
                     qPrintable(m_library.errorString()));
        return false;
    }
    const auto entryPoint = reinterpret_cast<AppEntryPoint>(m_library.resolve(kEntryPointName));
    if (!entryPoint) {
        std::fprintf(stderr, "Failed to create view controller.\n");
        return false;
    }

    m_view = std::make_unique<QQuickView>();
    m_view->setTitle(title);
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Logical pixels: Qt applies the screen's scale factor itself.
    m_view->setPosition(origin);
    m_view->resize(size);

    // The arguments stay owned by this frame until the entry point returns.
    QByteArrayList utf8;
    for (const QString& argument : m_project.entryArguments)
        utf8 << argument.toUtf8();
    std::vector<const char*> argv;
    for (const QByteArray& argument : utf8)
        argv.push_back(argument.constData());

    if (!entryPoint(m_view.get(), int(argv.size()), argv.empty() ? nullptr : argv.data()) ||
        m_view->status() != QQuickView::Ready) {
        std::fprintf(stderr, "Failed to create view controller.\n");
        m_view.reset();
        return false;
    }
    // The root view is loaded, so the window's first exposure draws its first frame at once.
    m_view->show();
    return true;
}
