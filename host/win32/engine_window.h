#pragma once

#include "engine_project.h"
#include "win32_window.h"

// The main window: its content is the engine's view. The window owns the view controller, which
// owns the engine; closing the window ends both.
class EngineWindow : public Win32Window {
public:
    explicit EngineWindow(const EngineProject& project);
    ~EngineWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnOpened() override;
    void OnClosing() override;

private:
    void releaseController();

    EngineProject m_project;
    VoyaloViewController* m_controller = nullptr;
    VoyaloEngine* m_engine = nullptr; // owned by m_controller
};
