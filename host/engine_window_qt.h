#pragma once

#include "engine_project.h"

#include <QObject>
#include <QPoint>
#include <QSize>

class QWindow;

// The main window where Qt is the windowing system: the engine's view is the window itself.
// It keeps the Windows host's order: opened hidden at its DPI-scaled geometry, revealed by the
// engine once the first frame is drawn, and closing it ends the view and the engine.
class EngineWindow : public QObject {
    Q_OBJECT
public:
    explicit EngineWindow(EngineProject project);
    ~EngineWindow() override;

    // Origin and size in logical units (96 DPI is scale 1). False when the engine or its view
    // cannot be made, with "Failed to create view controller." when the view was the one.
    bool Open(const QString& title, QPoint origin, QSize size);
    // Shows the window in its normal state; true when it was visible before.
    bool Reveal();
    // Ends the view and the engine.
    void Teardown();
    // Ends the event loop once the window is closed.
    void SetQuitWhenClosed(bool quitWhenClosed) { m_quitWhenClosed = quitWhenClosed; }

    QWindow* window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EngineProject m_project;
    VoyaloViewController* m_controller = nullptr;
    QWindow* m_window = nullptr;
    bool m_quitWhenClosed = false;
};
