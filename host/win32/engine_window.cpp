/*
 * Fills the native window with the engine's view and ties the engine's life to it. Opening creates
 * the engine, then its view controller, embeds the view and asks for a frame, whose callback
 * reveals the window. Closing and destruction both end the controller, and the engine pointer is
 * dropped with it.
 */
#include "engine_window.h"

#include <cstdio>
#include <utility>

EngineWindow::EngineWindow(const EngineProject& project)
    : m_project(project) {}

EngineWindow::~EngineWindow() {
    // The base destructor tears the window down, but by then this class's OnClosing is gone.
    releaseController();
}

void EngineWindow::releaseController() {
    // The member is null before the destroy call runs, so a message arriving meanwhile finds no
    // controller in HandleMessage.
    VoyaloViewControllerDestroy(std::exchange(m_controller, nullptr));
    m_engine = nullptr;
}

bool EngineWindow::OnOpened() {
    if (!Win32Window::OnOpened())
        return false;
    const RECT frame = ClientArea();

    std::vector<const char*> argv;
    const VoyaloEngineProperties properties = m_project.properties(argv);
    VoyaloEngine* engine = VoyaloEngineCreate(&properties);
    releaseController();
    if (!engine)
        return false;
    m_controller = VoyaloViewControllerCreate(frame.right - frame.left, frame.bottom - frame.top, engine);
    if (!m_controller) {
        std::fputs("Failed to create view controller.\n", stderr);
        std::fflush(stderr);
        return false;
    }
    m_engine = engine;
    VoyaloView* view = VoyaloViewControllerGetView(m_controller);
    if (!view)
        return false;

    EmbedContent(VoyaloViewGetNativeWindow(view));
    // Shown with its first frame, never as an empty frame.
    VoyaloEngineSetNextFrameCallback(
        m_engine, [](void* self) { static_cast<EngineWindow*>(self)->Reveal(); }, this);
    // Comes after the callback is set, so the frame it forces is one that can reveal the window.
    VoyaloViewControllerForceRedraw(m_controller);
    return true;
}

void EngineWindow::OnClosing() {
    releaseController();
    Win32Window::OnClosing();
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The engine sees a message first and may consume it, which keeps it from the base class.
    // While the window is being created there is no controller yet, and the base handles
    // everything.
    if (m_controller) {
        LRESULT result = 0;
        if (VoyaloViewControllerHandleTopLevelWindowMessage(m_controller, window, message, wparam, lparam,
                                                            &result))
            return result;
    }
    if (message == WM_FONTCHANGE && m_engine)
        VoyaloEngineReloadSystemFonts(m_engine);
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}
