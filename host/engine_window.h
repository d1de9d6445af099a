#pragma once

#include "engine_project.h"

#include <QLibrary>
#include <QPoint>
#include <QSize>

#include <memory>

class QQuickView;

// The main window: a Qt Quick view whose content is the application library's root view. The
// window stays hidden until the application has loaded its root view, so the first thing the
// traveller sees is a drawn frame, never an empty window.
class EngineWindow {
public:
    explicit EngineWindow(EngineProject project);
    ~EngineWindow();

    // Loads the application library, runs its entry point in the view and shows the window.
    // False, with the reason on standard error, when the application cannot be started.
    bool open(const QString& title, QPoint origin, QSize size);

    QQuickView* view() const { return m_view.get(); }

private:
    EngineProject m_project;
    QLibrary m_library;
    std::unique_ptr<QQuickView> m_view;
};
